#include "app/refreshingcombo.h"

#include "platform/application.h"
#include "platform/data/query.h"

void RefreshingCombo::fill(platform::Query &rows, const QString &codeField, const QString &nameField)
{
    const QVariant chosen = code();
    const QString field = codeField.isEmpty() ? nameField : codeField;
    clear();
    rows.Close();
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
        addItem(rows.FieldByName(nameField).AsString(), rows.FieldByName(field).value());
    const int again = chosen.isValid() ? findData(chosen) : -1;
    setCurrentIndex(again >= 0 ? again : (count() > 0 ? 0 : -1));
}

void RefreshingCombo::showPopup()
{
    if (beforePopup)
        platform::guarded(beforePopup);
    QComboBox::showPopup();
    m_open = true;
}

void RefreshingCombo::hidePopup()
{
    QComboBox::hidePopup();
    // Qt hides the list too whenever the box itself is hidden, its window
    // closing or being destroyed among them: only a list that was open has
    // been closed by the person.
    if (closed && std::exchange(m_open, false))
        platform::guarded(closed);
}
