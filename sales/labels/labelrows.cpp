#include "sales/labels/labelrows.h"

#include "platform/data/columntext.h"
#include "platform/numbers/format.h"
#include "platform/settings.h"
#include "sales/salesqueries.h"

#include <QSysInfo>

namespace labels {

QString workstation()
{
    return platform::cutToChars(platform::setting(QStringLiteral("estacao/nome"), QSysInfo::machineHostName()), 64);
}

namespace {

constexpr auto kRemoveAll = R"(
delete from etiquetas
where estacao = :estacao)";

constexpr auto kRemoveProduct = R"(
delete from etiquetas
where estacao = :estacao
  and codprod = :codprod)";

} // namespace

void removeAll(const QString &station)
{
    salesql::run(kRemoveAll, {{"estacao", station}});
}

void removeProduct(const QVariant &codprod, const QString &station)
{
    salesql::run(kRemoveProduct, {{"estacao", station}, {"codprod", codprod}});
}

QList<int> piecesPerLabel(int quantity, int pieces)
{
    QList<int> result;
    if (quantity <= 0 || pieces <= 0)
        return result;
    result.fill(pieces, quantity / pieces);
    if (const int rest = quantity % pieces; rest != 0)
        result.append(rest);
    return result;
}

QString largeLabelCode(const QString &reference, double price, const QString &unit)
{
    QString digits = platform::FormatFloat(QStringLiteral("##,##0.00"), price);
    digits.replace(u',', u'.').remove(u'.');
    return reference.mid(2, 6) + reference.left(2) + digits + QStringLiteral("  (") + unit +
           QStringLiteral(")");
}

} // namespace labels
