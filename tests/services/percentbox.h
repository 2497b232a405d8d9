#pragma once

#include "tests/support/widgets.h"

#include <QLineEdit>

#include <deque>

// The input box as a clerk meets it: an edit holding the text the box opens
// with, typed into with key presses or pasted over; the answer is what it
// holds when OK is pressed. Boxes with no step queued here go to the scripted
// dialogs as usual.
class KeyedInputBoxes : public tests::ScriptedDialogs
{
public:
    // Puts this service in place of the scripted dialogs for the rest of the
    // test program; the scripted answers behave as before.
    static KeyedInputBoxes &install()
    {
        platform::DialogService::install(std::make_unique<KeyedInputBoxes>());
        return static_cast<KeyedInputBoxes &>(platform::DialogService::current());
    }

    // What the clerk does in the next box: "teclas:<text>" types the text over
    // what the box holds, "colar:<text>" pastes it over, "corrigir" deletes
    // the first character of what it holds and presses OK, "" cancels.
    // Steps left from before are dropped.
    void act(const QStringList &steps)
    {
        m_steps.assign(steps.begin(), steps.end());
        m_offered.clear();
    }
    // The text each box opened with since act(); steps never reached.
    QStringList offered() const { return m_offered; }
    int unused() const { return int(m_steps.size()); }

    QString inputBox(QWidget *parent, const QString &title, const QString &prompt,
                     const QString &defaultText, bool password) override
    {
        if (m_steps.empty())
            return ScriptedDialogs::inputBox(parent, title, prompt, defaultText, password);
        const QString step = m_steps.front();
        m_steps.pop_front();
        m_offered << defaultText;
        if (step.isEmpty())
            return {};
        QLineEdit edit;
        edit.setText(defaultText);
        edit.show();
        if (step.startsWith(u"teclas:"))
            type(&edit, step.mid(7));
        else if (step.startsWith(u"colar:"))
            paste(&edit, step.mid(6));
        else {
            QTest::keyClick(&edit, Qt::Key_Home);
            QTest::keyClick(&edit, Qt::Key_Delete);
        }
        return edit.text();
    }

private:
    std::deque<QString> m_steps;
    QStringList m_offered;
};
