#include "stock/costs/decimalfield.h"

#include "app/tfrmmodelo.h"
#include "platform/keys.h"

#include <QApplication>
#include <QLineEdit>

namespace costs {

void decimalField(QLineEdit *edit, int decimals)
{
    platform::onKeyPress(edit, [edit, decimals](QChar &key) {
        // Tab, Enter and Esc move or close as anywhere else.
        if (key.unicode() < 0x20 && key.unicode() != 8)
            return;
        TfrmModelo::DecimalKeyFilter(key, edit->text());
        if (!key.isDigit())
            return;
        const QString current = edit->text();
        const qsizetype comma = current.indexOf(u',');
        if (comma >= 0 && !edit->hasSelectedText() && edit->cursorPosition() > comma &&
            current.size() - comma - 1 >= decimals) {
            QApplication::beep();
            key = QChar();
        }
    });
}

} // namespace costs
