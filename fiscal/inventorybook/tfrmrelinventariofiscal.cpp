/*
 * Shows the fiscal inventory of the resale products, as it stands now or on a chosen day, and lets
 * the clerk recalculate, correct, delete and print it. Almost everything goes through
 * btnPesquisarClick, which runs the list and leaves the day, the row count and the total in
 * members that later actions use. Editing takes two steps: EditarProduto1Click copies the row into
 * the panel and remembers it, and Button1Click sends what was changed together with the remembered
 * row. inventorybook refuses a write when the row no longer matches, and the window then lists
 * again. Printing also searches first, then goes to a matrix printer or a graphic preview.
 */
#include "fiscal/inventorybook/tfrmrelinventariofiscal.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "platform/print/graphicreport.h"
#include "platform/print/printdata.h"
#include "platform/print/printjob.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

using platform::Style::Bold;
using platform::Style::Cpi12;
using platform::Style::Cpi17;
using platform::Style::Expanded;

namespace {

// Shared by the grid, the totals and both printed forms, so a figure reads the same in each;
// bookLine also takes its length as the least width of a value.
const QString kMask = QStringLiteral("##,##0.000");

// One company heads the printout: the one with the lowest codempresa.
constexpr auto kCompany = R"(
select razaosocial, fantasia, cnpj, ie, endereco, numero, cidade, uf
from cadempresa
order by codempresa
limit 1)";

// A book line at 17 cpi (seven 1/120 inch a letter) on columns of 12 cpi (ten):
// each text keeps to the room up to the next column's start, a blank before
// it. The stock's value is the product of two figures and can outgrow its
// eleven columns up to the rule: such a value ends at the rule's last column
// instead, still clear of the cost's room.
QList<platform::Cell> bookLine()
{
    using platform::Align;
    using platform::Cell;
    using platform::PrintContext;
    // Twelve columns of ten units, 85 to 96 inclusive, give 120 units; at seven units a letter, 17
    // letters take 119 and an 18th would cross the rule's end.
    constexpr int kValueLetters = 17; // columns 85 to 96
    // Pads short values on the left to the mask's ten letters, so small figures line up at the
    // right: 0,000 gets five blanks before it.
    auto value = [](const PrintContext &c) {
        return platform::FormatFloat(kMask, c.field(QStringLiteral("valor")).toDouble()).rightJustified(kMask.size());
    };
    // Rooms come from the distance to the next column: the code has 14 columns, 140 units or 20
    // letters, less one blank, so 19. The cost is held to 12 although more would fit, because a
    // wide value reaches back towards it: 30 letters take 21 columns and start at column 76, while
    // 12 letters from column 65 end in column 73.
    return {
        {.column = 1, .style = Cpi17, .field = QStringLiteral("codprod"), .room = 19},
        {.column = 15, .style = Cpi17, .field = QStringLiteral("descricao"), .room = 41},
        {.column = 45, .style = Cpi17, .field = QStringLiteral("estoque"), .mask = kMask, .room = 27},
        {.column = 65, .style = Cpi17, .field = QStringLiteral("custocont"), .mask = kMask, .room = 12},
        {.column = 85, .style = Cpi17,
         .value = [value](const PrintContext &c) {
             const QString text = value(c);
             return QVariant(text.size() <= kValueLetters ? text : QString());
         },
         .room = kValueLetters},
        {.column = 96, .align = Align::Right, .style = Cpi17,
         .value = [value](const PrintContext &c) {
             const QString text = value(c);
             return QVariant(text.size() > kValueLetters ? text : QString());
         },
         .room = 30},
    };
}

} // namespace

TfrmRelInventarioFiscal::TfrmRelInventarioFiscal(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmRelInventarioFiscal"));
    setWindowTitle(QStringLiteral("Relação de Inventário"));
    qryLista = dataset(QStringLiteral("qryLista"));
    qryLista->setShownRows(QStringLiteral("estoque"), QStringLiteral("codinventario"));

    btnPesquisar = HeaderButton("btnPesquisar", QStringLiteral("Pesquisar"), 7);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Imprimir"), 5);
    btnRecalcular = HeaderButton("btnRecalcular", QStringLiteral("Recalcular Inventário"), 2);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    dt = new platform::DateEdit(this);
    dt->setObjectName(QStringLiteral("dt"));
    CheckBox1 = new QCheckBox(QStringLiteral("Atual"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    RadioGroup1 = new platform::RadioGroup(
        "RadioGroup1", QStringLiteral("Filtros:"),
        {QStringLiteral("Com Estoque Positivo"), QStringLiteral("Com Estoque Negativo"),
         QStringLiteral("Com Estoque Zerado"), QStringLiteral("Todos")},
        4, this);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 340),
                                   gridColumn(QStringLiteral("estoque"), QStringLiteral("Estoque"), 90),
                                   gridColumn(QStringLiteral("custocont"), QStringLiteral("Custo Contábil"), 110, kMask),
                                   gridColumn(QStringLiteral("valor"), QStringLiteral("Valor Estoque"), 120, kMask)});
    auto *menu = new QMenu(DBGrid1);
    EditarProduto1 = menu->addAction(QStringLiteral("Editar Produto"));
    EditarProduto1->setObjectName(QStringLiteral("EditarProduto1"));
    ExcluirItem1 = menu->addAction(QStringLiteral("Excluir Item"));
    ExcluirItem1->setObjectName(QStringLiteral("ExcluirItem1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt gives this position in the coordinates of a scroll area's viewport, not of the grid
    // itself, so the viewport does the mapping; using the grid would put the menu off by the
    // height of the header.
    connect(DBGrid1, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    lblQtdeItens = label("lblQtdeItens", QStringLiteral("0"));
    lblValor = label("lblValor", QStringLiteral("0,000"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();

    pnlEditar = new QFrame(this);
    pnlEditar->setObjectName(QStringLiteral("pnlEditar"));
    pnlEditar->setFrameShape(QFrame::StyledPanel);
    lblProduto = new QLabel(pnlEditar);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    edtCusto = new QLineEdit(pnlEditar);
    edtCusto->setObjectName(QStringLiteral("edtCusto"));
    edtEstoque = new QLineEdit(pnlEditar);
    edtEstoque->setObjectName(QStringLiteral("edtEstoque"));
    // A cost typed to four places, a stock to the thousandth; neither with a sign.
    decimalField(edtCusto, platform::TypedNumber::amount(4));
    decimalField(edtEstoque, platform::TypedNumber::quantity());
    Button1 = new QPushButton(QStringLiteral("Fechar"), pnlEditar);
    Button1->setObjectName(QStringLiteral("Button1"));
    using namespace layout;
    VBox{Form{{u"Editar Produto", lblProduto}, {u"Custo:", edtCusto}, {u"Estoque:", edtEstoque}},
         HBox{Stretch{}, Button1}}
        .attachTo(pnlEditar);
    pnlEditar->hide();

    setClientSize(940, 560);
    LayOutHeaderButtons({btnPesquisar, btnImprimir, btnRecalcular, btnSair});
    VBox{HBox{u"Data do Inventário:", dt, CheckBox1, RadioGroup1, Stretch{}}, DBGrid1, pnlEditar,
         HBox{u"Quantidade de Itens:", lblQtdeItens, Stretch{}, u"Valor Inventário:", lblValor}, ProgressBar1}
        .attachTo(Panel2);

    onClick(btnPesquisar, &TfrmRelInventarioFiscal::btnPesquisarClick);
    onClick(btnImprimir, &TfrmRelInventarioFiscal::btnImprimirClick);
    onClick(btnRecalcular, &TfrmRelInventarioFiscal::btnRecalcularClick);
    onClick(btnSair, [this] { close(); });
    onClick(Button1, &TfrmRelInventarioFiscal::Button1Click);
    // Uses clicked, which Qt emits for the user's action and not for setChecked, so setting the
    // box from code would not start a search.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { platform::guarded([this] { CheckBox1Click(); }); });
    connect(RadioGroup1, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { btnPesquisarClick(); }); });
    connect(EditarProduto1, &QAction::triggered, this,
            [this] { platform::guarded([this] { EditarProduto1Click(); }); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirItem1Click(); }); });

    // The day and the filter are set before the first search, which reads both.
    dt->setDate(platform::ServerClock::today());
    RadioGroup1->setItemIndex(0);
    btnPesquisarClick();
}

// Gives the day printed in the headings: the server's today in the current view, where the date
// field is disabled, otherwise the date as typed.
QString TfrmRelInventarioFiscal::dayText() const
{
    return CheckBox1->isChecked() ? platform::ServerClock::today().toString(QStringLiteral("dd/MM/yyyy")) : dt->typed();
}

// Runs the list for the chosen view and filter, then walks it once for the count and the total.
// Other handlers call it after a write so that grid and totals follow the database; it leaves the
// cursor on the first row, so a caller that wants another row has to locate it afterwards.
void TfrmRelInventarioFiscal::btnPesquisarClick()
{
    const bool current = CheckBox1->isChecked();
    // The radio items stand in the order of the Filter values, so the index converts directly: 0
    // is positive stock, 3 is no filter. With nothing selected the index is below 0 and is raised
    // to 0. Reordering either list breaks the match.
    const auto filter = static_cast<inventorybook::Filter>(std::max(RadioGroup1->itemIndex(), 0));
    qryLista->Close();
    qryLista->setSql(inventorybook::listSql(current, filter));
    if (!current) {
        // Only the dated SQL names :dia. The day is remembered because the clerk may change the
        // date field after the search, while editing and deleting must refer to the day the rows
        // on screen came from.
        m_listedDay = dt->date();
        qryLista->bind(QStringLiteral("dia"), m_listedDay);
    }
    qryLista->Open();
    // Cleared first, because the loop adds to them and they still hold the last search's figures.
    m_rows = 0;
    m_total = 0;
    for (qryLista->First(); !qryLista->Eof(); qryLista->Next()) {
        ++m_rows;
        m_total += qryLista->FieldByName(QStringLiteral("valor")).AsFloat();
    }
    qryLista->First();
    lblQtdeItens->setText(QString::number(m_rows));
    lblValor->setText(platform::FormatFloat(kMask, m_total));
}

void TfrmRelInventarioFiscal::CheckBox1Click()
{
    dt->setEnabled(!CheckBox1->isChecked());
    btnPesquisarClick();
}

// Asks twice, recalculates the day in the date field and lists again. The work is done in one call
// that reports no progress.
void TfrmRelInventarioFiscal::btnRecalcularClick()
{
    if (!platform::Ask(this, QStringLiteral("Deseja recalcular todos os estoques?"), platform::titles::Atencao))
        return;
    if (platform::Ask(this,
                      QStringLiteral("É aconselhável se fazer um BACKUP antes de prosseguir. Deseja fazer um BACKUP "
                                     "antes? "),
                      platform::titles::Atencao)) {
        // Choosing the backup ends this press; the clerk has to start the recalculation again once
        // the backup window is closed.
        platform::OpenWindowModal(windows::TfrmBackup, this);
        return;
    }
    const QDate day = dt->date();
    // A range of 0 to 0 makes Qt show a busy bar, as there is no step count to display.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->show();
    try {
        inventorybook::recalculate(day);
    } catch (...) {
        // The bar is hidden on failure too, and the exception goes on to whoever called.
        ProgressBar1->hide();
        throw;
    }
    platform::Inform(this, QStringLiteral("Estoque recalculado com sucesso!!!"), platform::titles::Atencao);
    ProgressBar1->hide();
    btnPesquisarClick();
}

void TfrmRelInventarioFiscal::EditarProduto1Click()
{
    // In the current view codinventario holds the product's code instead of a snapshot key, so
    // editing from there could reach an unrelated snapshot row.
    if (CheckBox1->isChecked() || !qryLista->Active() || qryLista->IsEmpty())
        return;
    m_editing = qryLista->FieldByName(QStringLiteral("codinventario")).AsInteger();
    lblProduto->setText(QStringLiteral("%1 - %2 - %3")
                            .arg(qryLista->FieldByName(QStringLiteral("codprod")).AsString(), dt->typed(),
                                 qryLista->FieldByName(QStringLiteral("descricao")).AsString()));
    // The average cost is kept at full precision: shown with every decimal
    // it has, and written back only when the clerk changes it.
    edtCusto->setText(platform::FormatFloat(QStringLiteral("0.00##########"),
                                            qryLista->FieldByName(QStringLiteral("custocont")).AsFloat()));
    edtEstoque->setText(platform::FormatFloat(QStringLiteral("0.###"),
                                              qryLista->FieldByName(QStringLiteral("estoque")).AsFloat()));
    // The texts are kept as shown, so Button1Click can tell an untouched field by comparing text
    // and need not compare rounded numbers.
    m_shownCost = edtCusto->text();
    m_shownStock = edtEstoque->text();
    // The figures are taken from the dataset, not from the edits: the stock's text has three
    // decimals at most, and comparing the row with a rounded stock could report a change nobody
    // made.
    m_shownRow = {qryLista->FieldByName(QStringLiteral("descricao")).AsString().trimmed(),
                  qryLista->FieldByName(QStringLiteral("custocont")).AsFloat(),
                  qryLista->FieldByName(QStringLiteral("estoque")).AsFloat(), m_listedDay};
    pnlEditar->show();
    edtCusto->setFocus();
}

void TfrmRelInventarioFiscal::Button1Click()
{
    // Only what the clerk changed is written: a figure left as shown keeps
    // what the row holds.
    const auto typed = [this](QLineEdit *edit, const QString &shown) -> std::optional<std::optional<double>> {
        // Two optionals are nested: an empty outer one means the text was refused, an empty inner
        // one means the figure is unchanged. The comparison comes before the check, so a stock
        // shown as -2, which the field does not take as typed input, can be left alone while the
        // cost is corrected.
        if (edit->text().trimmed() == shown.trimmed())
            return std::optional<double>();
        if (const QString refused = typedFigureError(edit); !refused.isEmpty()) {
            platform::Warn(this, refused, platform::titles::Atencao);
            edit->setFocus();
            return std::nullopt;
        }
        return std::optional<double>(typedFigure(edit));
    };
    // Both fields are examined before anything is written, so a refused stock also holds back a
    // good cost. The panel stays open with the cursor in the refused field.
    const auto cost = typed(edtCusto, m_shownCost);
    if (!cost)
        return;
    const auto stock = typed(edtEstoque, m_shownStock);
    if (!stock)
        return;
    try {
        // With both figures unchanged the inner optionals are empty, and correct returns without
        // touching the database.
        inventorybook::correct(m_editing, m_shownRow, *cost, *stock);
    } catch (const platform::sql::RowChanged &changed) {
        // The clerk decides again over the row as it now stands.
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        btnPesquisarClick();
        // If the row is still listed, the panel is filled again from it, replacing what was typed
        // and remembering the new figures for the next attempt. If it is gone, or no longer passes
        // the filter, the panel closes.
        if (qryLista->Locate(QStringLiteral("codinventario"), m_editing))
            EditarProduto1Click();
        else
            pnlEditar->hide();
        return;
    }
    pnlEditar->hide();
    btnPesquisarClick();
    // May find nothing: under the positive filter, a stock corrected to 0 leaves the list, and the
    // cursor then does not reach the corrected row.
    qryLista->Locate(QStringLiteral("codinventario"), m_editing);
}

void TfrmRelInventarioFiscal::ExcluirItem1Click()
{
    // The same guard as for editing: without a snapshot row under the cursor there is no key that
    // remove could use.
    if (CheckBox1->isChecked() || !qryLista->Active() || qryLista->IsEmpty())
        return;
    if (!platform::Ask(this, QStringLiteral("Deseja excluir este item?"), platform::titles::Atencao))
        return;
    const qint64 codigo = qryLista->FieldByName(QStringLiteral("codinventario")).AsInteger();
    // Key and figures are read before the call, because a refusal leads to a new search that moves
    // the cursor. The figures let remove refuse a row that changed after it was listed.
    const inventorybook::Shown shown{qryLista->FieldByName(QStringLiteral("descricao")).AsString().trimmed(),
                                     qryLista->FieldByName(QStringLiteral("custocont")).AsFloat(),
                                     qryLista->FieldByName(QStringLiteral("estoque")).AsFloat(), m_listedDay};
    try {
        inventorybook::remove(codigo, shown);
    } catch (const platform::sql::RowChanged &changed) {
        // The clerk decides again over the row as it now stands.
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        btnPesquisarClick();
        // Returns to the refused row, now with its present figures, so that the clerk can compare
        // and try again. A row already gone does not come this way: remove returns normally and
        // the list is just refreshed.
        qryLista->Locate(QStringLiteral("codinventario"), codigo);
        return;
    }
    btnPesquisarClick();
}

void TfrmRelInventarioFiscal::btnImprimirClick()
{
    // Searches again so that the paper follows the date, view and filter now on screen, and so
    // that m_rows and m_total, which printMatrix uses, belong to the rows printed.
    btnPesquisarClick();
    if (qryLista->IsEmpty()) {
        platform::Warn(this, QStringLiteral("Não há registros a serem relacionados."), platform::titles::Atencao);
        return;
    }
    if (platform::Ask(this, QStringLiteral("Deseja imprimir em formato matricial?"), platform::titles::Atencao)) {
        platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Relação de Inventário")));
        printMatrix(job);
        job.close(this);
        return;
    }
    platform::GraphicReport rv;
    rv.title = QStringLiteral("Inventário Contábil");
    rv.headerLeft = {platform::ReportText(QStringLiteral("'Data: '+Param.dt")),
                     platform::ReportText(QStringLiteral("'Emitente: '+Param.usuario"))};
    rv.headerRight = {platform::ReportText(QStringLiteral("'Página: '+Report.CurrentPage+' de '+Report.TotalPages")),
                      platform::ReportText(QStringLiteral("'Emitido em: '+Report.DateShort+' às '+Report.TimeShort"))};
    rv.columns = {{QStringLiteral("Código"), QStringLiteral("codprod"), {}, Qt::AlignLeft, 8},
                  {QStringLiteral("Descrição"), QStringLiteral("descricao"), {}, Qt::AlignLeft, 36},
                  {QStringLiteral("Estoque"), QStringLiteral("estoque"), QStringLiteral("0.###"), Qt::AlignRight, 10},
                  {QStringLiteral("Custo Contábil"), QStringLiteral("custocont"), kMask, Qt::AlignRight, 14},
                  // The book's total under it reaches tens of billions with
                  // its thousandths: its column holds them whole.
                  {QStringLiteral("Valor Estoque"), QStringLiteral("valor"), kMask, Qt::AlignRight, 18}};
    rv.totals = {{QStringLiteral("Quantidade de Produtos:"), platform::ReportTotal::Kind::Count, {}, QStringLiteral("0")},
                 {QStringLiteral("Total dos Produtos:"), platform::ReportTotal::Kind::Sum, QStringLiteral("valor"), kMask}};
    // The names have to match Param.dt and Param.usuario in the header expressions above.
    rv.setParam(QStringLiteral("dt"), dayText());
    rv.setParam(QStringLiteral("usuario"), CurrentLogin);
    platform::QueryRows rows(*qryLista);
    // The report holds a pointer to rows, so rows has to stay alive until preview returns.
    rv.rows = &rows;
    rv.preview(this);
}

// Prints the book as text lines: heading, company and column titles on each page, one line a
// product, then the count and the total. The caller must have run the search just before and
// closes the job afterwards.
void TfrmRelInventarioFiscal::printMatrix(platform::PrintJob &job)
{
    // 96 columns wide, the same edge at which bookLine ends its wide values.
    const QString rule(96, u'-');
    const QString day = dayText();
    const auto company = platform::sql::rows(kCompany);
    QStringList lines;
    if (!company->IsEmpty()) {
        auto field = [&company](const char *name) { return company->FieldByName(QString::fromLatin1(name)).AsString(); };
        lines = {field("razaosocial"), field("fantasia"), field("cnpj"), field("ie"),
                 field("endereco") + QStringLiteral(", ") + field("numero"),
                 field("cidade") + QStringLiteral(" - ") + field("uf")};
    }
    // Installed before job.open, so that the first page gets the heading as well.
    job.onNewPage([&](int) {
        job.centred(1, 48, QStringLiteral("Relação de Inventário"), Expanded + Bold);
        job.centred(2, 48, QStringLiteral("Dt. Inventário: ") + day, Cpi12 + Bold);
        job.right(2, 100, QStringLiteral("   Página: %1 de &page&").arg(job.page()), Cpi12);
        // The company's lines have the width of the page to themselves.
        for (int i = 0; i < lines.size(); ++i)
            job.field(4 + i, 48, 94, lines.at(i), Cpi12, platform::Align::Centre);
        job.text(11, 1, QStringLiteral("Código"), Cpi17);
        job.text(11, 15, QStringLiteral("Descrição"), Cpi17);
        job.text(11, 45, QStringLiteral("Estoque"), Cpi17);
        job.text(11, 65, QStringLiteral("Vl. Unit."), Cpi17);
        job.text(11, 85, QStringLiteral("Total"), Cpi17);
        job.text(12, 1, rule);
    });
    job.setBody(13, 63);
    job.open();
    job.setLine(13);
    for (qryLista->First(); !qryLista->Eof(); qryLista->Next()) {
        const platform::QueryRows rows(*qryLista);
        platform::printCells(job, bookLine(), platform::PrintContext(rows, rows.current()), job.line());
        job.advance();
    }
    // Puts the grid's cursor back on the first row, since printing walked the same dataset to its
    // end.
    qryLista->First();
    job.nextLine();
    job.text(job.line(), 1, rule);
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Qtde. Itens........:"), Cpi12 + Bold);
    // The mask asks for at least two digits, so 7 items print as 07.
    job.text(job.line(), 30, platform::FormatFloat(QStringLiteral("00"), m_rows), Cpi12 + Bold);
    job.nextLine();
    job.text(job.line(), 1, QStringLiteral("Total do Inventário:"), Cpi12 + Bold);
    job.figure(job.line(), 30, 67, kMask, m_total, Cpi12 + Bold);
}

TARVELO_REGISTER_WINDOW(TfrmRelInventarioFiscal)
