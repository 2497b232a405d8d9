#pragma once

#include <QString>

class QWidget;

namespace platform {
class ReportRows;
}

// The printouts of a delivery load.
namespace loads {

struct LoadName
{
    QString codlote;
    QString lote;
};

// The load's orders for the delivery, one block per order with its address,
// and the load's observations at the end. `orders` holds kOrdersToPrint.
void printLoadOrders(QWidget *parent, const platform::ReportRows &orders, const LoadName &load);
// The orders' own observations. `orders` holds kObservationsToPrint.
void printOrderObservations(QWidget *parent, const platform::ReportRows &orders,
                            const LoadName &load);
// What the load's orders need, one line per product. `products` holds kProductsOfOrders.
void printProductsOfOrders(QWidget *parent, const platform::ReportRows &products,
                           const LoadName &load);

struct Signer
{
    QString nome;
    QString cpf;
};
// The load sheet the load's employee signs: the goods loaded with their
// price. `lines` holds the loading screen's lines.
void printLoadSheet(QWidget *parent, const platform::ReportRows &lines, const LoadName &load,
                    const Signer &signer);
// What must come back from the trip. `rows` holds kReturnList.
void printReturnList(QWidget *parent, const platform::ReportRows &rows, const LoadName &load);

// One row per order of the load that has lines (:codlote).
extern const char *const kOrdersToPrint;
// The same with the order's observation, for the orders that have one.
extern const char *const kObservationsToPrint;
// The quantity of each product the load's orders hold (:codlote).
extern const char *const kProductsOfOrders;
// Per product loaded: sold by the load's orders, loaded, to come back, and
// its value at the load's price (:codlote).
extern const char *const kReturnList;

} // namespace loads
