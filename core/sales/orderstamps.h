#pragma once

#include <QVariant>

namespace platform {
class Connection;
}

// The dates a document being typed stamps before its Save: a product's last
// sale (cadprod.dtultvenda) as its line goes in, a customer's last visit
// (cadcliente.dtultvisita). Each stamp keeps the date it replaced
// (pedidocarimbo), so that a document dropped before its Save gives the dates
// back: to the later of that date and the last other sale or saved visit.
// All in the caller's transaction.
namespace orders {

// Today as the product's last sale, for the order being typed.
void stampLastSale(qint64 numped, const QVariant &codprod, platform::Connection *connection = nullptr);
// Today as the customer's last visit, for the order being typed.
void stampLastVisit(qint64 numped, const QVariant &codcli, platform::Connection *connection = nullptr);
// The order is dropped: every date it stamped is given back.
void giveBackStamps(qint64 numped, platform::Connection *connection = nullptr);

} // namespace orders
