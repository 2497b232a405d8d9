/*
 * Shows the open receivables due in a period with their sum and count, and prints the same list on
 * a matrix printer. btnPesquisarClick() and DBLookupComboBox1CloseUp() each turn their filters
 * into condition text with named values and hand both to search(), which runs the list and the
 * totals. m_byState remembers which of the two searched last, and printing repeats that one before
 * it reads qryLista.
 */
#include "finance/reports/tfrmreltitulosabertos.h"

#include "app/tfrmmodelo.h"
#include "app/windownames.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/print/bands.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace platform;

namespace {

// Open titles of every species but credit cards; Atr counts the days from the
// due date to the server's day (negative for a title not yet due). The index of the
// receipts by species is left out: through it the server would read every
// open title of each species and then its row, where the index of open
// titles by due date holds every column shown.
constexpr auto kFrom = R"sql(
from contasreceber cr ignore index (ix_contasreceber_especie)
join cadcliente c on c.codcli = cr.codcli
join cadmoeda m on m.codmoeda = cr.moeda
where cr.dtquitacao is null and m.tipo <> 'CC' and cr.dtvencimento between :d1 and :d2
)sql";

// The grid and the printed cells find their values by these names, so a renamed alias must change
// there too. A title due on the 1st and read on the 11th has an Atr of 10.
constexpr auto kColumns = R"sql(
select cr.codrec, cr.codcli, c.cliente, cr.numped, cr.parcela, cr.dtfaturamento, cr.dtvencimento,
       m.moeda, cr.vlliq, datediff(current_date, cr.dtvencimento) Atr
)sql";

// A state is offered when a customer of it has an open title, cards aside, due up to the server's
// day, whatever period is typed in the window.
constexpr auto kStates = R"sql(
select distinct c.uf
from contasreceber cr ignore index (ix_contasreceber_especie)
join cadcliente c on c.codcli = cr.codcli
join cadmoeda m on m.codmoeda = cr.moeda
where cr.dtquitacao is null and m.tipo <> 'CC' and cr.dtvencimento <= current_date
order by c.uf
)sql";

const QString MoneyMask = QStringLiteral("##,##0.00");
const QString Rule96 = QString(96, u'-');
// Captions and kinds go by position, which is also the radio button's id. Adding or moving a
// species means changing both lists alike, and the button(3) checked at the start.
const QStringList SpeciesCaptions{QStringLiteral("Cheque"), QStringLiteral("Duplicata"),
                                  QStringLiteral("Promissória"), QStringLiteral("Todos")};
const QStringList SpeciesKinds{QStringLiteral("CH"), QStringLiteral("DS"), QStringLiteral("PR"), QString()};

} // namespace

TfrmRelTitulosAbertos::TfrmRelTitulosAbertos(QWidget *owner) : ReportWindow(owner)
{
    setWindowTitle(QStringLiteral("Relação de Titulos em Aberto"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"),
                           QStringLiteral("cr"));
    qryTotal = dataset(QStringLiteral("qryTotal"));
    qryTotal->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryUF = dataset(QStringLiteral("qryUF"), QString::fromUtf8(kStates));
    qryUF->setShowsNoRows(QStringLiteral("valores distintos de uma coluna"));

    btnPesquisar = addButton(QStringLiteral("btnPesquisar"), QStringLiteral("Pesquisar"));
    SpeedButton2 = addButton(QStringLiteral("SpeedButton2"), QStringLiteral("Imprimir"));
    btnSair = addButton(QStringLiteral("btnSair"), QStringLiteral("Sair"));
    headerLayout()->addStretch(1);

    // The filters stand in a row of their own above the list.
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Período de vencimento:"), Panel2));
    d1 = new DateEdit(Panel2);
    d1->setObjectName(QStringLiteral("d1"));
    d2 = new DateEdit(Panel2);
    d2->setObjectName(QStringLiteral("d2"));
    filters->addWidget(d1);
    filters->addWidget(d2);
    filters->addWidget(new QLabel(QStringLiteral("Nome do Cliente:"), Panel2));
    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(200);
    filters->addWidget(Edit1);
    filters->addWidget(new QLabel(QStringLiteral("Selecione a UF se preferir:"), Panel2));
    DBLookupComboBox1 = new QComboBox(Panel2);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    filters->addWidget(DBLookupComboBox1);
    RadioGroup1 = new QGroupBox(QStringLiteral("Tipo de Moeda:"), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *radios = new QHBoxLayout(RadioGroup1);
    moedas = new QButtonGroup(RadioGroup1);
    for (const QString &caption : SpeciesCaptions) {
        auto *radio = new QRadioButton(caption, RadioGroup1);
        radios->addWidget(radio);
        // The id is the number of buttons already in the group, so the four get 0, 1, 2 and 3 in
        // the order of the captions.
        moedas->addButton(radio, int(moedas->buttons().size()));
    }
    DBLookupComboBox1->setMinimumWidth(70);
    filters->addStretch(1);
    auto *species = new QHBoxLayout;
    species->addWidget(RadioGroup1);
    species->addStretch(1);
    bodyLayout()->insertLayout(0, filters);
    bodyLayout()->insertLayout(1, species);

    DBGrid1 = addGrid(QStringLiteral("DBGrid1"), qryLista,
                      {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 80),
                       gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 80),
                       gridColumn(QStringLiteral("Atr"), QStringLiteral("Dias"), 50),
                       gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                       gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 260),
                       gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, MoneyMask),
                       gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 120),
                       gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                       gridColumn(QStringLiteral("parcela"), QStringLiteral("Parcela"), 60)});
    lblTotal = addTotal(QStringLiteral("Total Geral:"), QStringLiteral("lblTotal"), qryTotal,
                        QStringLiteral("total"), QStringLiteral("R$ ##,##0.00"));
    lblQtde = addTotal(QStringLiteral("Quantidade de Títulos:"), QStringLiteral("lblQtde"), qryTotal,
                       QStringLiteral("qtde"), QStringLiteral("0"));
    footerLayout()->addStretch(1);
    setClientSize(1100, 560);

    d1->setText(QStringLiteral("01/01/2000"));
    d2->setDate(ServerClock::today());
    moedas->button(3)->setChecked(true);
    reopen(qryUF, QString::fromUtf8(kStates));
    DBLookupComboBox1->clear();
    for (qryUF->First(); !qryUF->Eof(); qryUF->Next())
        DBLookupComboBox1->addItem(qryUF->FieldByName(QStringLiteral("uf")).AsString());
    // A combo box selects the first item put into an empty list. With -1 no state looks chosen,
    // and DBLookupComboBox1CloseUp() takes that index as nothing to search by.
    DBLookupComboBox1->setCurrentIndex(-1);

    onClick(btnPesquisar, [this] { btnPesquisarClick(); });
    onClick(SpeedButton2, [this] { SpeedButton2Click(); });
    onClick(btnSair, [this] { close(); });
    // Each change of the name searches again at once, as does a click on a species. The dates have
    // no such connection: a new period counts from the next search.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    connect(moedas, &QButtonGroup::idClicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    // This signal comes from the user's pick alone, also when the same state is picked again, so a
    // state can be searched anew after a search by name.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { guarded([this] { DBLookupComboBox1CloseUp(); }); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    openWithSearch(btnPesquisar);
}

// Searches by name and species within the period; the state plays no part. A parameter named in
// the conditions must also be bound in the values.
void TfrmRelTitulosAbertos::btnPesquisarClick()
{
    QVariantMap values{{QStringLiteral("d1"), d1->date()},
                       {QStringLiteral("d2"), d2->date()},
                       {QStringLiteral("nome"), likePrefix(Edit1->text())}};
    QString conditions = QStringLiteral(" and c.cliente like :nome");
    const QString kind = SpeciesKinds.value(moedas->checkedId());
    if (!kind.isEmpty()) {
        conditions += QStringLiteral(" and m.tipo = :tipo");
        values.insert(QStringLiteral("tipo"), kind);
    }
    search(conditions, values);
    m_byState = false;
}

// Searches by state within the period, without the name and the species. With no state picked, the
// list and m_byState stay as they are.
void TfrmRelTitulosAbertos::DBLookupComboBox1CloseUp()
{
    if (DBLookupComboBox1->currentIndex() < 0)
        return;
    search(QStringLiteral(" and c.uf = :uf"), {{QStringLiteral("d1"), d1->date()},
                                               {QStringLiteral("d2"), d2->date()},
                                               {QStringLiteral("uf"), DBLookupComboBox1->currentText()}});
    m_byState = true;
}

// Both queries share one from text and one set of values, so the totals follow the same conditions
// as the list. The conditions must open with "and", since they continue the where clause that ends
// kFrom. With no title found the count is 0 and the SQL sum is null.
void TfrmRelTitulosAbertos::search(const QString &conditions, QVariantMap values)
{
    const QString from = QString::fromUtf8(kFrom) + conditions;
    // The codrec settles the order of titles due on the same day, so it does not vary between
    // searches.
    reopen(qryLista, QString::fromUtf8(kColumns) + from + QStringLiteral("\norder by cr.dtvencimento, cr.codrec"),
           values);
    reopen(qryTotal, QStringLiteral("select sum(cr.vlliq) total, count(*) qtde") + from, values);
}

// Searches again, describes the page as a Listing, lets printListing() print the rows, then adds
// the closing rule and the totals as two bands.
void TfrmRelTitulosAbertos::SpeedButton2Click()
{
    // What is printed is the list as now typed, under the period its heading
    // names: searched again first, by the state when the state's list was
    // the last search, a period typed since included.
    if (m_byState)
        DBLookupComboBox1CloseUp();
    else
        btnPesquisarClick();
    using namespace Style;
    const QString species = moedas->checkedButton() ? moedas->checkedButton()->text() : QString();
    Listing listing;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Relação de Títulos em Aberto")},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Bold | Cpi12,
         .text = QStringLiteral("Período: ") + d1->typed() + QStringLiteral(" a ") + d2->typed()},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Cpi12,
         .text = QStringLiteral("Tipo Moeda: ") + species},
        {.line = 5, .column = 1, .text = Rule96},
    };
    // These columns are those of the detail cells below and must move with them. At seven units a
    // letter, "Vencimento" takes 70 of the 90 units between columns 1 and 10.
    const QList<std::pair<int, QString>> headings{
        {1, QStringLiteral("Vencimento")}, {10, QStringLiteral("Faturamento")}, {20, QStringLiteral("Atr")},
        {25, QStringLiteral("Cliente")},   {75, QStringLiteral("Moeda")},       {90, QStringLiteral("Valor")}};
    for (const auto &[column, text] : headings)
        listing.pageHeader.append({.line = 4, .column = column, .style = Cpi17, .text = text});
    listing.bodyFirst = 6;
    listing.bodyLast = 63;
    // The rooms below count letters of 17 cpi. From column 25 to 75 there are 50 columns of ten
    // units, and 500 / 7 leaves 71 whole letters for the name. The value has columns 90 to 96, 70
    // units, so 10 letters.
    const QString day = QStringLiteral("dd/MM/yyyy");
    // 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten): each
    // text up to the next, a blank between; the name and the species cut
    // there, the value within the page's 96 columns by the figure rule.
    listing.detail.cells = {
        {.column = 1, .style = Cpi17, .field = QStringLiteral("dtvencimento"), .mask = day, .room = 12},
        {.column = 10, .style = Cpi17, .field = QStringLiteral("dtfaturamento"), .mask = day, .room = 14},
        {.column = 20, .style = Cpi17, .field = QStringLiteral("Atr"), .room = 7},
        {.column = 25, .style = Cpi17, .field = QStringLiteral("cliente"), .room = 71},
        {.column = 75, .style = Cpi17, .field = QStringLiteral("moeda"), .room = 21},
        {.column = 90, .style = Cpi17, .field = QStringLiteral("vlliq"), .mask = MoneyMask, .room = 10},
    };
    const QueryRows rows(*qryLista);
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Títulos em Aberto")));
    printListing(job, listing, rows);
    // The closing bands need a context over the whole list: with three titles it stands on row 2,
    // the last, and spans 0 to 3, one past it.
    PrintContext all(rows, rows.count() - 1);
    all.first = 0;
    all.last = rows.count();
    // The rule under the last title, then the totals on the next line, which
    // starts a new page when it would fall past the body.
    printBand(job, {.cells = {{.column = 1, .text = Rule96}}}, all);
    // The count has the 69 columns before "Total:", 690 units, which hold 98 letters. Count and
    // sum are taken from the rows printed, not from qryTotal.
    printBand(job,
              {.cells = {{.column = 1, .style = Bold | Cpi17,
                          .value = [](const PrintContext &c) {
                              return QVariant(QStringLiteral("Qtde: ") + QString::number(c.count()));
                          },
                          .room = 98},
                         {.column = 70, .style = Bold | Cpi17, .text = QStringLiteral("Total:")},
                         {.column = 90, .style = Bold | Cpi17,
                          .value = [](const PrintContext &c) {
                              return QVariant::fromValue(c.sum(QStringLiteral("vlliq")));
                          },
                          .mask = MoneyMask,
                          .room = 10}}},
              all);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmRelTitulosAbertos)
