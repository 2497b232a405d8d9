#pragma once

#include "platform/application.h"
#include "platform/data/query.h"

#include <QComboBox>

#include <functional>

// A lookup whose list is checked or read again each time the user drops it
// down: beforeDropDown runs first, and false keeps the list closed.
class DropDownLookup : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<bool()> beforeDropDown;

    void showPopup() override
    {
        if (beforeDropDown && !beforeDropDown())
            return;
        QComboBox::showPopup();
    }

    // The rows of the open list as items (the caption shown, the key as the
    // item's data); the item chosen stays chosen when its row is still there,
    // else the first is.
    void fill(const platform::Query &list, const QString &key, const QString &caption)
    {
        const QVariant chosen = currentData();
        clear();
        for (int row = 0; row < list.RecordCount(); ++row)
            list.readRow(row, [&] {
                addItem(list.FieldByName(caption).AsString(), list.FieldByName(key).value());
            });
        const int again = chosen.isValid() ? findData(chosen) : -1;
        setCurrentIndex(again >= 0 ? again : (count() ? 0 : -1));
    }

    // Reads the list again and fills from it each time the list drops down.
    void readAgainOnDropDown(platform::Query *list, const QString &key, const QString &caption)
    {
        beforeDropDown = [this, list, key, caption] {
            platform::guarded([&] {
                list->Close();
                list->Open();
                fill(*list, key, caption);
            });
            return true;
        };
    }
};
