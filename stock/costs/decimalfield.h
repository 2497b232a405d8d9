#pragma once

class QLineEdit;

namespace costs {

// A figure field of the cost sheets: "." and "," become the comma, and no more
// decimals can be typed than the figure shows (an amount stops at the cent).
void decimalField(QLineEdit *edit, int decimals);

} // namespace costs
