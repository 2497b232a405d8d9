/*
 * Refills a combo box from a query, by hand or through the hook run before the list drops down,
 * which answers false when the read did not finish.
 */
#include "finance/reports/listlookup.h"

#include "platform/application.h"
#include "platform/data/query.h"

ListLookup::ListLookup(QWidget *parent, const char *name, platform::Query *list,
                       const QString &keyField, const QString &nameField)
    : DropDownLookup(parent), m_list(list), m_keyField(keyField), m_nameField(nameField)
{
    setObjectName(QString::fromLatin1(name));
    setMinimumWidth(220);
    beforeDropDown = [this] {
        bool read = false;
        platform::guarded([&] {
            reload();
            read = true;
        });
        return read;
    };
}

void ListLookup::reload()
{
    // Taken before clear() drops the selection; a key no longer among the rows ends with nothing
    // chosen.
    const QVariant chosen = chosenKey();
    m_list->Close();
    m_list->Open();
    clear();
    for (m_list->First(); !m_list->Eof(); m_list->Next())
        addItem(m_list->FieldByName(m_nameField).AsString(), m_list->FieldByName(m_keyField).value());
    setCurrentIndex(chosen.isValid() ? findData(chosen) : -1);
}
