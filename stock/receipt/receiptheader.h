#pragma once

class QLineEdit;
class QWidget;
namespace platform {
class DateEdit;
}

// The header checks both goods receipt windows run when a field is left.
// Each tells the clerk what is wrong, puts the focus back and returns false;
// true when the field may be left.
namespace receipt {

// The series may not be left empty.
bool seriesLeft(QWidget *window, QLineEdit *series);

// The issue date, when typed, is a date and not after today.
bool issueDateLeft(QWidget *window, platform::DateEdit *issued);

} // namespace receipt
