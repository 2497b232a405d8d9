#include "app/fieldkit.h"

#include "app/formlayout.h"
#include "app/maskedtext.h"
#include "app/tfrmmodelo.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/keys.h"
#include "platform/wayout.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

void paintField(QWidget *field, const QColor &colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    field->setPalette(p);
}

platform::Query *namedDataset(QObject *owner, const char *name, platform::Connection *connection)
{
    auto *query = new platform::Query(owner, connection);
    query->setObjectName(QString::fromLatin1(name));
    return query;
}

QString columnText(const platform::Query *query, const char *column)
{
    return query->FieldByName(QString::fromLatin1(column)).AsString();
}

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption, int picture)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (picture >= 0)
        b->setIcon(TfrmModelo::Imagens(picture));
    return b;
}

QLineEdit *columnEdit(QWidget *parent, const QString &name, platform::Query *dataset,
                      const QString &column, CharCase charCase, int maxLength,
                      const QString &digitMask)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    setCharCase(edit, charCase);
    // The mask goes in before the binder, so the binder stores the masked text.
    if (!digitMask.isEmpty())
        setDigitMask(edit, digitMask);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    new platform::EditBinder(edit, dataset, column);
    edit->setProperty("dataField", column);
    return edit;
}

void storeTyped(QLineEdit *edit, platform::Query *dataset)
{
    const QString mask = edit->property("digitMask").toString();
    if (!mask.isEmpty()) {
        const QString masked = applyDigitMask(edit->text(), mask);
        if (masked != edit->text())
            edit->setText(masked);
    }
    const QString column = edit->property("dataField").toString();
    platform::Field *f = column.isEmpty() ? nullptr : dataset->FindField(column);
    if (f && f->AsString() != edit->text())
        f->setText(edit->text());
}

bool leftForAnotherControl(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
           && !platform::leftForWayOut(event);
}

namespace {

// The room a window's contents have on its screen, its frame left out (a
// frame not drawn yet is taken as a usual title bar and border).
QSize roomOnScreen(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize frame = (window->frameGeometry().size() - window->size()).expandedTo(QSize(8, 32));
    return screen->availableGeometry().size() - frame;
}

} // namespace

void growToContents(QWidget *window)
{
    QLayout *layout = window->layout();
    if (!layout || window->minimumSize() != window->maximumSize())
        return;
    const QSize room = roomOnScreen(window).expandedTo(window->size());
    const QSize whole = layout->minimumSize();
    QSize need = whole;
    if (whole.width() > room.width() || whole.height() > room.height()) {
        // Too big for the screen: the parts that can scroll give up their
        // room, and the window takes what the screen has.
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            area->setProperty(layout::kMayScroll, true);
            for (QWidget *w = area; w && w != window; w = w->parentWidget()) {
                w->updateGeometry();
                if (w->layout())
                    w->layout()->invalidate();
            }
        }
        layout->invalidate();
        need = whole.boundedTo(room).expandedTo(layout->minimumSize());
    }
    need = need.expandedTo(window->size());
    if (need != window->size())
        window->setFixedSize(need);
}

void decimalField(QLineEdit *edit, int decimals)
{
    platform::onKeyPress(edit, [edit, decimals](QChar &key) {
        if (key.unicode() < 0x20 && key.unicode() != 8)
            return;
        TfrmModelo::DecimalKeyFilter(key, edit->text());
        if (!key.isDigit())
            return;
        const QString current = edit->text();
        const qsizetype comma = current.indexOf(u',');
        if (comma >= 0 && !edit->hasSelectedText() && edit->cursorPosition() > comma
            && current.size() - comma - 1 >= decimals) {
            QApplication::beep();
            key = QChar();
        }
    });
}

void setTextIfChanged(QLineEdit *edit, const QString &text, bool evenWhileTyped)
{
    if ((evenWhileTyped && edit->hasFocus()) || edit->text() != text)
        edit->setText(text);
}
