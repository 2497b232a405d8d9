#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The label work table (etiquetas) is one table for every workstation: each
// row carries the workstation that collected it, and the label windows list,
// print and empty only their own workstation's rows. One row is one label:
// large ones (codfabricante 'G', written by the large-label screen and by the
// sales order's label window) and small ones (the pieces on the label in
// codfabricante); each screen lists, prints and removes by product only its
// own kind.
namespace labels {

enum class Kind { Large, Small };

// The condition on `etiquetas` that keeps one kind of row.
QString kindCondition(Kind kind);

// This workstation's name: the setting estacao/nome (TARVELO_ESTACAO_NOME),
// else the machine's host name.
QString workstation();

// Removes the workstation's rows: all of them ("Novo", a confirmed exit), or
// those of one kind of one product.
void removeAll(const QString &station);
void removeProduct(const QVariant &codprod, Kind kind, const QString &station);

// Stages `quantity` large labels of a product, one row each, every row
// holding the quantity typed; `numped` the sales order that staged them (null
// for the large-label screen), `referencia` the reference typed (null from
// the order). In one transaction, run again whole on a conflict.
struct LargeLabels
{
    QVariant codprod;
    QVariant referencia;
    QVariant numped;
    qint64 quantity = 0;
};
void stageLarge(const LargeLabels &labels, const QString &station);

// The labels a quantity makes at so many pieces a label: quantity div pieces
// labels of `pieces`, and one more with what is left over when that is not 0.
// Nothing for a quantity or a piece count of 0 or less.
QList<qint64> piecesPerLabel(qint64 quantity, qint64 pieces);
qint64 labelCount(qint64 quantity, qint64 pieces);

// The most labels one "Inserir" stages, far more than a shop prints of one
// product at once: a slip of the keyboard (100000 for 10) is refused in
// these words instead of staging that many rows.
constexpr qint64 kMostLabels = 1000;
QString tooManyLabels();

// The code line of a large label: characters 3 to 8 of the reference, then 1
// and 2, then the price's digits ("##,##0.00" without separators), then
// "  (", the unit and ")". AB123456 at 1.234,50 in UN: "123456AB123450  (UN)".
QString largeLabelCode(const QString &reference, double price, const QString &unit);

} // namespace labels
