#pragma once

#include <QPointer>
#include <QVariant>

#include <functional>

class QLineEdit;

// What a search window is given by its opener (platform::OpenWindowWith): the
// opener's field the pick goes into and the step the opener runs after it.
// A pick goes into the field through the field's binder when it has one; a
// field that takes no input (disabled, or its dataset not editing) drops it
// and the step does not run. `fill`, when set, takes the pick instead of the
// field (a pick that writes several columns); it answers whether it took it.
struct SearchTarget
{
    QPointer<QLineEdit> field;
    std::function<void()> after;
    std::function<bool(const QVariant &)> fill;
};

// Hands the pick to the target: fill first, then the opener's step. False
// when the pick was dropped.
bool deliverPick(const SearchTarget &target, const QVariant &value);
