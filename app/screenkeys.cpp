#include "app/screenkeys.h"

#include "app/fieldsteps.h"

#include <QKeyEvent>
#include <QPushButton>

void pressScreenKey(QKeyEvent *event, const ScreenButtons &buttons)
{
    if (event->modifiers() != Qt::NoModifier)
        return;
    // False when the field being typed stopped the button (its step asked
    // or refused something): the key's work ends there.
    const auto press = [](QPushButton *b) {
        if (!b || !b->isEnabled())
            return true;
        if (!finishFieldFor(b, false))
            return false;
        b->click();
        return true;
    };
    switch (event->key()) {
    case Qt::Key_F1:
        press(buttons.novo);
        break;
    case Qt::Key_F3:
        // Save first: a document in hand is saved, and then the search opens.
        if (press(buttons.salvar))
            press(buttons.pesquisar);
        break;
    case Qt::Key_F6:
        press(buttons.cancelar);
        break;
    case Qt::Key_Escape:
        press(buttons.sair);
        break;
    // Taken and left unbound: F5 whatever "Salvar [F5]" says, so the caption
    // rule of the base window does not press Save either.
    case Qt::Key_F2:
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F9:
        break;
    default:
        return;
    }
    event->accept();
}
