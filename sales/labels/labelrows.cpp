/*
 * Writes and clears the rows of etiquetas, works out how many labels a quantity makes and builds a
 * large label's code line. The table is shared, so each statement here binds a station, and
 * codfabricante alone tells the two kinds of label apart. Windows reuse kindCondition() in their
 * own queries, so that listing, printing and removal agree on the kind.
 */
#include "sales/labels/labelrows.h"

#include "core/session/logincontext.h"

#include "platform/connection.h"
#include "platform/data/columntext.h"
#include "platform/numbers/format.h"
#include "platform/settings.h"
#include "sales/salesqueries.h"


namespace labels {

QString workstation()
{
    return CurrentWorkstation();
}

namespace {

constexpr auto kRemoveAll = R"(
delete from etiquetas
where estacao = :estacao)";

// %1 the kind.
constexpr auto kRemoveProduct = R"(
delete from etiquetas
where estacao = :estacao
  and codprod = :codprod
  and %1)";

constexpr auto kStageLarge = R"(
insert into etiquetas (referencia, codprod, codfabricante, prunit, numped, estacao)
values (:referencia, :codprod, 'G', :quantidade, :numped, :estacao))";

} // namespace

// The condition goes into the SQL text through %1, since a bound value cannot stand for one. It
// names the table so that it also fits joined queries. A row with a null codfabricante meets
// neither form.
QString kindCondition(Kind kind)
{
    // Small labels hold their pieces, digits, where large ones hold 'G'.
    return kind == Kind::Large ? QStringLiteral("etiquetas.codfabricante = 'G'")
                               : QStringLiteral("etiquetas.codfabricante <> 'G'");
}

void removeAll(const QString &station)
{
    salesql::run(kRemoveAll, {{"estacao", station}});
}

void removeProduct(const QVariant &codprod, Kind kind, const QString &station)
{
    salesql::run(QString::fromLatin1(kRemoveProduct).arg(kindCondition(kind)),
                 {{"estacao", station}, {"codprod", codprod}});
}

void stageLarge(const LargeLabels &labels, const QString &station)
{
    // Run again whole when another workstation's transaction took its place.
    platform::retryOnConflict(nullptr, [&] {
        // Opened inside the retried block, so that each attempt has its own transaction and starts
        // again from the first row.
        platform::Transaction transaction;
        for (qint64 i = 0; i < labels.quantity; ++i)
            salesql::run(kStageLarge, {{"referencia", labels.referencia},
                                       {"codprod", labels.codprod},
                                       {"quantidade", labels.quantity},
                                       {"numped", labels.numped},
                                       {"estacao", station}});
        transaction.commit();
    });
}

qint64 labelCount(qint64 quantity, qint64 pieces)
{
    if (quantity <= 0 || pieces <= 0)
        return 0;
    // Rounds up without adding to the quantity, which could overflow: 100 at 30 a label gives 3,
    // plus 1 for the 10 left over.
    return quantity / pieces + (quantity % pieces != 0 ? 1 : 0);
}

QList<qint64> piecesPerLabel(qint64 quantity, qint64 pieces)
{
    QList<qint64> result;
    if (quantity <= 0 || pieces <= 0)
        return result;
    result.fill(pieces, quantity / pieces);
    if (const qint64 rest = quantity % pieces; rest != 0)
        result.append(rest);
    return result;
}

QString tooManyLabels()
{
    return QStringLiteral("Uma inserção gera no máximo %1 etiquetas: confira a quantidade.")
        .arg(platform::FormatFloat(QStringLiteral("#,##0"), double(kMostLabels)));
}

QString largeLabelCode(const QString &reference, double price, const QString &unit)
{
    // The cents stay as the last two digits: 2,50 leaves 250, and 0,05 leaves 005.
    QString digits = platform::FormatFloat(QStringLiteral("##,##0.00"), price);
    digits.replace(u',', u'.').remove(u'.');
    return reference.mid(2, 6) + reference.left(2) + digits + QStringLiteral("  (") + unit +
           QStringLiteral(")");
}

} // namespace labels
