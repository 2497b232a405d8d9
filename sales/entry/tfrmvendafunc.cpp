/*
 * Runs the counter screen for sales to employees, one open order at a time. Opening an order
 * stores its number in m_numped, and that number drives each later step until the order is closed
 * or cancelled and it returns to 0. While an order is open, the employee and product codes typed
 * are looked up into their own datasets as each field is left, and the price step works out the
 * discount and enables the add button. Adding a line checks all of this again before it hands the
 * values to employeesale, which does the writing. Refusals that come back from there are turned
 * into messages, and the order stays open when it can still be finished.
 */
#include "sales/entry/tfrmvendafunc.h"

#include "core/finance/moneyplaces.h"

#include "app/fieldkit.h"
#include "app/formlayout.h"
#include "app/namedcolumns.h"
#include "app/windownames.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"
#include "sales/entry/countersalerules.h"
#include "sales/entry/employeesale.h"
#include "app/fieldsteps.h"
#include "sales/salesqueries.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

using platform::Button;
using platform::Icon;
using platform::Money;

namespace {

constexpr auto kEmployee = "select codfunc, nome from cadfunc where codfunc = :codfunc";
// The product's punit is the list price: it is shown on screen, proposed as the negotiated price
// and used as the base of the discount. In the order lines below, punit is the selling price, and
// the list price is in ptabela.
constexpr auto kProduct = "select codprod, descricao, punit, qtestoque from cadprod where codprod = :codprod";
// The left join keeps a line in the grid even when its product is no longer in cadprod; such a
// line only lacks its description.
constexpr auto kLines = R"(
select pedidoitens.numped, pedidoitens.codprod, cadprod.descricao, pedidoitens.qt,
       pedidoitens.ptabela, pedidoitens.punit, pedidoitens.vldesc, pedidoitens.vlliq
from pedidoitens
left join cadprod on cadprod.codprod = pedidoitens.codprod
where pedidoitens.numped = :numped
order by pedidoitens.coditem)";

const QString kMoney = QStringLiteral("##,##0.00");
const QString kUnknownEmployee =
    QStringLiteral("Código inexistente, por favor, verifique o código correto e tente novamente");
const QString kUnknownProduct =
    QStringLiteral("Esse código não existe, por favor, verifique se o digitou corretamente.");
const QString kBadQuantity = QStringLiteral("Por favor, digite um valor válido para a quantidade desejada");

// Turns a typed code into a value that can be bound and compared. " 12 " gives 12, while an empty
// text, "12a" or "1,5" gives -1, so callers get a number in every case and need no separate error
// path for bad typing.
QVariant codeOf(const QLineEdit *edit)
{
    bool number = false;
    const qint64 code = edit->text().trimmed().toLongLong(&number);
    return number ? QVariant(code) : QVariant(-1);
}

// For the total labels only; this text with its currency prefix is not read back as a number.
QString reais(Money value)
{
    return QStringLiteral("R$ ") + platform::FormatFloat(kMoney, value);
}

} // namespace

// The order of the calls matters: createControls makes the widgets that the layout, the handlers
// and setState then use through plain pointers, which are null before it has run. The clock starts
// last, once its handler is connected.
TfrmVendaFunc::TfrmVendaFunc(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmVendaFunc"));
    setWindowTitle(QStringLiteral("Venda Para Funcionários"));
    createControls();
    layOut();
    connectHandlers();
    setState(State::Idle);
    Timer1->start();
}

void TfrmVendaFunc::createControls()
{
    // The datasets only receive their SQL here. Each stays closed until salesql::reopen binds an
    // employee code, a product code or an order number, which is why the rest of the class tests
    // Active() before it reads a field.
    qryFuncionario = dataset(QStringLiteral("qryFuncionario"), QString::fromLatin1(kEmployee));
    qryFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryProcuraItens = dataset(QStringLiteral("qryProcuraItens"), QString::fromLatin1(kProduct));
    qryProcuraItens->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryItensPedido = dataset(QStringLiteral("qryItensPedido"), QString::fromLatin1(kLines));
    qryItensPedido->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"));

    btnNovo = HeaderButton("btnNovo", QStringLiteral("Novo"), 0);
    btnCancelar = HeaderButton("btnCancelar", QStringLiteral("Cancelar"), 3);
    btnFinalizar = HeaderButton("btnFinalizar", QStringLiteral("Finalizar"), 2);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    lblHora = label("lblHora");
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second, since lblHora shows seconds.
    Timer1->setInterval(1000);

    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // Read-only values get a sunken frame and a minimum width, so an empty label still takes its
    // place beside the typed fields.
    const auto shown = [this](const char *name, int width) {
        QLabel *l = label(name);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    edtCodfunc = edit("edtCodfunc");
    btnFunc = button("btnFunc", QStringLiteral("..."));
    btnFunc->setToolTip(QStringLiteral("Procura Funcionário"));
    lblNome = shown("lblNome", 280);
    edtCodigo = edit("edtCodigo");
    btnProd = button("btnProd", QStringLiteral("..."));
    btnProd->setToolTip(QStringLiteral("Pesquisa de Produtos"));
    edtQt = edit("edtQt");
    edtPr = edit("edtPr");
    // This field is given no decimalField rule, unlike the quantity and the price. typed() depends
    // on that to tell the calculated discount from a typed figure, so adding a rule here would
    // change how the discount is read.
    edtPerDesc = edit("edtPerDesc");
    // A quantity and a price to four places, as the line keeps them; no sign.
    decimalField(edtQt, platform::TypedNumber::quantity(4));
    decimalField(edtPr, platform::TypedNumber::amount(4));
    lblItem = shown("lblItem", 280);
    lblPrecoUnitario = shown("lblPrecoUnitario", 100);
    lblEstoque = shown("lblEstoque", 100);
    lblPedido = shown("lblPedido", 100);
    btnIncluir = button("btnIncluir", QStringLiteral("Incluir Produto"));
    for (QLineEdit *e : {edtCodfunc, edtCodigo, edtQt, edtPr, edtPerDesc})
        e->setMaximumWidth(120);
    for (QPushButton *b : {btnFunc, btnProd})
        b->setMaximumWidth(b->sizeHint().width());

    // The quantity column gets no money format: edtQt accepts four decimals, and two places would
    // hide part of a quantity such as 0.125.
    qryItensPedido->setDisplayFormat(QStringLiteral("ptabela"), kMoney);
    qryItensPedido->setDisplayFormat(QStringLiteral("punit"), kMoney);
    qryItensPedido->setDisplayFormat(QStringLiteral("vldesc"), kMoney);
    qryItensPedido->setDisplayFormat(QStringLiteral("vlliq"), kMoney);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryItensPedido,
                        {gridColumn(QStringLiteral("numped"), QStringLiteral("Pedido"), 70),
                         gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                         gridColumn(QStringLiteral("descricao"), QStringLiteral("Item:"), 260),
                         gridColumn(QStringLiteral("qt"), QStringLiteral("Qtde:"), 60),
                         gridColumn(QStringLiteral("ptabela"), QStringLiteral("Pr. Tabela:"), 90, kMoney),
                         gridColumn(QStringLiteral("punit"), QStringLiteral("Pr. Venda:"), 90, kMoney),
                         gridColumn(QStringLiteral("vldesc"), QStringLiteral("(%)Desc."), 70, kMoney),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Total"), 90, kMoney)});
    lblVlDesconto = shown("lblVlDesconto", 120);
    lblTotalSemDesconto = shown("lblTotalSemDesconto", 120);
    lblTotalComDesconto = shown("lblTotalComDesconto", 120);
}

void TfrmVendaFunc::layOut()
{
    setClientSize(860, 600);
    LayOutHeaderButtons({btnNovo, btnCancelar, btnFinalizar, btnSair});
    using namespace layout;
    // Boxes, tabs and forms are nested here in the order they appear on screen, and the finished
    // tree is attached to Panel2. A control left out of the tree still exists as a child of the
    // window but gets no place in this layout.
    VBox{HBox{Stretch{}, lblHora},
         Tabs{"PageControl1",
              {{QStringLiteral("Funcionário"),
                VBox{Form{{u"Digite o código do funcionário desejado:", HBox{edtCodfunc, btnFunc, lblNome}}},
                     Group{QStringLiteral("Identificação do Produto ou Serviço"),
                           Form{{u"Código:", HBox{edtCodigo, btnProd}, u"Item:", lblItem},
                                {u"Qtde:", edtQt, u"Preço Unitário:", lblPrecoUnitario},
                                {u"Preço negociado:", edtPr, u"Estoque:", lblEstoque},
                                {u"(%)Desc.:", edtPerDesc, u"Pedido:", lblPedido},
                                {HBox{Stretch{}, btnIncluir}}}},
                     DBGrid1,
                     HBox{Stretch{}, Form{{u"Vl. Desconto:", lblVlDesconto},
                                          {u"Total s/ Desconto:", lblTotalSemDesconto},
                                          {u"Total c/ Desconto:", lblTotalComDesconto}}}}}}}}
        .attachTo(Panel2);
}

void TfrmVendaFunc::connectHandlers()
{
    onClick(btnNovo, &TfrmVendaFunc::btnNovoClick);
    onClick(btnCancelar, &TfrmVendaFunc::btnCancelarClick);
    onClick(btnFinalizar, &TfrmVendaFunc::btnFinalizarClick);
    onClick(btnSair, &TfrmVendaFunc::btnSairClick);
    onClick(btnFunc, &TfrmVendaFunc::btnFuncClick);
    onClick(btnProd, &TfrmVendaFunc::btnProdClick);
    onClick(btnIncluir, &TfrmVendaFunc::btnIncluirClick);
    // What the sale's own statements write, as the clerk knows it: a code
    // the schema finds in no register (an employee or a product deleted at
    // another desk meanwhile) is told under its field; the cash box and the
    // parameters' account and species come from no field.
    // (the employee's field is captioned by a sentence that asks for it, and
    // is closed to typing once the order has a line)
    for (const QString &column : {QStringLiteral("vale.codfunc"), QStringLiteral("contaspagar.codfunc"),
                                  QStringLiteral("pedidoitens.codfuncdeb"), QStringLiteral("pedido.codfuncdeb")})
        namedcolumns::nameColumn(this, column, QStringLiteral("Funcionário"), false);
    // Tied to the field itself rather than to a caption, because the product code stays open to
    // typing for as long as the order does.
    namedcolumns::nameColumn(this, QStringLiteral("pedidoitens.codprod"), edtCodigo);
    namedcolumns::nameColumn(this, QStringLiteral("contaspagar.codbanco"), QStringLiteral("Caixa da empresa"), false);
    for (const QString &column : {QStringLiteral("vale.codconta"), QStringLiteral("contaspagar.codconta")})
        namedcolumns::nameColumn(this, column, QStringLiteral("Conta gerencial dos vales, nos parâmetros"), false);
    namedcolumns::nameColumn(this, QStringLiteral("contaspagar.moeda"),
                             finance::kCashSpeciesField + QStringLiteral(", nos parâmetros"), false);
    // The discount field is left out of both the painting and the exit steps, since it is never
    // enabled for typing.
    m_steps = new FieldSteps(this);
    for (QLineEdit *e : {edtCodfunc, edtCodigo, edtQt, edtPr})
        m_steps->paint(e);
    m_steps->onExit(edtCodfunc, [this] { edtCodfuncExit(); });
    m_steps->onExit(edtCodigo, [this] { edtCodigoExit(); });
    m_steps->onExit(edtQt, [this] { edtQtExit(); });
    m_steps->onExit(edtPr, [this] { edtPrExit(); });
    const auto tick = [this] {
        // The time as the clerk reads it, without the zone's name.
        lblHora->setText(platform::Clock::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    connect(Timer1, &QTimer::timeout, this, tick);
    // Called once by hand so that the time is there at once instead of after the first second.
    tick();
}

// Switches the whole screen between no order and one open order. New and Exit are available only
// when idle; Cancel, Finish and the entry fields only while an order is open. It changes no data
// and leaves m_numped to its callers.
void TfrmVendaFunc::setState(State state)
{
    const bool entering = state == State::Entering;
    btnNovo->setEnabled(!entering);
    btnCancelar->setEnabled(entering);
    btnFinalizar->setEnabled(entering);
    btnSair->setEnabled(!entering);
    // Off in both states: only edtPrExit turns this button on, so a line needs a price step first.
    btnIncluir->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(btnProd), static_cast<QWidget *>(btnFunc),
                       static_cast<QWidget *>(edtCodfunc), static_cast<QWidget *>(edtCodigo),
                       static_cast<QWidget *>(edtQt), static_cast<QWidget *>(edtPr)})
        w->setEnabled(entering);
    // The discount always follows from the negotiated price.
    edtPerDesc->setEnabled(false);
}

void TfrmVendaFunc::warn(const QString &text, Icon icon)
{
    platform::MessageBox(this, {.text = text, .title = platform::titles::Atencao, .icon = icon});
}

// Reads a figure and tells the clerk itself when it is refused, putting the focus back in the
// field. Callers therefore just return on an empty result and must not warn a second time.
std::optional<Money> TfrmVendaFunc::typed(QLineEdit *edit)
{
    // The discount the price step wrote is not typed: it reads as it stands.
    if (!figureRule(edit))
        return Money::tryParse(edit->text());
    if (const QString refused = typedFigureError(edit); !refused.isEmpty()) {
        warn(refused, Icon::Error);
        edit->setFocus();
        return std::nullopt;
    }
    return typedMoney(edit);
}

// True only when the row in hand belongs to the code now in the field. If employee 12 was read and
// the field was then changed to 15 without being left, the row is still 12 and the answer is
// false, so a line cannot be debited to the wrong person.
bool TfrmVendaFunc::employeeFound() const
{
    return qryFuncionario->Active() && !qryFuncionario->IsEmpty() &&
           qryFuncionario->FieldByName(QStringLiteral("codfunc")).value() == codeOf(edtCodfunc);
}

// The same test for the product. It is also false right after a line is added, because
// btnIncluirClick closes the dataset, so the next line needs its product read afresh.
bool TfrmVendaFunc::productFound() const
{
    return qryProcuraItens->Active() && !qryProcuraItens->IsEmpty() &&
           qryProcuraItens->FieldByName(QStringLiteral("codprod")).value() == codeOf(edtCodigo);
}

// ---------------------------------------------------------------- commands

void TfrmVendaFunc::btnNovoClick()
{
    edtPerDesc->setText(QStringLiteral("0"));
    // The fields have to be enabled before the end of this method, as Qt gives no focus to a
    // disabled widget. This also opens the employee field again after the previous order had
    // closed it.
    setState(State::Entering);
    m_numped = employeesale::openOrder();
    lblPedido->setText(QString::number(m_numped));
    // Reopened before showTotals, which looks at this dataset to decide whether there is anything
    // to show; a new order has no lines, so the totals start blank.
    salesql::reopen(qryItensPedido, {{"numped", m_numped}});
    showTotals();
    edtCodfunc->setFocus();
}

void TfrmVendaFunc::btnCancelarClick()
{
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer cancelar o pedido?"), platform::titles::Atencao))
        return;
    // An order that is already gone only changes the message. In both cases there is nothing left
    // to hold, so the screen lets go of the number and clears itself.
    if (employeesale::discardOrder(m_numped) == employeesale::Outcome::Gone)
        warn(QStringLiteral("Este pedido já foi encerrado ou excluído em outra estação."), Icon::Warning);
    m_numped = 0;
    setState(State::Idle);
    closeDatasets();
}

void TfrmVendaFunc::btnFinalizarClick()
{
    if (!platform::Ask(this, QStringLiteral("Tem certeza de que quer encerrar o pedido?"), platform::titles::Atencao))
        return;
    // The employee comes from the row that was read, not from the text in the field. An order
    // closed before any employee was found passes a null code.
    const QVariant codfunc = qryFuncionario->Active() && !qryFuncionario->IsEmpty()
                                 ? qryFuncionario->FieldByName(QStringLiteral("codfunc")).value()
                                 : QVariant();
    employeesale::Outcome outcome;
    try {
        outcome = employeesale::closeOrder(m_numped, codfunc, lblNome->text());
    } catch (const finance::PlaceRefused &refused) {
        // Nothing was written: the order stays open as typed.
        warn(refused.message(), Icon::Warning);
        return;
    }
    if (outcome == employeesale::Outcome::NoVoucherAccount) {
        // Nothing was written: the order stays open as typed, to be closed
        // once the parameters name the account.
        warn(QStringLiteral("A conta gerencial dos vales no cadastro de parâmetros não está cadastrada: "
                            "o pedido não foi encerrado."),
             Icon::Warning);
        return;
    }
    // Reached only when the order is no longer open for this screen. The refusals above return
    // earlier and keep the number, so the clerk can try again and closeEvent goes on holding the
    // window.
    m_numped = 0;
    setState(State::Idle);
    switch (outcome) {
    case employeesale::Outcome::Done:
        // The finished order stays on display: closeDatasets is not called here as it is in the
        // other two cases, and the next btnNovoClick reopens the grid on the new number.
        warn(QStringLiteral("Pedido gravado com sucesso."), Icon::Information);
        break;
    case employeesale::Outcome::Empty:
        warn(QStringLiteral("Nenhum produto foi incluído neste pedido: nenhum vale foi lançado."),
             Icon::Information);
        closeDatasets();
        break;
    case employeesale::Outcome::Gone:
        warn(QStringLiteral("Este pedido já foi encerrado ou excluído em outra estação."), Icon::Warning);
        closeDatasets();
        break;
    case employeesale::Outcome::NoVoucherAccount:
        break;
    }
}

void TfrmVendaFunc::btnSairClick()
{
    close();
}

void TfrmVendaFunc::btnFuncClick()
{
    // The search is given the exit step to run, so a picked employee is read and named the same
    // way as a typed one.
    openSearch(windows::TfrmPesqFuncVend, edtCodfunc, [this] { edtCodfuncExit(); });
}

void TfrmVendaFunc::btnProdClick()
{
    // No step is passed along, unlike the employee search. The product is read by edtCodigoExit
    // when the field is left, and until then productFound() does not accept the new code.
    openSearch(windows::TfrmPesqProduto, edtCodigo);
}

// ---------------------------------------------------------------- fields

void TfrmVendaFunc::edtCodfuncExit()
{
    // Closing first makes one test enough for all failures. An empty field leaves the dataset
    // closed, and a code that is unknown or not a number leaves it without a matching row;
    // employeeFound() is false each time.
    qryFuncionario->Close();
    if (!edtCodfunc->text().trimmed().isEmpty())
        salesql::reopen(qryFuncionario, {{"codfunc", codeOf(edtCodfunc)}});
    if (!employeeFound()) {
        lblNome->clear();
        warn(kUnknownEmployee, Icon::Error);
        btnFuncClick();
        edtCodfunc->setFocus();
        return;
    }
    lblNome->setText(qryFuncionario->FieldByName(QStringLiteral("nome")).AsString());
}

void TfrmVendaFunc::edtCodigoExit()
{
    qryProcuraItens->Close();
    if (!edtCodigo->text().trimmed().isEmpty())
        salesql::reopen(qryProcuraItens, {{"codprod", codeOf(edtCodigo)}});
    if (!productFound()) {
        for (QLabel *l : {lblItem, lblPrecoUnitario, lblEstoque})
            l->clear();
        warn(kUnknownProduct, Icon::Information);
        // The focus goes back to the code before the search opens, so leaving the field afterwards
        // runs this step again on whatever code it then holds.
        edtCodigo->setFocus();
        btnProdClick();
        return;
    }
    showProduct();
    // The clerk's to keep or change: kept, its step enables the line's button.
    propose(edtPr, platform::FormatFloat(QStringLiteral("0.00"),
                                         qryProcuraItens->FieldByName(QStringLiteral("punit")).AsMoney()));
    edtQt->setFocus();
}

// Fills the labels only and leaves the negotiated price alone. That lets btnIncluirClick call it
// after a price change at another desk without overwriting what the clerk typed.
void TfrmVendaFunc::showProduct()
{
    const auto product = [this](const char *field) {
        return qryProcuraItens->FieldByName(QString::fromLatin1(field)).AsMoney();
    };
    lblItem->setText(qryProcuraItens->FieldByName(QStringLiteral("descricao")).AsString());
    lblPrecoUnitario->setText(platform::FormatFloat(kMoney, product("punit")));
    lblEstoque->setText(platform::FormatFloat(QStringLiteral("##,##0.###"), product("qtestoque")));
}

void TfrmVendaFunc::edtQtExit()
{
    // An empty quantity becomes "0", which is a readable figure but not above zero, so it ends in
    // the same quantity message as a typed 0.
    if (edtQt->text().trimmed().isEmpty())
        edtQt->setText(QStringLiteral("0"));
    const auto quantity = typed(edtQt);
    if (!quantity)
        return;
    if (*quantity <= Money()) {
        warn(kBadQuantity, Icon::Error);
        edtQt->setFocus();
        return;
    }
    edtPr->setFocus();
}

void TfrmVendaFunc::edtPrExit()
{
    const auto price = typed(edtPr);
    if (!price)
        return;
    // The percentage needs the list price of the product, so it is worked out only while the row
    // read still matches the code in the field.
    if (productFound()) {
        if (const auto percent = countersale::discountPercent(
                qryProcuraItens->FieldByName(QStringLiteral("punit")).AsMoney(), *price))
            edtPerDesc->setText(platform::FloatToStr(*percent));
    }
    // Enabled even without a product, and it stays enabled if another field is changed afterwards.
    // The button is therefore no proof that the line is complete, and btnIncluirClick makes its
    // own checks.
    btnIncluir->setEnabled(true);
}

void TfrmVendaFunc::btnIncluirClick()
{
    // What was typed is checked again here: a field changed and not left
    // yet has had no exit step.
    if (!employeeFound()) {
        warn(kUnknownEmployee, Icon::Error);
        edtCodfunc->setFocus();
        return;
    }
    if (!productFound()) {
        warn(kUnknownProduct, Icon::Information);
        edtCodigo->setFocus();
        return;
    }
    const auto quantity = typed(edtQt);
    if (!quantity)
        return;
    if (*quantity <= Money()) {
        warn(kBadQuantity, Icon::Error);
        edtQt->setFocus();
        return;
    }
    const auto price = typed(edtPr);
    if (!price)
        return;
    using platform::sql::RowAsRead;
    try {
        // The product row goes along as this screen read it, with its price, so that a price
        // changed meanwhile comes back as RowChanged instead of being sold at the old figure. The
        // discount is the text edtPrExit wrote, taken as zero if it cannot be read.
        employeesale::insertLine(
            {.numped = m_numped,
             .codfunc = qryFuncionario->FieldByName(QStringLiteral("codfunc")).value(),
             .codprod = qryProcuraItens->FieldByName(QStringLiteral("codprod")).value(),
             .price = *price,
             .quantity = *quantity,
             .discount = typed(edtPerDesc).value_or(Money()),
             .shown = {RowAsRead::of(*qryProcuraItens, QStringLiteral("cadprod"), QStringLiteral("codprod"))
                           .figure(QStringLiteral("punit"), QStringLiteral("O preço do produto"))}});
    } catch (const platform::sql::RowChanged &changed) {
        // The product shown as it now is; what was typed for the line stays,
        // to be added again or mended.
        salesql::reopen(qryProcuraItens, {{"codprod", codeOf(edtCodigo)}});
        // Tested again because the product may have been deleted rather than changed; the labels
        // then keep their old text.
        if (productFound())
            showProduct();
        warn(changed.message(), Icon::Warning);
        return;
    }
    // From the first line on, the employee code can no longer be typed over. The field opens again
    // with the next btnNovoClick.
    edtCodfunc->setEnabled(false);
    showTotals();
    edtPerDesc->setText(QStringLiteral("0"));
    edtCodigo->setText(QStringLiteral("0"));
    edtQt->setText(QStringLiteral("1"));
    edtPr->setText(QStringLiteral("0"));
    // Closed only after insertLine has taken the code and the price from this row. With the
    // product gone and the button off, a second click cannot add the same line again.
    qryProcuraItens->Close();
    btnIncluir->setEnabled(false);
    edtCodigo->setFocus();
    salesql::reopen(qryItensPedido, {{"numped", m_numped}});
}

void TfrmVendaFunc::showTotals()
{
    const employeesale::Totals totals = employeesale::totalsOf(m_numped);
    // Without a line in the grid's dataset the three labels are left blank rather than showing a
    // zero amount.
    const bool any = qryItensPedido->Active() && !qryItensPedido->IsEmpty();
    lblTotalComDesconto->setText(any ? reais(totals.net) : QString());
    lblTotalSemDesconto->setText(any ? reais(totals.gross) : QString());
    lblVlDesconto->setText(any ? reais(totals.discount()) : QString());
}

// Empties the screen after an order that left nothing to show. The discount is cleared too, and
// btnNovoClick sets it back to "0".
void TfrmVendaFunc::closeDatasets()
{
    for (platform::Query *q : {qryFuncionario, qryProcuraItens, qryItensPedido})
        q->Close();
    for (QLabel *l : {lblNome, lblItem, lblPrecoUnitario, lblEstoque, lblPedido, lblVlDesconto,
                      lblTotalSemDesconto, lblTotalComDesconto})
        l->clear();
    for (QLineEdit *e : {edtCodfunc, edtCodigo, edtQt, edtPr, edtPerDesc})
        e->clear();
}

// The Exit button is disabled during an order, but the window can still be closed by its frame or
// the keyboard. Those ways end here as well, and m_numped other than 0 means an order would be
// left open.
void TfrmVendaFunc::closeEvent(QCloseEvent *event)
{
    if (m_numped != 0) {
        event->ignore();
        warn(QStringLiteral("Finalize ou cancele o pedido antes de sair."), Icon::Warning);
        return;
    }
    TfrmModelo::closeEvent(event);
}

TARVELO_REGISTER_WINDOW(TfrmVendaFunc)
