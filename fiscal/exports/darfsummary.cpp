#include "fiscal/exports/darfsummary.h"

#include "platform/data/query.h"
#include "platform/data/statement.h"

#include <QDate>

namespace darf {

namespace {

// Incoming invoices of the year by month, summed as the decimals they are
// before the rounding. An invoice of type A or AB counts in purchases or in
// the other entries, never in both and never in neither: one without a CFOP is
// another entry.
constexpr auto kEntries = R"(
select month(dtentrada) mes,
       round(sum(case when tipo in ('A', 'AB') and cfop in ('2101', '2102', '1101', '1102')
                      then cast(vltotalnf as decimal(20, 6)) else 0 end), 2) compras,
       round(sum(case when tipo = 'EC' then cast(vltotalnf as decimal(20, 6)) else 0 end), 2) consumo,
       round(sum(case when tipo in ('A', 'AB') and (cfop in ('2101', '2102', '1101', '1102')) is not true
                      then cast(vltotalnf as decimal(20, 6)) else 0 end), 2) outentradas
from nfentradas
where dtentrada between :inicio and :fim
  and QtItens is not null
group by month(dtentrada))";

// Outgoing invoices of the year by month, cancelled ones left out, summed as
// the decimals they are. Sales are the invoices going out under a sales CFOP;
// the other A and AB invoices, own entry invoices included, are other exits;
// type S are services.
constexpr auto kExits = R"(
select month(dtemissao) mes,
       round(sum(case when tipo in ('A', 'AB') and EntSai = 'SAIDA'
                           and cfop in ('5403', '6403', '5101', '5102', '6101', '6102')
                      then cast(vlnota as decimal(20, 6)) else 0 end), 2) vendas,
       round(sum(case when tipo in ('A', 'AB')
                           and (cfop in ('5403', '6403', '5101', '5102', '6101', '6102')) is not true
                      then cast(vlnota as decimal(20, 6)) else 0 end), 2) outsaidas,
       round(sum(case when tipo = 'S' then cast(vlnota as decimal(20, 6)) else 0 end), 2) servicos
from nfsaidas
where dtemissao between :inicio and :fim and dtcancel is null
group by month(dtemissao))";

void add(Year &year, const char *sql, int y, std::initializer_list<std::pair<Column, const char *>> columns)
{
    const auto rows = platform::sql::rows(sql, {{"inicio", QDate(y, 1, 1)}, {"fim", QDate(y, 12, 31)}});
    for (; !rows->Eof(); rows->Next()) {
        const int month = rows->FieldByName(QStringLiteral("mes")).AsInteger();
        if (month < 1 || month > 12)
            continue;
        for (const auto &[column, field] : columns)
            year.months[month - 1][column] = rows->FieldByName(QString::fromLatin1(field)).AsMoney();
    }
}

} // namespace

QString heading(Column column)
{
    static const char *const kHeadings[] = {"Compras", "Vendas", "Consumo", "Out. Entradas",
                                            "Out. Saídas", "Serviços", "Total"};
    return QString::fromUtf8(kHeadings[column]);
}

QString monthName(int month)
{
    static const char *const kMonths[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                          "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return QString::fromUtf8(kMonths[month - 1]);
}

Year summarize(int y)
{
    Year year;
    add(year, kEntries, y, {{Compras, "compras"}, {Consumo, "consumo"}, {OutEntradas, "outentradas"}});
    add(year, kExits, y, {{Vendas, "vendas"}, {OutSaidas, "outsaidas"}, {Servicos, "servicos"}});
    for (Row &month : year.months) {
        month[Total] = month[Vendas] + month[Servicos];
        for (int c = 0; c < ColumnCount; ++c)
            year.totals[c] += month[c];
    }
    return year;
}

} // namespace darf
