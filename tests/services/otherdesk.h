#pragma once

#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QStringList>

#include <functional>

// Two desks on one order document: while desk A has it open, desk B, at a
// workstation of its own, reopens it and saves; then A acts.
namespace otherdesk {

// Desk B's steps at its own window; the boxes on either side are taken.
inline void saves(const std::function<void()> &steps)
{
    tests::dialogs().take();
    tests::SecondDesk desk;
    desk.act(steps);
    tests::dialogs().take();
}

// Desk A's button clicked, the questions it asks answered as they come:
// what A was told.
inline QStringList toldAfter(QAbstractButton *button)
{
    tests::dialogs().setLenient(true);
    button->click();
    tests::dialogs().setLenient(false);
    return tests::dialogs().takeTexts();
}

} // namespace otherdesk
