#pragma once

#include "finance/payables/dropdownlookup.h"

#include <QString>
#include <QVariant>

namespace platform {
class Query;
}

// A list of a table's rows by name, read again from its query each time the
// user drops it down; nothing is chosen until the user picks a row.
class ListLookup : public DropDownLookup
{
public:
    ListLookup(QWidget *parent, const char *name, platform::Query *list, const QString &keyField,
               const QString &nameField);
    void reload();
    QVariant chosenKey() const { return currentIndex() < 0 ? QVariant() : currentData(); }
    QString chosenName() const { return currentIndex() < 0 ? QString() : currentText(); }

private:
    platform::Query *m_list;
    QString m_keyField;
    QString m_nameField;
};
