#pragma once

#include <QString>
#include <QVariant>

namespace platform {
class Connection;
}

// The stock movement log (extratoitens): every screen that moves the physical
// stock of a product for a document writes one row per product line through
// here, beside its own change of cadprod.qtestoque.
namespace stockmovements {

// Movement types.
inline const QString PutOnOrder = QStringLiteral("PN");      // qt +
inline const QString TakenOffOrder = QStringLiteral("EN");   // qt -
inline const QString BilledAtCashDesk = QStringLiteral("SP"); // qt +
inline const QString ReturnedToSupplier = QStringLiteral("SD");
inline const QString Received = QStringLiteral("EM");
inline const QString InventoryIn = QStringLiteral("EI");
inline const QString InventoryOut = QStringLiteral("SI"); // qt -

// One movement; the document columns that do not apply stay null.
struct Movement
{
    QVariant codprod;
    double qt = 0;
    QString tipo;
    QVariant numped;
    QVariant codcli; // the order's customer (a supplier's code on a return)
    QVariant numnota;
    QVariant codfornec;
    QVariant numinvent;
};

// Writes the row with the logged-in user and the current date and time; on
// the connection given, else the program's own. Run it in the transaction
// that changes the stock.
void record(const Movement &movement, platform::Connection *connection = nullptr);

// The movement of each line of an order whose product is registered, as
// record() writes it (the line's product, quantity and customer), in the
// lines' order, in one statement; gives the rows written.
int recordOrderLines(qint64 numped, const QString &tipo, platform::Connection *connection = nullptr);

} // namespace stockmovements
