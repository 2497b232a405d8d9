/*
 * Writes a picked value into the opener's target and runs the follow-up step once the value was
 * accepted.
 */
#include "app/searchpick.h"

#include "platform/application.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"

#include <QLineEdit>

bool deliverPick(const SearchTarget &target, const QVariant &value)
{
    // Starts false, so a write that throws before answering, or a target with nowhere to put the
    // value, counts as not taken.
    bool taken = false;
    platform::guarded([&] {
        if (target.fill) {
            taken = target.fill(value);
        } else if (target.field && target.field->isEnabled()) {
            if (auto *binder = target.field->findChild<platform::FieldBinder *>())
                taken = binder->write(value);
            else {
                target.field->setText(value.toString());
                taken = true;
            }
        }
    });
    if (taken && target.after)
        platform::guarded(target.after);
    return taken;
}
