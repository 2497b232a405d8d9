/*
 * Reads a sales order for its printouts and its export. Statements run through a short-lived Query
 * with values bound by name, and results leave as copies, TableRows for many rows or a QVariantMap
 * for one, so nothing returned depends on an open query. orderLinesSql only composes text: the
 * caller runs it with readRows, binding :numped and :fotos. Totals are summed in the database and
 * turned into Money here.
 */
#include "sales/orders/orderdata.h"

#include "platform/data/query.h"

using platform::Query;
using platform::TableRows;

namespace {

// %1 to %5 are filled by orderLinesSql. An order without lines gives no rows, and a line whose
// product is gone drops out, while a missing customer or section leaves its columns null. In
// MObraAlterado a null or zero kgsaida makes the first quotient null, so kgentrada takes its
// place: vlliq 100, kgsaida 2, indice 10 and indbanho 3 give 100 / 2 / 10 - 3 = 2. totalAU is cut,
// not rounded: 200 / 30 gives 6.66.
constexpr auto kLines = R"(
select pedido.HrPedido, pedido.usuariodig, pedido.obs1, pedido.numped, pedido.dtpedido,
       pedido.codfunc, pedido.vlliquido, pedido.dtprevisao, pedido.indice, pedido.tipopedido,
       pedido.dtfatura, pedido.faturado,
       pedidoitens.vldesc, pedidoitens.codprod, pedidoitens.qt, pedidoitens.punit,
       pedidoitens.vlliq, pedidoitens.obs, pedidoitens.kgentrada, pedidoitens.kgsaida,
       pedidoitens.indice indiceDoPedido, pedidoitens.tiposervico, pedidoitens.dimensao,
       %1 indbanho,
       cadprod.referencia, cadprod.indmaodeobra, %2 descricao, cadprod.cormiudeza,
       cadprod.und, cadprod.peso, cadsecao.secao,
       %3 indouro, %3 indouroPI,
       cadcliente.codcli, cadcliente.cliente, cadcliente.numero, cadcliente.tel1,
       cadcliente.endereco, cadcliente.bairro, cadcliente.cidade, cadcliente.fantasia,
       cadcliente.uf, cadcliente.cep,
       if(cadprod.vendaemouro = 'S',
          ifnull(pedidoitens.vlliq / pedidoitens.kgsaida / pedidoitens.indice - cadprod.indbanho,
                 pedidoitens.vlliq / pedidoitens.kgentrada / pedidoitens.indice - cadprod.indbanho),
          0) MObraAlterado,
       concat(:fotos, %4) foto_prod,
       truncate(cast(pedido.vlliquido as decimal(20, 6)) / cast(pedido.indice as decimal(20, 6)), 2)
           totalAU
from pedido
join pedidoitens on pedidoitens.numped = pedido.numped
join cadprod on cadprod.codprod = pedidoitens.codprod
left join cadcliente on cadcliente.codcli = pedido.codcli
left join cadsecao on cadsecao.codsecao = cadprod.codsecao
where pedido.numped = :numped
order by %5)";

// The left join keeps the header of an order whose customer is not found, with the customer
// columns null.
constexpr auto kHeader = R"(
select pedido.numped, pedido.dtpedido, pedido.HrPedido, pedido.usuariodig, pedido.codusur,
       pedido.obs1, pedido.obs2, pedido.vlliquido, pedido.tipopedido, pedido.status,
       pedido.VENDABRUTO, pedido.codfunc, pedido.dtprevisao, pedido.indice,
       cadcliente.codcli, cadcliente.cliente, cadcliente.fantasia, cadcliente.endereco,
       cadcliente.numero, cadcliente.bairro, cadcliente.cidade, cadcliente.uf, cadcliente.cep,
       cadcliente.tel1, cadcliente.tel2, cadcliente.tel3, cadcliente.cpf, cadcliente.cnpj,
       cadcliente.rg, cadcliente.ie
from pedido
left join cadcliente on cadcliente.codcli = pedido.codcli
where pedido.numped = :numped)";

// A discount of money per unit adds back what it took from each unit; a
// percentage is undone line by line, a whole one by the line's own price;
// all of it on the decimal figures the lines hold, before the cut.
constexpr auto kTotals = R"(
select ifnull(sum(vlliq), 0) TotalLiquido,
       ifnull(truncate(sum(case
                               when :porUnidade = 1
                                   then cast(vlliq as decimal(20, 6))
                                        + cast(ifnull(vldesc, 0) as decimal(20, 6)) * cast(qt as decimal(20, 6))
                               when ifnull(vldesc, 0) >= 100
                                   then cast(punit as decimal(20, 6)) * cast(qt as decimal(20, 6))
                               else cast(vlliq as decimal(20, 6))
                                    / ((100 - cast(ifnull(vldesc, 0) as decimal(20, 6))) / 100)
                           end) - sum(cast(vlliq as decimal(20, 6))), 2), 0) Desconto
from pedidoitens
where numped = :numped)";

// Opens the statement with its values bound by name.
void openWith(Query &query, const QString &sql, const QVariantMap &values)
{
    query.setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bind(it.key(), it.value());
    query.Open();
}

} // namespace

TableRows readRows(const QString &sql, const QVariantMap &values)
{
    Query query(nullptr);
    openWith(query, sql, values);
    // Column names are taken even when no row came back, so an empty result still has its columns.
    QStringList names;
    for (const platform::Field *f : query.fields())
        names << f->fieldName();
    TableRows rows(names);
    for (int r = 0; r < query.RecordCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < names.size(); ++c)
            row << query.valueAt(r, c);
        rows.append(row);
    }
    return rows;
}

QVariantMap readFirstRow(const QString &sql, const QVariantMap &values)
{
    Query query(nullptr);
    openWith(query, sql, values);
    QVariantMap row;
    // The empty map is how a caller tells that no row was found.
    if (query.IsEmpty())
        return row;
    // The map holds one value per name: of two columns with the same name the later one would win,
    // so such columns need an alias.
    for (const platform::Field *f : query.fields())
        row.insert(f->fieldName(), query.valueAt(0, f->index()));
    return row;
}

TableRows recordRows(const QVariantMap &values)
{
    // keys() and values() both follow the map's key order, which is what keeps each value under
    // its own column.
    return TableRows(values.keys(), {values.values()});
}

QString orderLinesSql(const QString &vendaBruto, LinesFor use)
{
    // The match is exact: an empty or unknown kind falls through to the plain description, gold
    // index and order.
    const bool gross = vendaBruto == u"S";
    const bool wholesale = vendaBruto == u"K";
    const QString description = gross       ? QStringLiteral("concat('BRUTO - ', cadprod.descricao)")
                                : wholesale ? QStringLiteral("concat('ATACADO - ', cadprod.descricao)")
                                            : QStringLiteral("cadprod.descricao");
    // Multiplying by 0 keeps both gold columns in the result for the readers that name them, and a
    // null index stays null.
    const QString gold = gross || wholesale ? QStringLiteral("pedidoitens.indouro * 0")
                                            : QStringLiteral("pedidoitens.indouro");
    // Only the indbanho column changes with the use; MObraAlterado subtracts the product's index
    // in either case.
    const QString bath = use == LinesFor::Service ? QStringLiteral("pedidoitens.indbanho")
                                                  : QStringLiteral("cadprod.indbanho");
    // This lands inside concat(:fotos, ...), so the comma separates two arguments. No separator is
    // added: folder "fotos/" and reference "A10" give "fotos/A10.jpg", so for Photos :fotos must
    // end with its slash.
    const QString photo = use == LinesFor::Photos
                              ? QStringLiteral("cadprod.referencia, '.jpg'")
                              : QStringLiteral("cadprod.foto");
    const QString order = wholesale ? QStringLiteral("cadsecao.OrdemTabela, pedidoitens.punit")
                                    : QStringLiteral("cadprod.referencia, cadprod.descricao");
    // The argument order is the placeholder order, and %3 is replaced in both places it occurs.
    return QString::fromLatin1(kLines).arg(bath, description, gold, photo, order);
}

QVariantMap readOrderHeader(qint64 numped)
{
    return readFirstRow(QString::fromLatin1(kHeader), {{QStringLiteral("numped"), numped}});
}

bool discountPerUnit(const QString &tipopedido)
{
    // The totals and the export's discount column both depend on this answer, so a new per-unit
    // type added here changes both.
    return tipopedido == u"I" || tipopedido == u"E" || tipopedido == u"P";
}

// Per unit, vlliq 90 with vldesc 5 and qt 2 gives back 90 + 5 * 2 = 100, a discount of 10. As a
// percentage, vlliq 90 with vldesc 10 gives 90 / 0.90 = 100, again 10. At 100 % the division would
// be by zero, so punit * qt stands in.
QVariantMap readOrderTotals(qint64 numped, const QString &tipopedido)
{
    // An aggregate without grouping returns one row even for an order without lines, and ifnull
    // makes both figures 0 then.
    QVariantMap totals = readFirstRow(
        QString::fromLatin1(kTotals),
        {{QStringLiteral("numped"), numped},
         {QStringLiteral("porUnidade"), discountPerUnit(tipopedido) ? 1 : 0}});
    const platform::Money net =
        platform::Money::fromDouble(totals.value(QStringLiteral("TotalLiquido")).toDouble());
    const platform::Money discount =
        platform::Money::fromDouble(totals.value(QStringLiteral("Desconto")).toDouble());
    totals.insert(QStringLiteral("TotalLiquido"), QVariant::fromValue(net));
    totals.insert(QStringLiteral("Desconto"), QVariant::fromValue(discount));
    // The gross is added up from the two Money figures rather than read, so the three printed
    // totals agree to the cent.
    totals.insert(QStringLiteral("totalBruto"), QVariant::fromValue(net + discount));
    return totals;
}
