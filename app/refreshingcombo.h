#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {
class Query;
}

// A drop-down list of codes and names read from the database. `beforePopup`
// runs each time the user opens it (a list read again on every click) and
// `closed` each time it closes after being opened, each through the error box.
class RefreshingCombo : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    // The rows of the query, read again, as items: the name shown, the code
    // as the item's data (the name again when codeField is empty). The item
    // chosen before stays chosen while the new list still has it; else the
    // first item is chosen.
    void fill(platform::Query &rows, const QString &codeField, const QString &nameField);
    QVariant code() const { return currentData(); }

    std::function<void()> beforePopup;
    std::function<void()> closed;

    void showPopup() override;
    void hidePopup() override;

private:
    bool m_open = false;
};
