#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace platform {
class Connection;
}

// Raising (or, with a negative figure, lowering) the sale prices of one
// product family by a percentage, with the previous prices in the price
// history.
namespace massprice {

enum class Choice { Accessory, Gross, Sundry }; // "ACESSÓRIO", "BRUTO", "DIVERSOS"

struct Change
{
    Choice choice = Choice::Accessory;
    double percent = 0; // two decimals, as typed
    int userCode = 0;
    QString login;
};

// Where a change stands: products done out of how many, and the description
// of the product being changed.
struct Progress
{
    int done = 0;
    int total = 0;
    QString product;
};

// Products changed by one pair of statements: the progress moves by at most
// this many, so a person sees it move on a catalogue of any size.
inline constexpr int kProductsPerStep = 100;

// Changes every product of the choice and writes its history row, a slice of
// products at a time in one transaction: either every product is changed
// with its history row, or, when a statement fails, nothing; a conflict the
// server reports runs the whole change again. `progress`
// hears before each slice and once at the end. Returns the products changed.
int apply(platform::Connection &connection, const Change &change,
          const std::function<void(const Progress &)> &progress = {});

} // namespace massprice
