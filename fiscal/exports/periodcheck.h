#pragma once

#include <initializer_list>

class QWidget;

namespace platform {
class DateEdit;
}

namespace exportfiles {

// Whether every date of the period was typed whole; the first that was not
// is named in a warning and takes the focus, and nothing is written.
bool periodTyped(QWidget *window, std::initializer_list<platform::DateEdit *> dates);

} // namespace exportfiles
