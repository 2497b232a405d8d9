/*
 * Lists the stand-alone receipts of a period, narrowed by customer name and by state, with a count
 * and a sum beneath, and prints the same selection. One FROM and WHERE text feeds both the list
 * and the totals, so the two agree as long as they are opened with the same values. The
 * constructor wires the controls to btnPesquisarClick, which reads them and reopens both datasets.
 * btnImprimirClick runs that search first and then lays both datasets out as a listing.
 */
#include "finance/financing/tfrmrelreciboavulsoquitado.h"

#include "app/charcase.h"
#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "platform/data/query.h"
#include "platform/print/bands.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// A receipt without lines is never listed. :filtro 0 settled, 1 open, 2 all
// but the cancelled, 3 cancelled.
constexpr auto kConditions = R"(
from recibo r
join cadcliente c on c.codcli = r.codcliente
join reciboitens i on i.codrecibo = r.codrecibo
where r.dtrecibo between :d1 and :d2
  and (:texto = '%' or c.cliente like :texto)
  and (case :filtro
         when 0 then r.dtquitacao is not null and coalesce(r.cancelado, 'N') <> 'S'
         when 1 then r.dtquitacao is null and coalesce(r.cancelado, 'N') <> 'S'
         when 2 then coalesce(r.cancelado, 'N') <> 'S'
         else coalesce(r.cancelado, 'N') = 'S'
       end))";
// %1 takes kConditions. The join gives one row per receipt line, and the grouping folds them back
// into one row per receipt: lines of 10.00 and 15.50 become one valor of 25.50. A plain column
// added to the select has to go into the group by as well.
constexpr auto kList = R"(
select r.codrecibo, r.dtrecibo, r.dtquitacao, r.cancelado, r.codcliente, c.cliente, c.fantasia,
       c.cidade, c.bairro, sum(i.total) as valor
%1
group by r.codrecibo, r.dtrecibo, r.dtquitacao, r.cancelado, r.codcliente, c.cliente, c.fantasia,
         c.cidade, c.bairro
order by r.dtrecibo, r.codrecibo)";
// Works on the ungrouped rows, hence the distinct: receipts of 2 and 3 lines join into 5 rows but
// count as 2. With nothing found the sum would be null, and coalesce makes it 0.
constexpr auto kTotal = R"(
select count(distinct r.codrecibo) as qtde, coalesce(sum(i.total), 0) as total
%1)";

const QString kMoney = u"##,##0.00"_s;

} // namespace

TfrmRelReciboAvulsoQuitado::TfrmRelReciboAvulsoQuitado(QWidget *owner) : ReportWindow(owner)
{
    setObjectName(u"frmRelReciboAvulsoQuitado"_s);
    setWindowTitle(u"Relação de Recibos Avulso"_s);
    setClientSize(980, 480);
    qryLista = dataset(u"qryLista"_s);
    qryLista->setShowsNoRows(QStringLiteral("totais por grupo"));
    qryTotal = dataset(u"qryTotal"_s);
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    std::tie(d1, d2) = addPeriod(u"d1"_s, u"d2"_s, PeriodDefault::MonthToDate, u"Período:"_s);
    // The customer and the filter above the list: the header keeps the period
    // and the buttons.
    auto *filters = new QHBoxLayout;
    auto *prompt = new QVBoxLayout;
    prompt->addWidget(new QLabel(u"Digite o nome do cliente desejado:"_s, Panel2));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);
    prompt->addWidget(Edit1);
    filters->addLayout(prompt, 1);
    filters->addWidget(choiceGroup(Panel2, "RadioGroup1", u"Filtro:"_s,
                                   {{&rbQuitados, "rbQuitados", u"Quitados"_s},
                                    {&rbNaoQuitados, "rbNaoQuitados", u"Não Quitados"_s},
                                    {&rbTodos, "rbTodos", u"Todos"_s},
                                    {&rbCancelado, "rbCancelado", u"Cancelado"_s}},
                                   1, [this] { btnPesquisarClick(); }));
    bodyLayout()->insertLayout(0, filters);
    headerLayout()->addStretch(1);
    btnPesquisar = addButton(u"btnPesquisar"_s, u"Pesquisar"_s);
    btnImprimir = addButton(u"btnImprimir"_s, u"Imprimir"_s);
    btnSair = addButton(u"btnSair"_s, u"Sair"_s);
    DBGrid1 = addGrid(u"DBGrid1"_s, qryLista,
                      {gridColumn(u"dtrecibo"_s, u"Faturamento"_s, 80),
                       gridColumn(u"dtquitacao"_s, u"Quitação"_s, 80),
                       gridColumn(u"codcliente"_s, u"Cód.Cli."_s, 60),
                       gridColumn(u"cliente"_s, u"Cliente"_s, 200),
                       gridColumn(u"fantasia"_s, u"Fantasia"_s, 140),
                       gridColumn(u"cidade"_s, u"Cidade"_s, 110),
                       gridColumn(u"bairro"_s, u"Bairro"_s, 100),
                       gridColumn(u"valor"_s, u"Valor"_s, 90, kMoney)});
    DBGrid1->setToolTip(u"Quando a linha estiver em vermelho é sinal que o recibo está em aberto "
                        "em azul está cancelado."_s);
    // The cancelled test comes first, so a receipt both cancelled and unsettled is blue, not red.
    // A settled one keeps the grid's own colour. The tooltip explains these colours and must
    // change with them.
    DBGrid1->datasetModel()->rowStyle = [](const Query &q, int) {
        RowStyle style;
        if (q.FieldByName(u"cancelado"_s).AsString() == u"S")
            style.foreground = QBrush(Qt::blue);
        else if (q.FieldByName(u"dtquitacao"_s).IsNull())
            style.foreground = QBrush(Qt::red);
        return style;
    };
    lblQtde = addTotal(u"Quantidade:"_s, u"lblQtde"_s, qryTotal, u"qtde"_s, u"00"_s);
    lblTotal = addTotal(u"Total:"_s, u"lblTotal"_s, qryTotal, u"total"_s, kMoney);
    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(btnImprimir, [this] { btnImprimirClick(); });
    onClick(btnSair, [this] { close(); });
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { guarded([this] { btnPesquisarClick(); }); });
    // Stays last: a search reads both dates, Edit1 and the radio buttons and fills both datasets,
    // so all of them have to exist.
    openWithSearch(btnPesquisar);
}

// Falls back to the open receipts when no button is checked, so that callers can use the result
// without a null test.
QRadioButton *TfrmRelReciboAvulsoQuitado::chosenFilter() const
{
    for (QRadioButton *b : {rbQuitados, rbNaoQuitados, rbTodos, rbCancelado})
        if (b->isChecked())
            return b;
    return rbNaoQuitados;
}

void TfrmRelReciboAvulsoQuitado::btnPesquisarClick()
{
    const QRadioButton *chosen = chosenFilter();
    // These numbers are the :filtro values of the case in kConditions, where 3 is its else branch;
    // both places change together.
    const int filter = chosen == rbQuitados ? 0 : chosen == rbNaoQuitados ? 1 : chosen == rbTodos ? 2 : 3;
    // Shared by both queries. A pattern that is a bare % passes the customer test outright, which
    // keeps customers whose name is null: in SQL, null like '%' is not true.
    const QVariantMap values{{u"d1"_s, d1->date()},
                             {u"d2"_s, d2->date()},
                             {u"texto"_s, likePrefix(Edit1->text())},
                             {u"filtro"_s, filter}};
    const QString conditions = QString::fromLatin1(kConditions);
    reopen(qryLista, QString::fromLatin1(kList).arg(conditions), values);
    reopen(qryTotal, QString::fromLatin1(kTotal).arg(conditions), values);
}

void TfrmRelReciboAvulsoQuitado::btnImprimirClick()
{
    // The controls may have changed since the last search; searching again makes the rows and
    // totals fit the period and filter that the header reads from the same controls.
    btnPesquisarClick();
    ListingHeader header;
    header.title = windowTitle();
    header.subtitle = u"Período: "_s + d1->typed() + u" a "_s + d2->typed();
    header.subtitleStyle = Style::Cpi17;
    header.subtitle2 = u"Filtro: "_s + chosenFilter()->text();
    header.subtitle2Style = Style::Cpi12 | Style::Bold | Style::Italic;
    header.pageLabel = u"Página: "_s;
    header.headings = {{1, u"Recibo"_s}, {15, u"Data"_s}, {25, u"Cliente"_s},
                       {50, u"Fantasia"_s}, {75, u"Cidade"_s}, {90, u"Valor"_s}};
    Listing listing;
    listing.pageHeader = ListingHeaderCells(header);
    // The page furniture of this listing prints at 17 cpi.
    for (Cell &cell : listing.pageHeader)
        if (cell.column == 96)
            cell.style = Style::Cpi17;
    // Makes a cell value of at most length letters of a field; shorter texts pass whole. The
    // closure keeps its own copy of the field name, since it runs later than this method builds
    // it.
    const auto cut = [](const char *field, int length) {
        return [field = QString::fromLatin1(field), length](const PrintContext &c) {
            return QVariant(c.text(field).left(length));
        };
    };
    // Condensed letters (17 to the inch) up to the next column, a blank
    // between; the value and the total within the page's 96 columns, by the
    // figure rule.
    listing.detail.cells = {
        {.column = 1, .style = Style::Cpi17, .field = u"codrecibo"_s, .room = 18},
        {.column = 15, .style = Style::Cpi17, .field = u"dtrecibo"_s, .room = 13},
        {.column = 25, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             // Only the name is cut to 30; the room counts the code and the dash too. With columns
             // of twelve to the inch, the 25 columns up to 50 hold 25 * 17 / 12 = 35 whole
             // letters, and 34 leave the blank.
             return QVariant(c.text(u"codcliente"_s) + u" - "_s + c.text(u"cliente"_s).left(30));
         }, .room = 34},
        {.column = 50, .style = Style::Cpi17, .value = cut("fantasia", 30), .room = 34},
        {.column = 75, .style = Style::Cpi17, .value = cut("cidade", 15), .room = 20},
        {.column = 90, .style = Style::Cpi17, .field = u"valor"_s, .mask = kMoney, .room = 10},
        {.line = 1, .column = 1, .text = SeparatorLine},
    };
    // qtde and total are columns of qryTotal, not of the list, so these cells need the record
    // handed to printListing as its last argument.
    listing.total.cells = {
        {.column = 1, .style = Style::Bold, .text = u"Quantidade:"_s},
        {.column = 20, .field = u"qtde"_s, .mask = u"00"_s, .room = 8},
        {.column = 75, .text = u"Total:"_s},
        {.column = 90, .style = Style::Bold, .field = u"total"_s, .mask = kMoney, .room = 7},
    };
    // Row 0 is there even when no receipt was found: an aggregate without a group by returns
    // exactly one row, here with 0 and 0.
    const QueryRows totals(*qryTotal);
    const PrintContext record(totals, 0);
    PrintJob job(MatrixPrintProfile(windowTitle()));
    printListing(job, listing, QueryRows(*qryLista), &record);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelReciboAvulsoQuitado)
