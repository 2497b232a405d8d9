/*
 * Searches the outgoing and incoming invoices of a period and prints either side, each invoice
 * with its items, on a matrix print profile. A search reads the two dates and the chosen filter,
 * then reopens four queries: a list and a summary by CFOP for each side; the filter reaches the
 * outgoing pair alone. Both print buttons search first, then hand print() a Side naming the
 * queries, fields and captions to use, so one routine serves both listings. print() depends on
 * that order: it walks the lists as the search left them and opens only the items query itself.
 */
#include "reports/invoices/tfrmanaliseentradassaidas.h"

#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "platform/radiogroup.h"

#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// An invoice missing its CFOP or series is shown as CFOP 5102, series 'D'. A
// search only reads: the invoices themselves are left as they are.
// %1: the filter's condition (one of kFilters, never typed text).
constexpr auto kOutgoing = R"sql(
select n.codcli, n.dtemissao, n.vlprod, n.vlnota, n.numnota, coalesce(n.serie, 'D') serie,
       coalesce(n.cfop, '5102') cfop, c.cliente, n.numtranssaida,
       (select min(f.Descricao) from cadcfop f where f.cfop = coalesce(n.cfop, '5102')) descricao,
       n.TipoSaida, n.COO
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.dtcancel is null
  and exists (select 1 from cadcfop f where f.cfop = coalesce(n.cfop, '5102'))
  %1
order by n.dtemissao, n.numnota, n.numtranssaida)sql";

// Repeats the joins and conditions of kOutgoing, so the summary adds up the invoices of the list;
// a condition changed in one has to change in the other. Invoices with no CFOP fall into the 5102
// group: 100.00 with none and 50.00 with 5102 give a single row of 150.00.
constexpr auto kOutgoingByCfop = R"sql(
select coalesce(n.cfop, '5102') cfop, coalesce(sum(n.vlnota), 0) valor
from nfsaidas n
join cadcliente c on c.codcli = n.codcli
where n.dtemissao between :d1 and :d2
  and n.dtcancel is null
  and exists (select 1 from cadcfop f where f.cfop = coalesce(n.cfop, '5102'))
  %1
group by coalesce(n.cfop, '5102')
order by 1)sql";

// Has no filter marker, as the filters test columns of nfsaidas. The CFOP is checked with exists
// and described with min(), not joined, so a code registered twice in cadcfop still lists the
// invoice once. An invoice with a null CFOP matches no row there and is left out.
constexpr auto kIncoming = R"sql(
select e.dtentrada, e.numtransent, e.numnota, fo.fornecedor, e.serie, e.cfop, e.vltotalnf, e.vlitens,
       (select min(f.Descricao) from cadcfop f where f.cfop = e.cfop) descricao
from nfentradas e
join cadfornec fo on fo.codfornec = e.codfornec
where e.tipo like 'A%'
  and e.QtItens is not null
  and e.dtentrada between :d1 and :d2
  and exists (select 1 from cadcfop f where f.cfop = e.cfop)
order by e.dtentrada, e.numtransent)sql";

constexpr auto kIncomingByCfop = R"sql(
select e.cfop, coalesce(sum(e.vltotalnf), 0) valor
from nfentradas e
join cadfornec fo on fo.codfornec = e.codfornec
where e.tipo like 'A%'
  and e.QtItens is not null
  and e.dtentrada between :d1 and :d2
  and exists (select 1 from cadcfop f where f.cfop = e.cfop)
group by e.cfop
order by e.cfop)sql";

// The items of every invoice of the period at once, in the invoices' order.
constexpr auto kOutgoingItems = R"sql(
select i.numtranssaida chave, i.codprod, p.descricao, i.und, i.qtsaida qt, i.prvenda preco, i.vltotalnf total
from nfsaidas n
join nfsaidasitens i on i.numtranssaida = n.numtranssaida and i.numnota = n.numnota
join cadprod p on p.codprod = i.codprod
where n.dtemissao between :d1 and :d2
  and n.dtcancel is null
order by i.numtranssaida, i.numsaidas)sql";

// Uses the same aliases as kOutgoingItems (chave, qt, preco, total), which lets print() read
// either result. The order by numtransent keeps the rows of one invoice together, as the ranges
// built in print() require.
constexpr auto kIncomingItems = R"sql(
select i.numtransent chave, i.codprod, p.descricao, i.und, i.qtent qt, i.prcompra preco, i.vltotalnf total
from nfentradas e
join nfentradasitens i on i.numtransent = e.numtransent
join cadprod p on p.codprod = i.codprod
where e.tipo like 'A%'
  and e.QtItens is not null
  and e.dtentrada between :d1 and :d2
order by i.numtransent, i.codent)sql";

struct FilterOption
{
    QString caption;
    QString condition;
    QString text;
};

// The position here is the radio button's index, and two positions are used as plain numbers
// elsewhere: 2, the initial choice and the fallback, and 3, which renames the print button. An
// option inserted before them shifts both. The fourth option still reads nfsaidas, picking the
// rows marked 'ENTRADA', and does not touch the incoming tab.
const QList<FilterOption> &filters()
{
    static const QList<FilterOption> all{
        {u"Notas Fiscais"_s, u"and n.TipoSaida like 'NF%' and n.tipo like 'A%' and n.EntSai = 'SAIDA'"_s,
         u"Somente Notas Fiscais"_s},
        {u"Cupons Fiscais"_s, u"and n.TipoSaida = 'CF'"_s, u"Somente Cupons Fiscais"_s},
        {u"Todos"_s, QString(), u"Todos"_s},
        {u"NF-e Entradas"_s, u"and n.TipoSaida = 'NF' and n.tipo like 'A%' and n.EntSai = 'ENTRADA'"_s,
         u"Somente NF-e de Entrada"_s},
    };
    return all;
}

const QString kMoney = u"##,##0.00"_s;

} // namespace

// What differs between the two listings.
struct TfrmAnaliseEntradasSaidas::Side
{
    // Completes the title, as in 'Relação de Notas Fiscais de Saídas'. The callers fill this
    // struct by position, so the order of its fields matters.
    QString kind;
    QString dateCaption, nameCaption;
    // This query and the next must already be open for the current period when print() gets them.
    Query *list;
    Query *byCfop;
    const char *itemsSql;
    // Column names in the list's query. The value under key is looked up among the chave values of
    // the items, so both have to be the same transaction number.
    const char *key, *date, *name, *products, *total;
    int totalLabelStyle;
    QString filterText;
};

TfrmAnaliseEntradasSaidas::TfrmAnaliseEntradasSaidas(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(u"Análise Notas de Saídas e Entradas"_s);
    qrySaidas = dataset(u"qrySaidas"_s);
    qrySaidas->setShownRows(QStringLiteral("nfsaidas"), QStringLiteral("numtranssaida"),
                            QStringLiteral("n"));
    qryCfopSaidas = dataset(u"qryCfopSaidas"_s);
    qryCfopSaidas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryEntradas = dataset(u"qryEntradas"_s);
    qryEntradas->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"),
                              QStringLiteral("e"));
    qryCfopEntradas = dataset(u"qryCfopEntradas"_s);
    qryCfopEntradas->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryItens = dataset(u"qryItens"_s);
    qryItens->setShowsNoRows(QStringLiteral("os itens das notas do período, impressos"));
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimirSaidas = addButton(u"btnImprimirSaidas"_s, u"Imprimir Saídas"_s);
    btnImprimirEntradas = addButton(u"btnImprimirEntradas"_s, u"Imprimir Entradas"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::Last30Days);
    headerLayout()->addStretch(1);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *tsSaidas = new QWidget;
    tsSaidas->setObjectName(u"tsSaidas"_s);
    auto *tsEntradas = new QWidget;
    tsEntradas->setObjectName(u"tsEntradas"_s);
    PageControl1->addTab(tsSaidas, u"Notas de Saída"_s);
    PageControl1->addTab(tsEntradas, u"Notas de Entradas"_s);
    QStringList captions;
    for (const FilterOption &f : filters())
        captions << f.caption;
    rgFiltro = new RadioGroup("rgFiltro", u"Filtro NF Saidas:"_s, captions, 4, tsSaidas);
    grdSaidas = new DBGrid(tsSaidas);
    grdSaidas->setObjectName(u"grdSaidas"_s);
    grdSaidas->setDataset(qrySaidas, {gridColumn(u"codcli"_s, u"Cód. Cliente"_s, 90),
                                      gridColumn(u"dtemissao"_s, u"Emissão"_s, 80),
                                      gridColumn(u"vlprod"_s, u"Vl. Prod"_s, 90, kMoney),
                                      gridColumn(u"vlnota"_s, u"Vl. Nota"_s, 90, kMoney),
                                      gridColumn(u"numnota"_s, u"Nota"_s, 70),
                                      gridColumn(u"serie"_s, u"Série"_s, 45), gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                      gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                                      gridColumn(u"numtranssaida"_s, u"Transação"_s, 90),
                                      gridColumn(u"descricao"_s, u"Descrição do CFOP"_s, 200),
                                      gridColumn(u"TipoSaida"_s, u"Tipo"_s, 70),
                                      gridColumn(u"COO"_s, u"COO"_s, 60)});
    auto *outgoing = new QVBoxLayout(tsSaidas);
    outgoing->addWidget(rgFiltro);
    outgoing->addWidget(grdSaidas, 1);
    grdEntradas = new DBGrid(tsEntradas);
    grdEntradas->setObjectName(u"grdEntradas"_s);
    grdEntradas->setDataset(qryEntradas, {gridColumn(u"dtentrada"_s, u"Entrada"_s, 80),
                                          gridColumn(u"numtransent"_s, u"Transação"_s, 80),
                                          gridColumn(u"numnota"_s, u"Nota"_s, 70),
                                          gridColumn(u"fornecedor"_s, u"Fornecedor"_s, 220),
                                          gridColumn(u"serie"_s, u"Série"_s, 45), gridColumn(u"cfop"_s, u"CFOP"_s, 50),
                                          gridColumn(u"vltotalnf"_s, u"Vl. Nota"_s, 90, kMoney),
                                          gridColumn(u"vlitens"_s, u"Vl. Produtos"_s, 95, kMoney),
                                          gridColumn(u"descricao"_s, u"Descrição do CFOP"_s, 200)});
    (new QVBoxLayout(tsEntradas))->addWidget(grdEntradas);
    bodyLayout()->insertWidget(0, PageControl1, 1);
    setClientSize(960, 560);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimirSaidas, [this] { btnImprimirSaidasClick(); });
    onClick(btnImprimirEntradas, [this] { btnImprimirEntradasClick(); });
    onClick(btnSair, [this] { close(); });
    connect(rgFiltro, &RadioGroup::itemClicked, this, [this] { guarded([this] { rgFiltroClick(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    rgFiltro->setItemIndex(2);
    openWithSearch(btnPesquisar);
}

// The keys are the :d1 and :d2 of the lists, the summaries and the items. SQL's between includes
// both ends.
QVariantMap TfrmAnaliseEntradasSaidas::period() const
{
    return {{u"d1"_s, d1->date()}, {u"d2"_s, d2->date()}};
}

// With the fourth option qrySaidas holds the NF-e marked as incoming, so the button that prints it
// changes its caption; the search then brings the rows in line with the filter.
void TfrmAnaliseEntradasSaidas::rgFiltroClick()
{
    btnImprimirSaidas->setText(rgFiltro->itemIndex() == 3 ? u"Imprimir NF-e Entradas"_s : u"Imprimir Saídas"_s);
    btnPesquisarClick();
}

void TfrmAnaliseEntradasSaidas::btnPesquisarClick()
{
    const QVariantMap values = period();
    const FilterOption filter = filters().value(rgFiltro->itemIndex(), filters().at(2));
    m_filterText = filter.text;
    reopen(qrySaidas, QString::fromUtf8(kOutgoing).arg(filter.condition), values);
    reopen(qryCfopSaidas, QString::fromUtf8(kOutgoingByCfop).arg(filter.condition), values);
    reopen(qryEntradas, QString::fromLatin1(kIncoming), values);
    reopen(qryCfopEntradas, QString::fromLatin1(kIncomingByCfop), values);
}

// Searching again makes the paper follow the dates and filter now on screen, even if a date was
// changed without a new search. The style passed here prints the labels of the totals in bold; the
// incoming listing has them plain.
void TfrmAnaliseEntradasSaidas::btnImprimirSaidasClick()
{
    btnPesquisarClick();
    print({u"Saídas"_s, u"Emissão"_s, u"Cliente"_s, qrySaidas, qryCfopSaidas, kOutgoingItems, "numtranssaida",
           "dtemissao", "cliente", "vlprod", "vlnota", Style::Cpi12 | Style::Bold, m_filterText});
}

// The incoming list has the products' value in vlitens and the invoice's in vltotalnf, where the
// outgoing one has vlprod and vlnota. The empty filter text drops the third header line, as no
// filter applies to these rows.
void TfrmAnaliseEntradasSaidas::btnImprimirEntradasClick()
{
    btnPesquisarClick();
    print({u"Entradas"_s, u"Entrada"_s, u"Fornecedor"_s, qryEntradas, qryCfopEntradas, kIncomingItems,
           "numtransent", "dtentrada", "fornecedor", "vlitens", "vltotalnf", Style::Cpi12, QString()});
}

void TfrmAnaliseEntradasSaidas::print(const Side &side)
{
    // One read brings the items of the whole period, instead of one query per invoice. It ignores
    // the filter, so it can hold items of invoices that are not listed; their ranges are never
    // looked up.
    reopen(qryItens, QString::fromLatin1(side.itemsSql), period());
    const QueryRows items(*qryItens);
    QHash<qint64, QPair<int, int>> itemsOf; // invoice: first row, past the last
    // Keys 7, 7, 9 in rows 0 to 2 give 7 the range {0, 2} and 9 the range {2, 3}. Only the end
    // moves when a key is met again, so the rows of a key have to be adjacent, as the order by of
    // both item queries makes them.
    for (int row = 0; row < items.count(); ++row) {
        const qint64 key = items.value(row, u"chave"_s).toLongLong();
        auto found = itemsOf.find(key);
        if (found == itemsOf.end())
            itemsOf.insert(key, {row, row + 1});
        else
            found->second = row + 1;
    }

    SeparatorLine = QString(96, u'-');
    const QString title = u"Relação de Notas Fiscais de "_s + side.kind;
    const QString periodText = u"Período:"_s + d1->typed() + u" a "_s + d2->typed();
    PrintJob job(MatrixPrintProfile(u"Análise de Entradas e Saídas"_s));
    // The handler refers to the title, the period and side without copying them, so they have to
    // outlive the last page started.
    job.onNewPage([&](int page) {
        job.centred(1, 48, title, Style::Cpi12);
        job.centred(2, 48, periodText, Style::Cpi12);
        job.right(2, 96, u"Página "_s + QString::number(page) + u" de &page&"_s, Style::Cpi17);
        if (!side.filterText.isEmpty())
            job.centred(3, 48, side.filterText, Style::Cpi12 | Style::Bold);
    });
    constexpr int body = Style::Cpi17;
    // Kept out of the page handler so that each place that starts a page decides whether to draw
    // them. The column numbers are repeated in the fields of the loop below and have to move with
    // them.
    const auto headings = [&] {
        const QList<QPair<int, QString>> columns{{1, side.dateCaption}, {10, u"Nota"_s}, {20, side.nameCaption},
                                                 {55, u"Série"_s},      {60, u"CFOP"_s}, {65, u"Vl. Prod"_s},
                                                 {80, u"Vl. Nota"_s}};
        for (const auto &[column, caption] : columns)
            job.text(5, column, caption, body);
    };
    // Row 5 has the headings and row 6 the separator. Later pages get no separator, which is why
    // pageTest sets line to 6.
    int line = 7;
    // Past the body: a new page with the headings, the counter under them.
    const auto pageTest = [&] {
        if (line > 63) {
            job.newPage();
            headings();
            line = 6;
        }
    };
    job.open();
    headings();
    job.text(6, 1, SeparatorLine);
    // These add up as the invoices print, so the closing totals are those of the rows on paper. A
    // value that gives no number counts as zero.
    int count = 0;
    Money products, totals;
    const QueryRows invoices(*side.list);
    for (int row = 0; row < invoices.count(); ++row) {
        const auto value = [&](const char *field) { return invoices.value(row, QString::fromLatin1(field)); };
        const Money product = Money::fromDouble(printNumber(value(side.products)).value_or(0));
        const Money total = Money::fromDouble(printNumber(value(side.total)).value_or(0));
        // Each text stops short of the next heading's column (17 cpi letters
        // on the page's 12 cpi columns), the last at the page's edge.
        job.field(line, 1, 12, formatPrintValue(value(side.date)), body);
        // Seventeen letters take the room of twelve columns, so 14 letters fill about 9.9 columns
        // and end just before column 20.
        job.field(line, 10, 14, value("numnota").toString(), body);
        // The name stops short of the series at column 55: 49 letters at 17 cpi.
        job.field(line, 20, 49, value(side.name).toString(), body);
        // The zeros are a fixed prefix, not padding: series 1 prints as 001 and series D as 00D.
        job.field(line, 55, 7, u"00"_s + value("serie").toString(), body);
        job.field(line, 60, 7, value("cfop").toString(), body);
        job.figure(line, 65, 21, kMoney, product, body);
        job.figure(line, 80, 24, kMoney, total, body);
        ++count;
        products += product;
        totals += total;
        ++line;
        // A four-digit CFOP and the dash with its blanks take 7 letters, so a description cut at
        // 129 makes 136 of the field's 137.
        job.field(line, 1, 137, value("cfop").toString() + u" - "_s + value("descricao").toString().left(129),
                  body | Style::Bold);
        pageTest();
        // An invoice with no items gets the empty range {0, 0} and skips the captions as well as
        // the rows.
        const auto range = itemsOf.value(value(side.key).toLongLong(), {0, 0});
        if (range.second > range.first) {
            // Unless a page was just started, line is on the row last written, so it moves before
            // each write. An invoice that starts on row 7 has its CFOP on 8, these captions on 9
            // and two items on 10 and 11.
            ++line;
            const QList<QPair<int, QString>> captions{{1, u"Código"_s}, {10, u"Descrição"_s}, {50, u"UND"_s},
                                                      {60, u"QTDE"_s},  {65, u"Vl. Unit."_s}, {80, u"Vl. Total"_s}};
            for (const auto &[column, caption] : captions)
                job.text(line, column, caption, body);
            for (int item = range.first; item < range.second; ++item) {
                ++line;
                job.field(line, 1, 12, items.value(item, u"codprod"_s).toString(), body);
                // The description stops short of the unit at column 50.
                job.field(line, 10, 56, items.value(item, u"descricao"_s).toString(), body);
                job.field(line, 50, 14, items.value(item, u"und"_s).toString(), body);
                job.figureText(line, 60, 7, formatPrintValue(items.value(item, u"qt"_s)), body);
                job.figure(line, 65, 21, kMoney, printNumber(items.value(item, u"preco"_s)).value_or(0), body);
                job.figure(line, 80, 24, kMoney, printNumber(items.value(item, u"total"_s)).value_or(0), body);
                pageTest();
            }
        }
        // In that example the separator goes on 12 and the next invoice starts on 13; with no
        // items they would be 9 and 10.
        job.text(line + 1, 1, SeparatorLine);
        line += 2;
    }
    // The end lines break the page as they go, without the headings.
    const auto advance = [&](int lines) {
        // Unlike pageTest, this restarts at row 5, free because no headings are drawn: from row
        // 63, advance(1) starts a page and leaves line at 5.
        line += lines;
        if (line > 63) {
            job.newPage();
            line = 5;
        }
    };
    job.text(line, 1, SeparatorLine);
    const int figure = Style::Cpi12;
    advance(1);
    job.text(line, 1, u"Quantidade..:"_s, side.totalLabelStyle);
    // The totals' figures run to the page's edge: 67 letters at 12 cpi.
    job.figure(line, 30, 67, u"00"_s, double(count), figure);
    advance(1);
    job.text(line, 1, u"Vl. Produtos:"_s, side.totalLabelStyle);
    job.figure(line, 30, 67, kMoney, products, figure);
    advance(1);
    job.text(line, 1, u"Vl. Notas...:"_s, side.totalLabelStyle);
    job.figure(line, 30, 67, kMoney, totals, figure);
    advance(2);
    job.text(line, 1, u"CFOP"_s, Style::Cpi12 | Style::Bold);
    job.text(line, 30, u"Valor"_s, Style::Cpi12 | Style::Bold);
    // Opened by the search along with the list. Its length depends on the CFOPs found, so each row
    // goes through advance() and can start a new page.
    const QueryRows cfops(*side.byCfop);
    for (int row = 0; row < cfops.count(); ++row) {
        advance(1);
        job.field(line, 1, 28, cfops.value(row, u"cfop"_s).toString(), figure); // up to the value, a blank between
        job.figure(line, 30, 67, kMoney, printNumber(cfops.value(row, u"valor"_s)).value_or(0), figure);
    }
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmAnaliseEntradasSaidas)
