/*
 * Checks the date boxes in the order given and stops at the first invalid one, so the user gets
 * one warning at a time; an empty list passes.
 */
#include "fiscal/exports/periodcheck.h"

#include "platform/dateedit.h"
#include "platform/dialogs.h"

namespace exportfiles {

bool periodTyped(QWidget *window, std::initializer_list<platform::DateEdit *> dates)
{
    for (platform::DateEdit *edit : dates) {
        if (!edit->date().isValid()) {
            platform::Warn(window, QStringLiteral("'%1' não é uma data válida.").arg(edit->typed()),
                           platform::titles::Atencao);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace exportfiles
