/*
 * Runs a production sheet from its opening to its save or cancellation, writing through the
 * production rules and rereading the lines after each change. Three values tie the handlers
 * together: the sheet's number, the product found for the typed code, and whether the sheet is
 * open. Leaving the code box looks the product up and enables the insert button, and an insertion
 * needs both that product and an open sheet. Lines go to the database as they are inserted, so the
 * save passes only the sheet's number, the model, the stock setting and the outside code. The
 * number is kept after the sheet closes, so its lines and its material window can still be
 * reached.
 */
#include "stock/production/sheetwindow.h"

#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/handoffs.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "stock/production/productionwindows.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// coditem has no grid column; it is selected as the key by which ExcluirItem1Click names the row
// to delete.
constexpr auto kLines = R"(
select producaoitens.coditem, producaoitens.codprod, cadprod.descricao, producaoitens.qt
from producaoitens
join cadprod on cadprod.codprod = producaoitens.codprod
where producaoitens.codproducao = :codproducao
order by producaoitens.coditem)";

// A sum over no rows is null in SQL; ifnull makes the total of an empty sheet 0.
constexpr auto kTotals = R"(
select count(*) itens, ifnull(sum(producaoitens.qt), 0) total
from producaoitens
where producaoitens.codproducao = :codproducao)";

constexpr auto kFinishedProduct = R"(
select codprod, descricao
from cadprod
where codprod = :codprod
  and materiaprima = 'N')";

constexpr auto kTypedBefore = R"(
select count(*)
from producaoitens
where codprod = :codprod
  and codproducao = :codproducao)";

constexpr auto kSheet = R"(
select codproducao, dtproducao, usuario
from producao
where codproducao = :codproducao)";

// Shared by the grid's quantity column and the total label, so both show three decimals.
const QString kQuantityMask = u",0.000"_s;

} // namespace

// The order of the calls matters: the layout and the handlers use the controls that createControls
// makes, and setOpen then disables the input boxes until Novo opens a sheet.
SheetWindow::SheetWindow(QWidget *owner, const Setup &setup) : TfrmModelo(owner), m_setup(setup)
{
    setObjectName(QString::fromLatin1(setup.objectName));
    setWindowTitle(setup.caption);
    setClientSize(720, 520);
    createControls();
    layOut();
    connectHandlers();
    setOpen(false);
}

void SheetWindow::createControls()
{
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kLines));
    qryItens->setShownRows(QStringLiteral("producaoitens"), QStringLiteral("coditem"));
    qryTotais = dataset(u"qryTotais"_s, QString::fromLatin1(kTotals));
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnAlterar = HeaderButton("btnAlterar", u"Alterar"_s, 1);
    btnExcluir = HeaderButton("btnExcluir", u"Excluir"_s, 4);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    SpeedButton3 = HeaderButton("SpeedButton3", u"Rel. de Produção"_s, 5);

    const auto shownLabel = [this](const char *name, int width) {
        QLabel *l = label(name);
        l->setMinimumWidth(width);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    };
    lblProducao = shownLabel("lblProducao", 90);
    lblDtProducao = shownLabel("lblDtProducao", 100);
    lblUsuario = shownLabel("lblUsuario", 160);
    lblDescricao = shownLabel("lblDescricao", 320);

    edtProducao = new QLineEdit(this);
    edtProducao->setObjectName(u"edtProducao"_s);
    edtProducao->setMaximumWidth(120);
    edtCodProd = new QLineEdit(u"0"_s, this);
    edtCodProd->setObjectName(u"edtCodProd"_s);
    edtCodProd->setMaximumWidth(120);
    setCharCase(edtCodProd, CharCase::Upper);
    edtQt = new QLineEdit(u"0"_s, this);
    edtQt->setObjectName(u"edtQt"_s);
    edtQt->setMaximumWidth(120);
    btnInserir = button("btnInserir", u"&Inserir"_s);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 80),
                                   gridColumn(u"descricao"_s, u"Descrição"_s, 400),
                                   gridColumn(u"qt"_s, u"Qtde"_s, 100, kQuantityMask)});
    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    ExcluirItem1 = PopupMenu1->addAction(u"Excluir Item"_s);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    lblQtItens = shownLabel("lblQtItens", 90);
    lblQtTotal = shownLabel("lblQtTotal", 120);
    for (QLabel *l : {lblQtItens, lblQtTotal})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SheetWindow::layOut()
{
    LayOutHeaderButtons({btnNovo, btnAlterar, btnExcluir, btnSalvar, btnCancelar, btnSair, SpeedButton3});
    // Editing and deleting a sheet are not offered: a saved sheet has moved the stock.
    btnAlterar->hide();
    btnExcluir->hide();
    using namespace layout;
    VBox{Form{{u"Produção....:", lblProducao, u"Dt. Produção:", lblDtProducao},
              {u"Usuário.......:", lblUsuario, u"Cód. Produção Externa:", edtProducao},
              {u"Cód. Produto:", HBox{edtCodProd, lblDescricao}},
              {u"Qtde:", HBox{edtQt, btnInserir, Stretch{}}}},
         DBGrid1,
         Form{{u"Quantidade de Itens:", lblQtItens, u"Quantidade de Total:", lblQtTotal}}}
        .attachTo(Panel2);
}

void SheetWindow::connectHandlers()
{
    onClick(btnNovo, &SheetWindow::btnNovoClick);
    onClick(btnSalvar, &SheetWindow::btnSalvarClick);
    onClick(btnCancelar, &SheetWindow::btnCancelarClick);
    onClick(btnSair, &SheetWindow::btnSairClick);
    onClick(SpeedButton3, &SheetWindow::SpeedButton3Click);
    onClick(btnInserir, &SheetWindow::btnInserirClick);
    connect(ExcluirItem1, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The menu needs an open sheet with at least one line. The point is mapped from the
        // viewport because a Qt scroll area reports context-menu positions in its viewport's
        // coordinates.
        if (m_open && qryItens->Active() && !qryItens->IsEmpty())
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    m_steps = new FieldSteps(this);
    m_steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    // Without the old steps both boxes keep what was typed when left: a quantity of 0 stays until
    // btnInserirClick refuses it, and a blank outside code stays blank until the save.
    if (m_setup.oldSteps) {
        m_steps->onExit(edtQt, [this] { edtQtExit(); });
        m_steps->onExit(edtProducao, [this] { edtProducaoExit(); });
    }
    decimalField(edtQt, platform::TypedNumber::quantity());
    platform::onKeyPress(edtProducao, [this](QChar &key) { DigitKeyFilter(key, edtProducao->text()); });
    platform::onKeyPress(edtCodProd, [this](QChar &key) { DigitKeyFilter(key, edtCodProd->text()); });
}

// Open: the boxes take input and only Salvar and Cancelar leave the sheet.
void SheetWindow::setOpen(bool open)
{
    m_open = open;
    btnNovo->setEnabled(!open);
    btnSair->setEnabled(!open);
    btnSalvar->setEnabled(open);
    btnCancelar->setEnabled(open);
    btnAlterar->setEnabled(false);
    btnExcluir->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(edtProducao), static_cast<QWidget *>(edtCodProd),
                       static_cast<QWidget *>(edtQt)})
        w->setEnabled(open);
    // Disabled even when the sheet opens, since no product has been looked up yet; edtCodProdExit
    // enables it once a finished product is found.
    btnInserir->setEnabled(false);
}

// Reads the grid and the totals for the same sheet number, so the two agree. It also runs after a
// cancellation, when m_sheet still holds the old number: the deleted lines are no longer found and
// the grid empties.
void SheetWindow::readLines()
{
    qryItens->Close();
    qryItens->bind(u"codproducao"_s, m_sheet).Open();
    qryTotais->Close();
    qryTotais->bind(u"codproducao"_s, m_sheet).Open();
    lblQtItens->setText(qryTotais->FieldByName(u"itens"_s).AsString());
    lblQtTotal->setText(platform::FormatFloat(kQuantityMask, qryTotais->FieldByName(u"total"_s).AsFloat()));
}

void SheetWindow::warn(const QString &text)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = platform::Icon::Warning});
}

void SheetWindow::btnNovoClick()
{
    // The sheet is created before the window changes, so an exception here leaves the boxes and
    // the previous sheet's number as they were.
    m_sheet = production::openSheet();
    setOpen(true);
    edtProducao->clear();
    edtCodProd->setText(u"0"_s);
    edtQt->setText(u"0"_s);
    lblDescricao->clear();
    m_product = 0;
    // The date and the user are read back from the new row rather than worked out here, so the
    // labels show what was stored.
    platform::Query header(nullptr);
    header.setSql(QString::fromLatin1(kSheet));
    header.bind(u"codproducao"_s, m_sheet).Open();
    lblProducao->setText(QString::number(m_sheet));
    lblDtProducao->setText(header.FieldByName(u"dtproducao"_s).AsDate().toString(u"dd/MM/yyyy"_s));
    lblUsuario->setText(header.FieldByName(u"usuario"_s).AsString());
    readLines();
    edtCodProd->setFocus();
}

// Only a finished product may be typed; anything else opens the search.
void SheetWindow::edtCodProdExit()
{
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    // Cleared before the lookup, so that a code that is not found leaves no earlier product behind
    // for btnInserirClick to use.
    m_product = 0;
    const std::optional<int> code = platform::TryStrToInt(edtCodProd->text());
    if (code) {
        platform::Query product(nullptr);
        product.setSql(QString::fromLatin1(kFinishedProduct));
        product.bind(u"codprod"_s, *code).Open();
        if (!product.IsEmpty()) {
            m_product = *code;
            lblDescricao->setText(product.FieldByName(u"descricao"_s).AsString());
            btnInserir->setEnabled(true);
            return;
        }
    }
    btnInserir->setEnabled(false);
    lblDescricao->clear();
    // The search is handed this same method to run again, so a code coming from it must pass the
    // finished-product check just like a typed one.
    openSearch(m_setup.search, edtCodProd, [this] { edtCodProdExit(); });
}

// Only a blank box or exactly "0" becomes 1. Other spellings of zero are kept here and refused by
// btnInserirClick.
void SheetWindow::edtQtExit()
{
    const QString typed = edtQt->text().trimmed();
    if (typed.isEmpty() || typed == u"0")
        edtQt->setText(u"1"_s);
}

// Blank becomes 0, the same value btnSalvarClick sends for a blank box under the old steps, so the
// stored code does not depend on whether the user ever entered this box.
void SheetWindow::edtProducaoExit()
{
    if (edtProducao->text().trimmed().isEmpty())
        edtProducao->setText(u"0"_s);
}

void SheetWindow::btnInserirClick()
{
    // The box must still hold the code that was looked up: if product 12 was found and the box now
    // reads 15, the lookup runs again and nothing is inserted by this click. Zero is tested apart
    // because the box starts at "0", which would otherwise match an m_product of 0.
    if (!m_open || m_product == 0 || platform::TryStrToInt(edtCodProd->text()) != m_product) {
        edtCodProdExit();
        return;
    }
    const double qt = typedFigure(edtQt);
    // Checked before the question about repeats, so the user is not asked about a line that would
    // be refused anyway.
    if (qt <= 0) {
        warn(u"A quantidade produzida deve ser maior que zero."_s);
        edtQt->setFocus();
        return;
    }
    platform::Query typed(nullptr);
    typed.setSql(QString::fromLatin1(kTypedBefore));
    typed.bind(u"codprod"_s, m_product).bind(u"codproducao"_s, m_sheet).Open();
    // A repeated product is a question, not an error. The count covers this sheet only, and a yes
    // goes on to the insertion.
    if (typed.fieldAt(0).AsInteger() > 0
        && !platform::Ask(this, u"Este item já foi inserido. Deseja inserí-lo novamente?"_s, platform::titles::Atencao))
        return;
    production::addSheetLine(m_sheet, m_product, qt);
    readLines();
    // The code and the quantity stay in their boxes; leaving the code box looks the product up
    // afresh.
    edtCodProd->setFocus();
}

void SheetWindow::ExcluirItem1Click()
{
    // The new sheet keeps its lines until the sheet is cancelled.
    if (!m_setup.oldSteps || !m_open || !qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!platform::Ask(this, u"Deseja excluir este item?"_s, platform::titles::Atencao))
        return;
    // Only the line as the grid shows it: one changed or deleted at another
    // workstation meanwhile is told what changed, kept, and shown as it now is.
    try {
        // The row is identified by coditem and carries the quantity the grid shows, labelled with
        // the product's description. That shown quantity is what lets a change made elsewhere be
        // noticed.
        production::removeSheetLine(
            platform::sql::RowAsRead::of(*qryItens, u"producaoitens"_s, u"coditem"_s)
                .figure(u"qt"_s, u"A quantidade de %1"_s.arg(
                                     qryItens->FieldByName(u"descricao"_s).AsString().trimmed())));
    } catch (const platform::sql::RowChanged &changed) {
        // Read again before the warning, so the grid behind the message already shows the current
        // lines.
        readLines();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    readLines();
}

void SheetWindow::btnCancelarClick()
{
    if (!platform::Ask(this, u"Deseja cancelar esta produção?"_s, platform::titles::Atencao))
        return;
    production::cancelSheet(m_sheet);
    setOpen(false);
    readLines();
}

void SheetWindow::btnSalvarClick()
{
    if (!platform::Ask(this, u"Deseja salvar esta produção?"_s, platform::titles::Atencao))
        return;
    // Three values can reach the save: the typed number, 0 for a blank box under the old steps, or
    // an invalid QVariant for a blank box without them.
    QVariant external;
    const QString typed = edtProducao->text().trimmed();
    if (!typed.isEmpty()) {
        const std::optional<int> code = platform::TryStrToInt(typed);
        if (!code) {
            warn(u"O código de produção externa \"%1\" não é um número válido."_s.arg(typed));
            edtProducao->setFocus();
            // Returns before anything is saved and with the sheet still open, so the code can be
            // corrected and Salvar pressed again.
            return;
        }
        external = *code;
    } else if (m_setup.oldSteps) {
        external = 0;
    }
    // The model is fixed by the window's setup, while the stock setting is read at this moment, so
    // a change made to it while the sheet was open applies.
    const production::SheetResult result =
        production::saveSheet(m_sheet, m_setup.model, production::movesPhysicalStock(), external);
    if (result.outcome == production::SaveOutcome::WithoutProduct) {
        warn(u"Não posso salvar esta produção: a matéria-prima %1 não tem o produto de referência cadastrado "
             "(Cód. Prod. Referência). Corrija o cadastro da matéria-prima e salve novamente."_s
                 .arg(result.withoutProduct.join(u", "_s)));
        // The sheet stays open with its lines, so it can be saved again once the named raw
        // materials have their product.
        return;
    }
    // After the warning this case shares the closing below with a successful save: the sheet is no
    // longer open in the database, so the window must stop taking input for it.
    if (result.outcome == production::SaveOutcome::NotOpen)
        warn(u"Esta produção já foi salva ou cancelada em outra estação; nada foi gravado."_s);
    setOpen(false);
    readLines();
}

void SheetWindow::SpeedButton3Click()
{
    // The number is 0 until the first Novo. It survives a save, so the material window can be
    // opened for a saved sheet as well as for an open one, provided the grid has lines.
    if (m_sheet == 0 || !qryItens->Active() || qryItens->IsEmpty()) {
        warn(u"Não existem itens digitados."_s);
        return;
    }
    platform::OpenWindowWith(m_setup.materials, this, ProductionSheetInHand{m_sheet});
}

void SheetWindow::btnSairClick()
{
    close();
}
