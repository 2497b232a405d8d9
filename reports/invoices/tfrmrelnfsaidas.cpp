/*
 * Lists the outgoing invoices of a period with their totals on screen, and prints that list
 * followed by the totals and a summary by CFOP. A search takes the dates and the filter and
 * reopens three queries, for the list, the totals and the summary, under the same condition.
 * Choosing a filter searches at once; printing searches first and then reads the three results, so
 * the paper follows what the fields hold at that moment. Only invoices marked 'SAIDA' and not
 * cancelled are read.
 */
#include "reports/invoices/tfrmrelnfsaidas.h"

#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/format.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// %1: the filter's condition (one of kFilters, never typed text).
constexpr auto kList = R"sql(
select n.codcli, n.dtemissao, n.vlprod, n.vlnota, n.numnota, n.serie, n.cfop, c.cliente, n.numtranssaida
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.EntSai = 'SAIDA'
  and n.dtcancel is null
  %1
order by n.dtemissao, n.numnota, n.numtranssaida)sql";

// The join to cadcliente supplies no column but has to stay: it drops invoices whose client is
// missing, as kList does, so the count matches the rows listed. With no group by, the query
// returns one row even for an empty period, and coalesce turns its null sums into 0.
constexpr auto kTotals = R"sql(
select count(*) quantidade, coalesce(sum(n.vlprod), 0) vlprod, coalesce(sum(n.vlnota), 0) vlnota
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.EntSai = 'SAIDA'
  and n.dtcancel is null
  %1)sql";

// An invoice whose CFOP is not registered is left out of the summary.
constexpr auto kByCfop = R"sql(
select n.cfop, coalesce(sum(n.vlnota), 0) valor
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
join cadcfop f on f.cfop = n.cfop
where n.dtemissao between :d1 and :d2
  and n.EntSai = 'SAIDA'
  and n.dtcancel is null
  %1
group by n.cfop
order by n.cfop)sql";

struct FilterOption
{
    QString caption;
    QString condition;
    QString printed;
};

// The radio buttons are numbered by position here, and position 2, 'Todas', is the initial choice
// and the fallback for an index out of range. In SQL a null tipo is neither equal to 'S' nor
// different from it, so an invoice without one appears under 'Todas' alone.
const QList<FilterOption> &filters()
{
    static const QList<FilterOption> all{
        {u"Somente Vendas"_s,
         u"and n.cfop in ('5403', '6403', '5101', '5102', '6101', '6102') and n.tipo <> 'S'"_s,
         u"Notas de Vendas"_s},
        {u"Somente Serviços"_s, u"and n.tipo = 'S'"_s, u"Notas de Serviços"_s},
        {u"Todas"_s, QString(), u"Todas as Notas"_s},
        {u"Todas Exceto Serviços"_s, u"and n.tipo <> 'S'"_s, u"Todas as Notas (EXCETO DE SERVIÇOS)"_s},
    };
    return all;
}

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmRelNFSaidas::TfrmRelNFSaidas(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Relação de Notas de Saídas"_s);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                           QStringLiteral("n"));
    qryTotais = dataset(u"qryTotais"_s);
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryCFOP = dataset(u"qryCFOP"_s);
    qryCFOP->setShowsNoRows(QStringLiteral("totais por grupo"));
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Last30Days);
    QStringList captions;
    for (const FilterOption &f : filters())
        captions << f.caption;
    rgFiltros = new RadioGroup("rgFiltros", u"Filtros:"_s, captions, 2, Panel1);
    headerLayout()->addWidget(rgFiltros);
    headerLayout()->addStretch(1);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 90), gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                       gridColumn(u"vlprod"_s, u"Vl. Prod"_s, 90, kMoney),
                       gridColumn(u"vlnota"_s, u"Vl. Nota"_s, 90, kMoney),
                       gridColumn(u"numnota"_s, u"Nota"_s, 70), gridColumn(u"serie"_s, u"Série"_s, 50),
                       gridColumn(u"cfop"_s, u"CFOP"_s, 50), gridColumn(u"cliente"_s, u"Cliente"_s, 260)});
    addTotal(u"Quantidade:"_s, u"lblQuantidade"_s, qryTotais, u"quantidade"_s, u"00"_s);
    addTotal(u"Total Produtos:"_s, u"lblTotalProdutos"_s, qryTotais, u"vlprod"_s, kMoney);
    addTotal(u"Total Notas....:"_s, u"lblTotalNotas"_s, qryTotais, u"vlnota"_s, kMoney);
    setClientSize(900, 520);

    onClick(btnSair, [this] { close(); });
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    connect(rgFiltros, &RadioGroup::itemClicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    rgFiltros->setItemIndex(2);
    openWithSearch(btnPesquisar);
}

QVariantMap TfrmRelNFSaidas::period() const
{
    return {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
}

// The three queries are reopened together with one set of values. Reopening only one would leave
// totals or a summary of another search beside the list.
void TfrmRelNFSaidas::btnPesquisarClick()
{
    const QVariantMap values = period();
    const QString condition = filters().value(rgFiltros->itemIndex(), filters().at(2)).condition;
    reopen(qryLista, QString::fromUtf8(kList).arg(condition), values);
    reopen(qryTotais, QString::fromUtf8(kTotals).arg(condition), values);
    reopen(qryCFOP, QString::fromUtf8(kByCfop).arg(condition), values);
}

void TfrmRelNFSaidas::btnImprimirClick()
{
    btnPesquisarClick();
    // This copy has to live until the job is closed, since the page handler refers to it for the
    // third header line.
    const FilterOption filter = filters().value(rgFiltros->itemIndex(), filters().at(2));
    const QString periodText = u"Período:"_s + d1->typed() + u" a "_s + d2->typed();
    PrintJob job(MatrixPrintProfile(u"Relação de Notas de Saídas"_s));
    job.onNewPage([&job, &periodText, &filter](int) {
        job.centred(1, 46, u"Relação de Notas Fiscais de Saídas"_s, Style::Cpi12);
        job.centred(2, 46, periodText, Style::Cpi12);
        job.centred(3, 46, filter.printed, Style::Cpi12);
    });
    constexpr int body = Style::Cpi17;
    const auto headings = [&job] {
        const QList<QPair<int, QString>> columns{{1, u"Emissão"_s}, {10, u"Nota"_s},     {20, u"Cliente"_s},
                                                 {55, u"Série"_s},  {60, u"CFOP"_s},     {65, u"Vl. Prod"_s},
                                                 {80, u"Vl. Nota"_s}};
        for (const auto &[column, caption] : columns)
            job.text(5, column, caption, body);
    };
    job.open();
    headings();
    // Row 5 has the headings and no separator follows, so the first page and later ones both start
    // at 6. Rows 6 to 63 hold 58 invoices.
    int line = 6;
    const QueryRows rows(*qryLista);
    for (int row = 0; row < rows.count(); ++row) {
        const auto value = [&](const char *field) { return rows.value(row, QString::fromLatin1(field)); };
        // Condensed letters (12/17 of a column), each up to the next column,
        // a blank between; the invoice's value to the paper's edge.
        job.field(line, 1, 12, formatPrintValue(value("dtemissao")), body);
        job.field(line, 10, 13, value("numnota").toString(), body);
        job.field(line, 20, 49, value("cliente").toString(), body);
        // A fixed prefix: series 1 prints as 001, a null series as 00.
        job.field(line, 55, 6, u"00"_s + value("serie").toString(), body);
        job.field(line, 60, 6, value("cfop").toString(), body);
        job.figure(line, 65, 20, kMoney, printNumber(value("vlprod")).value_or(0), body);
        job.figure(line, 80, 20, kMoney, printNumber(value("vlnota")).value_or(0), body);
        // The line moves on before the test, so row 63 is still used and 64 breaks the page. When
        // the last invoice lands on 63, a page with headings is started all the same and the
        // totals go there.
        if (++line > 63) {
            job.newPage();
            headings();
            line = 6;
        }
    }
    // The end lines break the page as they go, without the headings.
    const auto advance = [&job, &line](int lines) {
        line += lines;
        if (line > 63) {
            job.newPage();
            line = 5;
        }
    };
    advance(0);
    const int label = Style::Cpi12 | Style::Bold;
    const int figure = Style::Cpi12;
    // The totals come from the database's sums, not from the loop above. An empty result prints as
    // 0.
    const auto total = [this](const char *field) {
        return qryTotais->IsEmpty() ? 0.0 : qryTotais->FieldByName(QString::fromLatin1(field)).AsFloat();
    };
    // After the loop line is the next free row, so this leaves two blank rows above the totals.
    // From here on line is the row just written, and advance(1) means the next one.
    advance(2);
    job.text(line, 1, u"Quantidade..:"_s, label);
    job.figure(line, 30, 20, u"00"_s, total("quantidade"), figure);
    advance(1);
    job.text(line, 1, u"Vl. Produtos:"_s, label);
    job.figure(line, 30, 20, kMoney, total("vlprod"), figure);
    advance(1);
    job.text(line, 1, u"Vl. Notas...:"_s, label);
    job.figure(line, 30, 20, kMoney, total("vlnota"), figure);
    advance(2);
    job.text(line, 1, u"CFOP"_s, label);
    job.text(line, 30, u"Valor"_s, label);
    // An invoice whose CFOP is missing from cadcfop counts in the totals above but not here, so
    // these values need not add up to 'Vl. Notas'.
    const QueryRows cfops(*qryCFOP);
    for (int row = 0; row < cfops.count(); ++row) {
        advance(1);
        // At 12 cpi a letter takes one column: 28 letters from column 1 end at 28 and leave 29
        // blank before the value.
        job.field(line, 1, 28, cfops.value(row, u"cfop"_s).toString(), figure);
        job.figure(line, 30, 20, kMoney, printNumber(cfops.value(row, u"valor"_s)).value_or(0), figure);
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelNFSaidas)
