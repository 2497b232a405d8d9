/*
 * Lists saved goods receipts over a period, once by invoice and once by item, with totals, and
 * prints either list or one invoice with its items. btnPesquisarClick is the centre: it reads the
 * dates, the type and the typed texts, fills four datasets and the labels, and runs on opening, on
 * a type click, on a change in a text box and before a list is printed. The list printouts then
 * read the rows those datasets hold. The printout of a single invoice goes the other way round: it
 * prints the current row of qryNotas and searches afterwards.
 */
#include "stock/receipt/tfrmrelentradamercadorias.h"

#include "app/formlayout.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/conversionerror.h"
#include "platform/numbers/format.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::PrintJob;
namespace Style = platform::Style;

namespace {

// %1 the entry-type condition. Saved entries only (their lines counted): one
// still being typed, or left half-typed by a workstation that stopped, is no
// goods received.
constexpr auto kInvoices = R"(
select nfentradas.*, cadfornec.fornecedor, cadfornec.uf
from nfentradas
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where cadfornec.fornecedor like :fornecedor%1
  and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null
order by nfentradas.dtentrada, nfentradas.numtransent)";

// Repeats the joins and conditions of kInvoices, so that the figures above the grid agree with its
// rows: a condition changed in one has to change in the other. An aggregate without "group by"
// gives one row even when nothing matches, and ifnull turns the null sum of that case into 0, so
// the caller can read both fields without testing for an empty result.
constexpr auto kInvoiceTotals = R"(
select ifnull(sum(nfentradas.vltotalnf), 0) total, count(*) quantidade
from nfentradas
join cadfornec on cadfornec.codfornec = nfentradas.codfornec
where cadfornec.fornecedor like :fornecedor%1
  and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null)";

// One row for each line of an invoice, but the period, the type and the saved test still look at
// the invoice header, nfentradas. That is why %1 can take the same condition text here as in the
// invoice queries.
constexpr auto kItems = R"(
select nfentradasitens.codent, cadprod.referencia, nfentradas.dtentrada, nfentradasitens.dtemissao,
       nfentradasitens.codprod, nfentradasitens.prcompra, nfentradasitens.qtent, nfentradasitens.vltotalnf,
       nfentradasitens.numnota, cadprod.descricao
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
join cadprod on cadprod.codprod = nfentradasitens.codprod
where cadprod.descricao like :produto%1
  and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null
order by nfentradasitens.numnota, cadprod.descricao)";

// The same pairing as between the invoice queries: joins and conditions follow kItems. The join to
// cadprod stays even though no column of it is selected, because the product description is
// filtered on it, and a line without its product drops out of both list and total.
constexpr auto kItemTotals = R"(
select ifnull(sum(nfentradasitens.vltotalnf), 0) total, count(*) quantidade
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
join cadprod on cadprod.codprod = nfentradasitens.codprod
where cadprod.descricao like :produto%1
  and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null)";

// The columns of kItems for a single invoice, chosen by numtransent instead of by product text.
// Period and type still apply, so the parameters for them must be bound here too.
constexpr auto kInvoiceItems = R"(
select nfentradasitens.codent, cadprod.referencia, nfentradas.dtentrada, nfentradasitens.dtemissao,
       nfentradasitens.codprod, nfentradasitens.prcompra, nfentradasitens.qtent, nfentradasitens.vltotalnf,
       nfentradasitens.numnota, cadprod.descricao
from nfentradas
join nfentradasitens on nfentradasitens.numtransent = nfentradas.numtransent
join cadprod on cadprod.codprod = nfentradasitens.codprod
where nfentradas.numtransent = :numtransent%1
  and nfentradas.dtentrada between :inicio and :fim
  and nfentradas.QtItens is not null
order by nfentradasitens.numnota, cadprod.descricao)";

// The position in this list is the itemIndex of rgTipo and also the index into kTypeCodes: a type
// added, removed or moved here needs the same change there.
const QStringList kTypes{QStringLiteral("Simples Remessa"), QStringLiteral("Entrada Reguladora"),
                         QStringLiteral("Compra de Mercadoria"), QStringLiteral("Todas")};
// Values compared with nfentradas.tipo, in the order of kTypes: index 2, "Compra de Mercadoria",
// is "AB". The empty last entry is "Todas" and means no condition at all, not a search for an
// empty type.
const QStringList kTypeCodes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB"), QString()};
const QString kMoney = QStringLiteral("##,##0.00");
constexpr int kFirstLine = 7;
constexpr int kLastLine = 64;

platform::DateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new platform::DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(110);
    return edit;
}

// A period date that is not one is refused with its reason when the lists
// are read or printed, never read as another day.
QDate dateOf(const platform::DateEdit *edit)
{
    return edit->date();
}

QLabel *figure(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(110);
    return l;
}

QString dateText(const platform::Field &field)
{
    // A null date gives an empty cell instead of whatever day AsDate would make of it.
    return field.IsNull() ? QString() : field.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmRelEntradaMercadorias::TfrmRelEntradaMercadorias(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelEntradaMercadorias"));
    setWindowTitle(QStringLiteral("Relação de Entrada de Mercadorias"));
    qryNotas = dataset(QStringLiteral("qryNotas"));
    // The row lists name the table and key column their rows come from. The two total queries
    // below declare instead that they show no rows, since a sum has no record of its own behind
    // it.
    qryNotas->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));
    qryTotalNotas = dataset(QStringLiteral("qryTotalNotas"));
    qryTotalNotas->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryItens = dataset(QStringLiteral("qryItens"));
    qryItens->setShownRows(QStringLiteral("nfentradasitens"), QStringLiteral("codent"));
    qryTotalItens = dataset(QStringLiteral("qryTotalItens"));
    qryTotalItens->setShowsNoRows(QStringLiteral("um total somado das linhas"));
    qryItensNota = dataset(QStringLiteral("qryItensNota"));
    qryItensNota->setShownRows(QStringLiteral("nfentradas"), QStringLiteral("numtransent"));

    dt1 = dateEdit(this, "dt1");
    dt2 = dateEdit(this, "dt2");
    // The four captions go in as kTypes has them, so itemIndex can be used directly as an index
    // into kTypeCodes.
    rgTipo = new platform::RadioGroup("rgTipo", QStringLiteral("Tipo:"), kTypes, 4, this);
    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    edtFornecedor = new QLineEdit(this);
    edtFornecedor->setObjectName(QStringLiteral("edtFornecedor"));
    btnImprimirNotas = button("btnImprimirNotas", QStringLiteral("Imprimir"), 5);
    lblTotalNotas = figure(this, "lblTotalNotas");
    lblQtNotas = figure(this, "lblQtNotas");
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The columns beyond the supplier's name and state come from the "nfentradas.*" of kInvoices.
    // The grid leaves out obs, which is shown in lblObs for the current row.
    DBGrid1->setDataset(qryNotas, {gridColumn(QStringLiteral("dtentrada"), QStringLiteral("Entrada"), 80),
                                   gridColumn(QStringLiteral("dtemissao"), QStringLiteral("Emissão"), 80),
                                   gridColumn(QStringLiteral("numnota"), QStringLiteral("Nº Nota"), 70),
                                   gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 260),
                                   gridColumn(QStringLiteral("uf"), QStringLiteral("UF"), 30),
                                   gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Valor"), 90, kMoney),
                                   gridColumn(QStringLiteral("serie"), QStringLiteral("Série"), 40),
                                   gridColumn(QStringLiteral("cfop"), QStringLiteral("CFOP"), 50)});
    PopupMenu1 = new QMenu(DBGrid1);
    Imprimirestanota1 = PopupMenu1->addAction(QStringLiteral("Imprimir esta nota "));
    Imprimirestanota1->setObjectName(QStringLiteral("Imprimirestanota1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    lblObs = label("lblObs");
    lblObs->setMinimumWidth(400);

    edtProduto = new QLineEdit(this);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    btnImprimirItens = button("btnImprimirItens", QStringLiteral("Imprimir"), 5);
    lblTotalItens = figure(this, "lblTotalItens");
    lblQtItens = figure(this, "lblQtItens");
    DBGrid2 = new platform::DBGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataset(qryItens, {gridColumn(QStringLiteral("dtentrada"), QStringLiteral("Entrada"), 80),
                                   gridColumn(QStringLiteral("numnota"), QStringLiteral("Nº Nota"), 70),
                                   gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 60),
                                   gridColumn(QStringLiteral("referencia"), QStringLiteral("Referência"), 90),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 260),
                                   gridColumn(QStringLiteral("qtent"), QStringLiteral("Qtde."), 70,
                                              QStringLiteral(",0.000")),
                                   gridColumn(QStringLiteral("prcompra"), QStringLiteral("Vlr. Unit."), 80, kMoney),
                                   gridColumn(QStringLiteral("vltotalnf"), QStringLiteral("Valor"), 90, kMoney)});

    setClientSize(1000, 600);
    LayOutHeaderButtons({btnPesquisar, btnSair});
    using namespace layout;
    const Item invoices = VBox{
        HBox{u"Digite o Nome do Fornecedor:", edtFornecedor, btnImprimirNotas, Stretch{}, u"Total das Notas:",
             lblTotalNotas, u"Quantidade de Notas:", lblQtNotas},
        Item(DBGrid1),
        HBox{u"Observação:", lblObs, Stretch{}},
    };
    const Item items = VBox{
        HBox{u"Digite a Descrição do Produto:", edtProduto, btnImprimirItens, Stretch{}, u"Total dos Itens:",
             lblTotalItens, u"Quantidade de Itens:", lblQtItens},
        Item(DBGrid2),
    };
    VBox{HBox{u"Período:", dt1, u"a", dt2, rgTipo, Stretch{}},
         Tabs{"PageControl1", {{QStringLiteral("Lista de Notas"), invoices}, {QStringLiteral("Lista de Itens"), items}}}}
        .attachTo(Panel2);
    // The tab widget is made by the layout, not by this constructor, so it can be looked up by its
    // object name only after attachTo has built it.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));

    onClick(btnPesquisar, &TfrmRelEntradaMercadorias::btnPesquisarClick);
    onClick(btnSair, [this] { close(); });
    onClick(btnImprimirNotas, &TfrmRelEntradaMercadorias::btnImprimirNotasClick);
    onClick(btnImprimirItens, &TfrmRelEntradaMercadorias::btnImprimirItensClick);
    // A click on a type runs the whole search at once, and so does each change in the two text
    // boxes below. The dates don't: leaving them only puts the period in order, and the lists keep
    // the earlier period until the next search.
    connect(rgTipo, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    for (QLineEdit *e : {edtFornecedor, edtProduto})
        connect(e, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    connect(Imprimirestanota1, &QAction::triggered, this,
            [this] { platform::guarded([this] { Imprimirestanota1Click(); }); });
    // The menu opens only over a list with rows, because its one action prints the current
    // invoice. The position arrives in the coordinates of the grid's viewport, hence the mapping
    // through viewport() and not through the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (qryNotas->Active() && !qryNotas->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    // Keeps the observation in step with the current invoice as the cursor moves. The test for an
    // open, filled dataset comes before FieldByName, as the signal may come while there is no row
    // to read.
    connect(qryNotas, &platform::Query::scrolled, this, [this] {
        lblObs->setText(qryNotas->Active() && !qryNotas->IsEmpty()
                            ? qryNotas->FieldByName(QStringLiteral("obs")).AsString()
                            : QString());
    });
    connect(dt1, &QLineEdit::editingFinished, this, [this] { platform::guarded([this] { dt1Exit(); }); });
    connect(dt2, &QLineEdit::editingFinished, this, [this] { platform::guarded([this] { dt2Exit(); }); });

    // The period starts as today to today, by the server's clock and not the workstation's. The
    // dates and the type have to be set before the first search below, which reads all three.
    const QDate today = platform::ServerClock::today();
    dt1->setDate(today);
    dt2->setDate(today);
    // Index 2 is "Compra de Mercadoria", so the window opens on purchases and not on "Todas".
    rgTipo->setItemIndex(2);
    btnPesquisarClick();
}

QString TfrmRelEntradaMercadorias::typeCaption() const
{
    return rgTipo->itemText();
}

// Gives the text that takes the place of %1 in the queries. With no choice (index -1) or with
// "Todas" it is empty and the marker simply vanishes; otherwise it adds a test on :tipo, and the
// caller must then bind that parameter. The index is tested before kTypeCodes is read, since
// at(-1) would be out of range. The leading line break keeps "and" apart from the parameter name
// just before the marker.
QString TfrmRelEntradaMercadorias::typeCondition() const
{
    const int choice = rgTipo->itemIndex();
    return choice >= 0 && !kTypeCodes.at(choice).isEmpty() ? QStringLiteral("\n  and nfentradas.tipo = :tipo")
                                                           : QString();
}

QString TfrmRelEntradaMercadorias::period() const
{
    return dateOf(dt1).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
           + dateOf(dt2).toString(QStringLiteral("dd/MM/yyyy"));
}

// Leaving a box with a text that is not a date copies nothing: the search
// says why, and the way to "Sair" stays open.
void TfrmRelEntradaMercadorias::dt1Exit()
{
    try {
        // The box just left wins and the other one follows: with a period from the 5th to the
        // 10th, a first day changed to the 12th moves the last day to the 12th as well. Without
        // this "between" would get its bounds reversed and find nothing.
        if (dateOf(dt1) > dateOf(dt2))
            dt2->setDate(dateOf(dt1));
    } catch (const platform::ConversionError &) {
    }
}

// The mirror of dt1Exit: a last day set before the first one pulls the first day back to it, so
// 5th to 10th with the last day changed to the 3rd becomes 3rd to 3rd.
void TfrmRelEntradaMercadorias::dt2Exit()
{
    try {
        if (dateOf(dt2) < dateOf(dt1))
            dt1->setDate(dateOf(dt2));
    } catch (const platform::ConversionError &) {
    }
}

// Refills both tabs whichever one is in view, so lists, totals and observation come from one set
// of filters. The choices are read once at the top and shared by the four queries.
void TfrmRelEntradaMercadorias::btnPesquisarClick()
{
    // Read before any list is closed: a refused date leaves them as they were.
    const QDate first = dateOf(dt1);
    const QDate last = dateOf(dt2);
    const int choice = rgTipo->itemIndex();
    const QString condition = typeCondition();
    const QString tipo = choice >= 0 ? kTypeCodes.at(choice) : QString();
    // Runs one query from its closed state: new text, parameters, open. Only the type condition is
    // put into the SQL by arg; the typed name goes in as a bound value, so a "%" or a quote in it
    // can't disturb the statement. The period includes both of its end days.
    const auto search = [&](platform::Query *query, const char *sql, const char *textName, const QString &typed) {
        query->Close();
        query->setSql(QString::fromLatin1(sql).arg(condition));
        query->bind(QString::fromLatin1(textName), platform::likePrefix(typed))
            .bind(QStringLiteral("inicio"), first)
            .bind(QStringLiteral("fim"), last);
        // The :tipo parameter is in the statement only when there is a condition, so it is bound
        // under that same test.
        if (!condition.isEmpty())
            query->bind(QStringLiteral("tipo"), tipo);
        query->Open();
    };
    search(qryNotas, kInvoices, "fornecedor", edtFornecedor->text());
    search(qryTotalNotas, kInvoiceTotals, "fornecedor", edtFornecedor->text());
    search(qryItens, kItems, "produto", edtProduto->text());
    search(qryTotalItens, kItemTotals, "produto", edtProduto->text());
    lblTotalNotas->setText(platform::FormatFloat(kMoney, qryTotalNotas->FieldByName(QStringLiteral("total")).AsFloat()));
    lblQtNotas->setText(qryTotalNotas->FieldByName(QStringLiteral("quantidade")).AsString());
    lblTotalItens->setText(platform::FormatFloat(kMoney, qryTotalItens->FieldByName(QStringLiteral("total")).AsFloat()));
    lblQtItens->setText(qryTotalItens->FieldByName(QStringLiteral("quantidade")).AsString());
    // Set here as well as on scrolled, so that the label fits the fresh list without waiting for
    // the user to move in the grid, and is cleared when nothing was found.
    lblObs->setText(qryNotas->IsEmpty() ? QString() : qryNotas->FieldByName(QStringLiteral("obs")).AsString());
}

// ---------------------------------------------------------------- printouts

void TfrmRelEntradaMercadorias::printHeader(PrintJob &job, int page)
{
    job.centred(1, 45, QStringLiteral("Relação de Notas Fiscais de Entrada"), Style::Expanded);
    job.centred(2, 45, QStringLiteral("Período: ") + period(), Style::Cpi17);
    job.centred(3, 45, QStringLiteral("Tipo: ") + typeCaption(), Style::Cpi17);
    // The number of pages isn't known while a header is being printed, so the text carries the
    // mark "&page&" in its place.
    job.right(3, 96, QStringLiteral("Página: ") + QString::number(page) + QStringLiteral(" de &page&"), Style::Cpi17);
    const int titles = Style::Cpi17 | Style::Bold;
    job.text(5, 1, QStringLiteral("Entrada"), titles);
    job.text(5, 10, QStringLiteral("Emissão"), titles);
    job.text(5, 20, QStringLiteral("Nº Nota"), titles);
    job.text(5, 27, QStringLiteral("CFOP"), titles);
    job.text(5, 32, QStringLiteral("Série"), titles);
    job.text(5, 42, QStringLiteral("Código"), titles);
    job.text(5, 50, QStringLiteral("Fornecedor"), titles);
    job.text(5, 85, QStringLiteral("UF"), titles);
    job.text(5, 90, QStringLiteral("Valor Nota"), titles);
    job.horizontalRule(6, 1, 96);
}

// The current invoice's line and its observation under it.
void TfrmRelEntradaMercadorias::printInvoiceLine(PrintJob &job)
{
    const auto field = [this](const char *name) -> const platform::Field & {
        return qryNotas->FieldByName(QString::fromLatin1(name));
    };
    const int line = job.line();
    const int style = Style::Cpi17;
    // Condensed letters (12/17 of a column): each text up to the next one,
    // a blank between; the value and the observation to the page's last
    // column, the value by the figure rule.
    job.field(line, 1, 12, dateText(field("dtentrada")), style);
    job.field(line, 10, 12, dateText(field("dtemissao")), style);
    job.field(line, 25, 10, field("numnota").AsString(), style, platform::Align::Right);
    job.field(line, 30, 6, field("cfop").AsString(), style, platform::Align::Right);
    job.field(line, 36, 6, field("serie").AsString(), style, platform::Align::Right);
    job.field(line, 46, 13, field("codfornec").AsString(), style, platform::Align::Right);
    job.field(line, 50, 49, field("fornecedor").AsString(), style);
    job.field(line, 85, 6, field("uf").AsString(), style);
    job.figureText(line, 90, 10, platform::maskedFigure(kMoney, field("vltotalnf").AsFloat()), style);
    job.advance();
    // The line is asked for again, not worked out from the one saved above: advance may have gone
    // on to a new page, and the observation then prints at its top.
    job.field(job.line(), 1, 137, QStringLiteral("Obs.:") + field("obs").AsString(), style);
    job.advance();
}

void TfrmRelEntradaMercadorias::printInvoiceList(PrintJob &job)
{
    // The callback has to be in place before open, since nothing else prints the header of page 1.
    job.onNewPage([this, &job](int page) { printHeader(job, page); });
    job.setBody(kFirstLine, kLastLine);
    job.open();
    job.setLine(kFirstLine);
    // Walks the same dataset the grid shows, so the rows print in the order of the list. The
    // caller has just refreshed it, and qryTotalNotas with it, which is where the two closing
    // figures come from.
    for (qryNotas->First(); !qryNotas->Eof(); qryNotas->Next())
        printInvoiceLine(job);
    job.nextLine(3);
    const int bold = Style::Cpi17 | Style::Bold;
    job.text(job.line(), 1, QStringLiteral("Quantidade:"), Style::Cpi17);
    job.figureText(job.line(), 25, 20,
                   platform::FormatFloat(QStringLiteral("00"),
                                         qryTotalNotas->FieldByName(QStringLiteral("quantidade")).AsFloat()),
                   bold);
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Vl. Notas.:"), Style::Cpi17);
    job.figureText(job.line(), 25, 20,
                   platform::FormatFloat(kMoney, qryTotalNotas->FieldByName(QStringLiteral("total")).AsFloat()), bold);
    // Takes the header callback off once the list is out, as it holds a reference to the caller's
    // job.
    job.onNewPage({});
}

// Prints the current row of qryNotas, then its items from a query of their own. The cursor of
// qryNotas must therefore stand on the wanted invoice, and no search may run before this is done.
void TfrmRelEntradaMercadorias::printOneInvoice(PrintJob &job)
{
    qryItensNota->Close();
    qryItensNota->setSql(QString::fromLatin1(kInvoiceItems).arg(typeCondition()));
    qryItensNota->bind(QStringLiteral("numtransent"), qryNotas->FieldByName(QStringLiteral("numtransent")).value())
        .bind(QStringLiteral("inicio"), dateOf(dt1))
        .bind(QStringLiteral("fim"), dateOf(dt2));
    // Bound under the same test that put :tipo into the statement. A non-empty condition also
    // means the index is valid, so at() needs no check of its own.
    if (!typeCondition().isEmpty())
        qryItensNota->bind(QStringLiteral("tipo"), kTypeCodes.at(rgTipo->itemIndex()));
    qryItensNota->Open();

    const int style = Style::Cpi17;
    const auto titles = [&job](int line) {
        const int style = Style::Cpi17;
        job.text(line, 1, QStringLiteral("Código"), style);
        job.text(line, 10, QStringLiteral("Referencia"), style);
        job.text(line, 30, QStringLiteral("Descrição"), style);
        job.text(line, 70, QStringLiteral("Qtde"), style);
        job.text(line, 80, QStringLiteral("Vl. Unit."), style);
        job.text(line, 93, QStringLiteral("Total"), style);
    };
    // Page 1 has the invoice's own line under the header, and the item titles are printed below it
    // further down. Later pages hold items only, so there the callback puts the titles straight on
    // the first body line.
    job.onNewPage([this, &job, titles](int page) {
        printHeader(job, page);
        if (page > 1)
            titles(kFirstLine);
    });
    job.setBody(kFirstLine, kLastLine);
    job.open();
    job.setLine(kFirstLine);
    printInvoiceLine(job);
    job.nextLine(1);
    titles(job.line());
    job.nextLine();
    for (qryItensNota->First(); !qryItensNota->Eof(); qryItensNota->Next()) {
        const auto field = [this](const char *name) -> const platform::Field & {
            return qryItensNota->FieldByName(QString::fromLatin1(name));
        };
        const int line = job.line();
        const double qt = field("qtent").AsFloat();
        const double value = field("vltotalnf").AsFloat();
        job.field(line, 1, 12, field("codprod").AsString(), style);
        job.field(line, 10, 27, field("referencia").AsString(), style);
        job.field(line, 30, 39, field("descricao").AsString(), style);
        job.field(line, 70, 13, platform::FormatFloat(QStringLiteral("0.###"), qt), style);
        // A line of quantity 0 has no unit value to show: 0.
        job.figureText(line, 80, 13, platform::maskedFigure(kMoney, qt != 0 ? value / qt : 0.0), style);
        job.figureText(line, 90, 10, platform::maskedFigure(kMoney, value), style);
        // When advance reports a new page, the callback has already put the titles on its first
        // body line; one more line down keeps the next item from printing over them.
        if (job.advance())
            job.nextLine();
    }
    job.onNewPage({});
}

// Searches first, so the paper shows what the fields say now, even after a date was changed
// without a search. Yes opens a graphic preview; no sends the list to the matrix printer layout.
void TfrmRelEntradaMercadorias::btnImprimirNotasClick()
{
    btnPesquisarClick();
    if (platform::Ask(this, QStringLiteral("Deseja imprimir no formato para Jato de Tinta e Laser?"),
                      platform::titles::Pergunta)) {
        platform::GraphicReport report;
        report.title = QStringLiteral("Relação de Notas Fiscais de Entrada");
        report.headerRight = {{QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")}};
        report.headerLeft = {{QStringLiteral("Tipo: ") + typeCaption()}};
        report.columns = {{QStringLiteral("Entrada"), QStringLiteral("dtentrada"), QStringLiteral("dd/MM/yyyy")},
                          {QStringLiteral("Emissão"), QStringLiteral("dtemissao"), QStringLiteral("dd/MM/yyyy")},
                          {QStringLiteral("Nº Nota"), QStringLiteral("numnota"), {}, Qt::AlignRight, 7},
                          {QStringLiteral("CFOP"), QStringLiteral("cfop"), {}, Qt::AlignLeft, 6},
                          {QStringLiteral("Série"), QStringLiteral("serie"), {}, Qt::AlignLeft, 5},
                          {QStringLiteral("Código"), QStringLiteral("codfornec"), {}, Qt::AlignRight, 6},
                          {QStringLiteral("Fornecedor"), QStringLiteral("fornecedor"), {}, Qt::AlignLeft, 35},
                          {QStringLiteral("Valor"), QStringLiteral("vltotalnf"), kMoney, Qt::AlignRight, 14}};
        // The report keeps only a pointer to this adapter, so it has to live until preview
        // returns.
        const platform::QueryRows rows(*qryNotas);
        report.rows = &rows;
        // The graphic report adds up and counts the rows it prints, whereas the matrix list takes
        // its figures from qryTotalNotas.
        report.totals = {{QStringLiteral("Total das Notas:"), platform::ReportTotal::Kind::Sum,
                          QStringLiteral("vltotalnf"), kMoney},
                         {QStringLiteral("Quantidade de Notas:"), platform::ReportTotal::Kind::Count, {},
                          QStringLiteral("00")}};
        report.preview(this);
        return;
    }
    PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Notas Fiscais de Entrada")));
    printInvoiceList(job);
    job.close(this);
}

// The item list has the graphic preview only, so no format is asked for. As with the invoices, the
// search comes first and rows must outlive the preview.
void TfrmRelEntradaMercadorias::btnImprimirItensClick()
{
    btnPesquisarClick();
    platform::GraphicReport report;
    report.title = QStringLiteral("Relação de Itens das Notas de Entrada");
    report.headerRight = {{QStringLiteral("'Página '+Report.CurrentPage+' de '+Report.TotalPages")}};
    report.headerLeft = {{QStringLiteral("Tipo: ") + typeCaption()}};
    report.columns = {{QStringLiteral("Entrada"), QStringLiteral("dtentrada"), QStringLiteral("dd/MM/yyyy")},
                      {QStringLiteral("Emissão"), QStringLiteral("dtemissao"), QStringLiteral("dd/MM/yyyy")},
                      {QStringLiteral("Nº Nota"), QStringLiteral("numnota"), {}, Qt::AlignRight, 7},
                      // Wide enough for its caption; the reference is a code, as
                      // wide as its widest, never shortened.
                      {QStringLiteral("Código"), QStringLiteral("codprod"), {}, Qt::AlignRight, 8},
                      {QStringLiteral("Referência"), QStringLiteral("referencia"), {}, Qt::AlignLeft, 12, {}, false,
                       platform::ReportValue::Number},
                      {QStringLiteral("Descrição"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 33},
                      {QStringLiteral("Qtde."), QStringLiteral("qtent"), QStringLiteral("##,##0.000"), Qt::AlignRight, 9},
                      {QStringLiteral("Valor"), QStringLiteral("vltotalnf"), kMoney, Qt::AlignRight, 14}};
    const platform::QueryRows rows(*qryItens);
    report.rows = &rows;
    report.totals = {{QStringLiteral("Total dos Itens:"), platform::ReportTotal::Kind::Sum,
                      QStringLiteral("vltotalnf"), kMoney},
                     {QStringLiteral("Quantidade de Itens:"), platform::ReportTotal::Kind::Count, {},
                      QStringLiteral("00")}};
    report.preview(this);
}

void TfrmRelEntradaMercadorias::Imprimirestanota1Click()
{
    if (!qryNotas->Active() || qryNotas->IsEmpty())
        return;
    // A period date that is not one stops the printout before it starts.
    dateOf(dt1);
    dateOf(dt2);
    {
        PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Notas Fiscais de Entrada")));
        printOneInvoice(job);
        job.close(this);
    }
    // The search comes last here, unlike in the list printouts: it reopens qryNotas, and the row
    // the user picked has to be printed before that.
    btnPesquisarClick();
}

TARVELO_REGISTER_WINDOW(TfrmRelEntradaMercadorias)
