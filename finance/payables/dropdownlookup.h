#pragma once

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
};
