#include "platform/keys.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace platform {

namespace {

class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(QWidget *control, std::function<void(QChar &)> handler)
        : QObject(control), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || m_replaying)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab moves to the next control before any field sees a character:
        // the X server sends it with its "\t", which a filter of digits
        // would drop, keeping the clerk in the field with its step not run.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        const QString text = key->text();
        if (text.size() != 1)
            return false;
        // A shortcut (Ctrl+A, Ctrl+V) is no character typed, whatever text
        // it carries; Ctrl with Alt is AltGr, which types one.
        if ((key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier))
            return false;
        QChar c = text.at(0);
        // Enter and Backspace travel as characters 13 and 8, as the screens expect.
        const QChar original = c;
        m_handler(c);
        if (c.isNull())
            return true;
        if (c == original)
            return false;
        QKeyEvent replaced(QEvent::KeyPress, c.unicode() < 0x7f ? int(c.toUpper().unicode()) : 0,
                           key->modifiers(), QString(c));
        m_replaying = true;
        QCoreApplication::sendEvent(watched, &replaced);
        m_replaying = false;
        return true;
    }

private:
    std::function<void(QChar &)> m_handler;
    bool m_replaying = false;
};

class KeyDownFilter : public QObject
{
public:
    KeyDownFilter(QWidget *control, std::function<void(QKeyEvent *)> handler)
        : QObject(control), m_handler(std::move(handler))
    {
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        key->ignore();
        m_handler(key);
        return key->isAccepted();
    }

private:
    std::function<void(QKeyEvent *)> m_handler;
};

} // namespace

void onKeyPress(QWidget *control, std::function<void(QChar &key)> handler)
{
    control->installEventFilter(new KeyPressFilter(control, std::move(handler)));
}

void onKeyDown(QWidget *control, std::function<void(QKeyEvent *event)> handler)
{
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

namespace {
unsigned long long beeps = 0;
} // namespace

void beep()
{
    ++beeps;
    QApplication::beep();
}

unsigned long long beepsGiven()
{
    return beeps;
}

void decimalKey(QChar &key, const QString &into, char16_t mark)
{
    if (key.isNull())
        return;
    if (key == u'.' || key == u',') {
        if (into.contains(QChar(mark)) || into.contains(u',')) {
            key = QChar();
            beep();
            return;
        }
        key = QChar(mark);
        return;
    }
    const bool passes = (key >= u'0' && key <= u'9') || key == u'-' || key.unicode() < 0x20;
    if (!passes) {
        key = QChar();
        beep();
    }
}

QString textBesideSelection(const QLineEdit *edit)
{
    QString text = edit->text();
    if (edit->hasSelectedText())
        text.remove(edit->selectionStart(), edit->selectedText().size());
    return text;
}

} // namespace platform
