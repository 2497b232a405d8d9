#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>

// A window that opens a search dialog implements this to take the user's
// pick: the dialog names itself (its class name) and hands over the picked
// value; the opener writes it into the field that search stands for and then
// runs its own step for that field (the field's exit step, as if the user had
// typed the value). The dialog finds its opener among its owners, so a pick
// always goes back to the window that opened it.
class SearchOpener
{
public:
    virtual ~SearchOpener() = default;
    virtual void fillPick(const QString &search, const QVariant &value) = 0;
    virtual void afterPick(const QString &search) = 0;
};

// The nearest owner of the dialog that takes picks, or nullptr.
inline SearchOpener *searchOpenerOf(const QWidget *dialog)
{
    for (QWidget *w = dialog ? dialog->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *opener = dynamic_cast<SearchOpener *>(w))
            return opener;
    }
    return nullptr;
}

// Hands the pick to the dialog's opener: fill first, then the opener's step.
// False when no owner takes picks (the dialog was opened from elsewhere).
inline bool deliverPick(const QWidget *dialog, const QString &search, const QVariant &value)
{
    SearchOpener *opener = searchOpenerOf(dialog);
    if (!opener)
        return false;
    opener->fillPick(search, value);
    opener->afterPick(search);
    return true;
}
