/*
 * Types an order for the customer that the system parameters name as the company, limited to
 * products whose fiscal stock exceeds the physical, and turns it into an invoice. Novo creates the
 * order on the server and opens the fields. Leaving the code field loads a product, leaving the
 * quantity weighs it against the stock, and Inserir adds the priced line to that order. Salvar
 * hands the order number and the two radio choices to the negotiated invoice builder, while
 * Cancelar drops the order. m_state decides which handlers act, and qryProduto with m_available
 * holds the product that the handlers share.
 */
#include "fiscal/invoices/tfrmdigitacaonfnegociar.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "fiscal/invoices/negotiatedinvoice.h"
#include "fiscal/typing/linefields.h"
#include "fiscal/typing/typedorder.h"
#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
namespace typedorder = invoicing::typedorder;

const QString TfrmDigitacaoNFNegociar::kSemCliente = u"Não há cliente selecionado."_s;
const QString TfrmDigitacaoNFNegociar::kCfopNegociar =
    u"Uma ou mais informações venda a negociar não está preenchida corretamente.\r Por favor, acesse o cadastro de "
    u"parâmetros do sistema e verfique os Campos: \r CFOP Venda a Negociar Dentro do Estado\r CFOP Venda a "
    u"Negociar Fora do Estado"_s;
const QString TfrmDigitacaoNFNegociar::kNaoEncontrado =
    u"Este produto não foi encontrado. Deseja procurar em uma lista agora?"_s;
const QString TfrmDigitacaoNFNegociar::kSemEstoque = u"Não há estoque suficiente para realizar esta operação."_s;
const QString TfrmDigitacaoNFNegociar::kSemUf =
    u"Este cliente não tem o código da UF informada em seu cadastro. Não posso prosseguir a operação."_s;
const QString TfrmDigitacaoNFNegociar::kExcluirItem = u"Deseja excluir este item?"_s;
const QString TfrmDigitacaoNFNegociar::kCancelar = u"Deseja cancelar esta Devolução de Fornecedor?"_s;
const QString TfrmDigitacaoNFNegociar::kSalvar = u"Deseja salvar esta nota?"_s;
const QString TfrmDigitacaoNFNegociar::kSemItens = u"Este pedido não contem itens digitados. Deseja excluí-lo"_s;
// Shown when the builder itself finds no lines. kSemItens is the earlier question, passed to
// readyToSave before the build starts.
const QString TfrmDigitacaoNFNegociar::kSemItensNota = u"Não há itens para se gerar a nota fiscal."_s;

namespace {

// The customer is never typed: it is the codcli_empresa of the parameter row with the lowest
// codempresa. If that code matches no customer the result is empty, and btnNovoClick stops there.
constexpr auto kCliente = R"(
select c.codcli, c.cliente, c.uf from cadcliente c
where c.codcli = (select codcli_empresa from cadparametos order by codempresa limit 1))";

// Only what the fiscal stock holds above the physical may go out.
constexpr auto kProduto = R"(
select codprod, descricao, und, punit, prconcorrente, pcusto, percomis, iss, perinss, percsll, perirpj,
       percofins, percdebpiscofins, percustoop, percdebicms, ifnull(quota, 0) - ifnull(qtestoque, 0) as estoque
from cadprod where codprod = :codprod and quota > qtestoque)";

// What the lines already typed take of the product, beside the one typed now.
constexpr auto kOnOrder = R"(
select ifnull(sum(qt), 0) from pedidoitens where numped = :numped and codprod = :codprod)";


// One format for the grid's money columns, the sale price label and the price put into edtValor.
const QString kMoney = u"##,##0.00"_s;

} // namespace

// The controls must exist before they are laid out, connected or filled, so the three build steps
// come first and in this order. The customer is already shown here, though no order exists until
// Novo is pressed.
TfrmDigitacaoNFNegociar::TfrmDigitacaoNFNegociar(QWidget *owner) : TypedOrderWindow(owner)
{
    setWindowTitle(u"Digitação de Nota a Negociar"_s);
    createControls();
    layOut();
    connectHandlers();
    // Starts as a sale within the state that is not a consolidation: index 0 is "Dentro do Estado"
    // and index 1 of the second group is "Não". btnSalvarClick reads both groups by index, so the
    // order of their captions matters.
    rgTipoVenda->setItemIndex(0);
    rgConsolidacao->setItemIndex(1);
    platform::sql::reopen(qryCliente, {});
    edtCodCli->setText(qryCliente->FieldByName(u"codcli"_s).AsString());
    lblCliente->setText(qryCliente->FieldByName(u"cliente"_s).AsString());
    lblPrompt->setText(u"Digite o cógido \rinterno do produto:"_s);
    enterIdle();
    showOrder();
}

void TfrmDigitacaoNFNegociar::createControls()
{
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"),
                             QStringLiteral("c"));
    qryProduto = dataset(u"qryProduto"_s, QString::fromLatin1(kProduto));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    rgTipoVenda = new platform::RadioGroup("rgTipoVenda", u"Tipo de Venda:"_s,
                                           {u"Dentro do Estado"_s, u"Fora do Estado"_s}, 2, this);
    rgConsolidacao = new platform::RadioGroup("rgConsolidacao", u"Nota de Consolidação"_s, {u"Sim"_s, u"Não"_s}, 2,
                                              this);
    edtCodCli = lineEdit("edtCodCli", QString());
    edtCodCli->setReadOnly(true);
    edtCodProd = lineEdit("edtCodProd", u"0"_s);
    edtQtde = lineEdit("edtQtde", u"0,0"_s);
    edtValor = lineEdit("edtValor", u"0,00"_s);
    lblCliente = label("lblCliente");
    lblCliente->setMinimumWidth(300);
    lblPrompt = label("lblPrompt");
    lblTotalItem = label("lblTotalItem", u"0,00"_s);
    lblTotalItem->setMinimumWidth(90);
    btnInserir = button("btnInserir", u"Inserir"_s);
    lblDescricao = label("lblDescricao");
    lblDescricao->setMinimumWidth(300);
    lblEstoque = label("lblEstoque");
    lblPrVenda = label("lblPrVenda");
    for (QLabel *l : {lblEstoque, lblPrVenda})
        l->setMinimumWidth(100);

    // The last argument is a test of the moment, true only while an order is being typed. It reads
    // m_state at each call, so it follows the window as it changes.
    createLines({gridColumn(u"codprod"_s, u"Código"_s, 70),
                 gridColumn(u"descricao"_s, u"Descricao"_s, 300),
                 gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                 gridColumn(u"ptabela"_s, u"Pr. Tabela"_s, 90, kMoney),
                 gridColumn(u"punit"_s, u"Pr. Unit"_s, 90, kMoney),
                 gridColumn(u"vldesc"_s, u"Desc."_s, 80, kMoney),
                 gridColumn(u"vlliq"_s, u"Vl Total"_s, 100, kMoney)},
                kExcluirItem, [this] { return m_state == State::Typing; });
}

void TfrmDigitacaoNFNegociar::layOut()
{
    setClientSize(880, 600);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    VBox{HBox{Form{{u"Cliente:", edtCodCli, lblCliente}}, rgTipoVenda, rgConsolidacao, Stretch{}, lblPedido},
         Group{u"Produto"_s,
               VBox{HBox{Form{{Caption{lblPrompt}, edtCodProd}},
                         Form{{u"Quantidade:", edtQtde}},
                         Form{{u"Valor Unitário:", edtValor}},
                         Form{{u"Total:", lblTotalItem}},
                         btnInserir,
                         Stretch{}},
                    Form{{u"Descrição:", lblDescricao, u"Estoque:", lblEstoque, u"Pr. de Venda:", lblPrVenda}}}},
         grdItens,
         HBox{Stretch{}, Form{{u"Volumes:", lblVolumes, u"Total:", lblTotal}}}}
        .attachTo(Panel2);
}

void TfrmDigitacaoNFNegociar::connectHandlers()
{
    onClick(btnNovo, &TfrmDigitacaoNFNegociar::btnNovoClick);
    onClick(btnSalvar, &TfrmDigitacaoNFNegociar::btnSalvarClick);
    onClick(btnCancelar, &TfrmDigitacaoNFNegociar::btnCancelarClick);
    onClick(btnSair, &TfrmDigitacaoNFNegociar::btnSairClick);
    onClick(btnInserir, &TfrmDigitacaoNFNegociar::btnInserirClick);
    // The exit handlers carry the typing rules: the code loads the product, the quantity is
    // weighed against stock, and the value refreshes the total.
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQtde, [this] { edtQtdeExit(); });
    steps->onExit(edtValor, [this] { edtValorExit(); });
    linefields::figureFields(edtQtde, edtValor);
}

// Inserir stays disabled here because no product is loaded yet; edtCodProdExit enables it. Sair is
// disabled too, so the buttons that end the typing are Salvar and Cancelar.
void TfrmDigitacaoNFNegociar::enterTyping()
{
    m_state = State::Typing;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQtde, edtValor})
        w->setEnabled(true);
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnInserir->setEnabled(false);
    edtCodCli->setEnabled(false);
}

// Touches only the controls, not m_state. Callers set the state themselves, since the window is
// idle both after a save (Saved) and after a reset (Idle).
void TfrmDigitacaoNFNegociar::enterIdle()
{
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQtde, edtValor})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnInserir->setEnabled(false);
    rgTipoVenda->setEnabled(true);
}

// Closing qryProduto matters as much as blanking the fields: btnInserirClick and edtQtdeExit take
// a closed query to mean that no product is chosen. m_available goes back to zero with it, so no
// stock figure outlives its product.
void TfrmDigitacaoNFNegociar::clearEdits()
{
    edtCodProd->setText(u"0"_s);
    edtQtde->setText(u"0,0"_s);
    edtValor->setText(u"0,00"_s);
    lblTotalItem->setText(u"0,00"_s);
    lblDescricao->clear();
    lblEstoque->clear();
    lblPrVenda->clear();
    qryProduto->Close();
    m_available = 0;
}

// Checks the customer and the parameters before creating anything, so a refusal at either leaves
// no empty order on the server.
void TfrmDigitacaoNFNegociar::btnNovoClick()
{
    rgTipoVenda->setEnabled(false);
    m_state = State::Idle;
    // Read again at each new order, so a change to the customer since the window opened is taken
    // up.
    platform::sql::reopen(qryCliente, {});
    if (qryCliente->IsEmpty()) {
        platform::Warn(this, kSemCliente, platform::titles::Atencao);
        return;
    }
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CFOPNotaNegociarDentro, CFOPNotaNegociarFora"));
    parameters->Open();
    // Both codes must have at least four characters once trimmed, whichever type of sale is
    // selected: "5102" passes, "510" or a blank is refused.
    if (parameters->FieldByName(u"CFOPNotaNegociarFora"_s).AsString().trimmed().size() < 4
        || parameters->FieldByName(u"CFOPNotaNegociarDentro"_s).AsString().trimmed().size() < 4) {
        platform::Warn(this, kCfopNegociar, platform::titles::Atencao);
        return;
    }
    edtCodCli->setText(qryCliente->FieldByName(u"codcli"_s).AsString());
    lblCliente->setText(qryCliente->FieldByName(u"cliente"_s).AsString());
    clearEdits();
    // The order first: one the server refused leaves the window idle.
    m_numped = typedorder::create(qryCliente->FieldByName(u"codcli"_s).AsInteger());
    enterTyping();
    showOrder();
    edtCodProd->setFocus();
}

// Also called when the lookup found nothing. The stock and price labels are then blanked rather
// than showing a formatted zero.
void TfrmDigitacaoNFNegociar::showProduct()
{
    m_available = qryProduto->FieldByName(u"estoque"_s).AsFloat();
    lblDescricao->setText(qryProduto->FieldByName(u"descricao"_s).AsString());
    lblEstoque->setText(qryProduto->IsEmpty() ? QString() : platform::FormatFloat(u"##,##0.000"_s, m_available));
    lblPrVenda->setText(qryProduto->IsEmpty()
                            ? QString()
                            : platform::FormatFloat(kMoney, qryProduto->FieldByName(u"punit"_s).AsFloat()));
}

// Loads the product for the typed code. The search window is given this same method as its
// callback, so a code picked there goes through the same lookup and stock condition as one typed
// by hand.
void TfrmDigitacaoNFNegociar::edtCodProdExit()
{
    if (m_state != State::Typing)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    bool ok = false;
    const qint64 code = edtCodProd->text().trimmed().toLongLong(&ok);
    // Text that is not a whole number, such as "12a", is looked up as -1, so the previous product
    // does not stay loaded behind an unreadable code. The result is also empty for a registered
    // product whose fiscal stock is not above the physical.
    platform::sql::reopen(qryProduto, {{"codprod", ok ? code : -1}});
    showProduct();
    if (!qryProduto->IsEmpty()) {
        // Each successful lookup starts the line afresh with quantity 1 and the registered price,
        // replacing whatever was typed in those two fields.
        edtQtde->setText(u"1"_s);
        edtValor->setText(platform::FormatFloat(kMoney, qryProduto->FieldByName(u"punit"_s).AsFloat()));
        computeLine();
        btnInserir->setEnabled(true);
        return;
    }
    if (platform::Ask(this, kNaoEncontrado, platform::titles::Atencao)) {
        btnInserir->setEnabled(false);
        openSearch(windows::TfrmProcProdNFNegociar, edtCodProd, [this] { edtCodProdExit(); });
    }
}

// The quantity typed, with what the order's lines already take of the
// product, against what its fiscal stock holds above the physical.
bool TfrmDigitacaoNFNegociar::stockRefused()
{
    // Without a product there is nothing to weigh, so this is not a refusal. Both callers test for
    // a loaded product themselves.
    if (!qryProduto->Active() || qryProduto->IsEmpty())
        return false;
    const double quantity = typedFigure(edtQtde);
    // Summed from the order's stored lines at each call, so lines added or removed since the
    // product was loaded count. m_available, by contrast, is the figure read at the last lookup.
    const double onOrder =
        platform::sql::value(kOnOrder, {{"numped", m_numped}, {"codprod", qryProduto->FieldByName(u"codprod"_s).value()}})
            .toDouble();
    // Using up the stock exactly is allowed. With quota 10 and physical stock 4, 6 are available;
    // if the order already holds 4, typing 2 leaves 0 and passes, while typing 3 gives -1 and is
    // refused.
    if (m_available - onOrder - quantity >= 0)
        return false;
    btnInserir->setEnabled(false);
    platform::Warn(this, kSemEstoque, platform::titles::Atencao);
    return true;
}

void TfrmDigitacaoNFNegociar::computeLine()
{
    linefields::showLineTotal(edtQtde, edtValor, lblTotalItem);
}

void TfrmDigitacaoNFNegociar::edtQtdeExit()
{
    if (m_state != State::Typing)
        return;
    // Comes before the figure is read, because it may rewrite the field and the stock check must
    // weigh what the field finally holds.
    linefields::quantityAtLeastOne(edtQtde);
    typedFigure(edtQtde); // refused here, before any stock is weighed against it
    if (stockRefused())
        return;
    // Gives Inserir back after an earlier refusal by stockRefused, once the quantity fits and a
    // product is loaded.
    btnInserir->setEnabled(qryProduto->Active() && !qryProduto->IsEmpty());
    computeLine();
}

// The price has no bearing on stock, so only the total is worked out again.
void TfrmDigitacaoNFNegociar::edtValorExit()
{
    if (m_state != State::Typing)
        return;
    linefields::priceAtLeastOne(edtValor);
    computeLine();
}

// Repeats the checks of the exit handlers, since the order's lines may have changed since the
// quantity was left.
void TfrmDigitacaoNFNegociar::btnInserirClick()
{
    if (m_state != State::Typing || !qryProduto->Active() || qryProduto->IsEmpty())
        return;
    // The order of the two tests matters: the typed figures are checked first, so the stock is not
    // weighed against a quantity that was already refused.
    if (linefields::refused(edtQtde, edtValor) || stockRefused())
        return;
    // The customer's state must have at least two characters once trimmed; a blank or one-letter
    // value stops the line before it reaches the order.
    if (qryCliente->FieldByName(u"uf"_s).AsString().trimmed().size() < 2) {
        platform::Warn(this, kSemUf, platform::titles::Atencao);
        return;
    }
    // Empty when the fields give no usable pair. A quantity of zero or less is refused here as
    // well, while the price is not compared with anything at this point.
    const auto amounts = linefields::typedAmounts(edtQtde, edtValor);
    if (!amounts || amounts->first <= 0) {
        platform::Warn(this, u"Informe a quantidade e o valor unitário do item."_s, platform::titles::Atencao);
        return;
    }
    const auto [quantity, price] = *amounts;
    const typedorder::TypedLine line = pricedLine(*qryProduto, quantity, price);
    if (!addTypedLine(qryCliente->FieldByName(u"codcli"_s).AsInteger(), line, {.lastSale = true}, *qryProduto,
                      btnInserir, u"Este pedido foi alterado em outra estação. Não posso incluir o item."_s))
        return;
    // Disabled after a successful insert so that a second click does not add the same line again.
    // A later exit from the code or quantity field can enable it.
    btnInserir->setEnabled(false);
    showOrder();
}

void TfrmDigitacaoNFNegociar::btnSalvarClick()
{
    if (m_state != State::Typing)
        return;
    if (!readyToSave(kSalvar, kSemItens))
        return;
    invoicing::negotiated::Build build;
    build.numped = m_numped;
    build.codcli = qryCliente->FieldByName(u"codcli"_s).AsInteger();
    // Only index 1 means outside the state, and only index 0 of the other group means
    // consolidated.
    build.withinState = rgTipoVenda->itemIndex() != 1;
    build.consolidated = rgConsolidacao->itemIndex() == 0;
    invoicing::IssuedInvoice issued;
    // Missing lines, short stock and a missing invoice number all return with m_state still
    // Typing, so the order stays open to be corrected, saved again or cancelled.
    try {
        issued = invoicing::negotiated::build(build);
    } catch (const invoicing::negotiated::NoLines &) {
        platform::Warn(this, kSemItensNota, platform::titles::Atencao);
        return;
    } catch (const invoicing::negotiated::NotEnoughStock &e) {
        // The builder reports which product fell short, and its code is added to the message
        // because the order may hold many lines.
        platform::Warn(this, kSemEstoque + u"\rProduto: "_s + QString::number(e.codprod), platform::titles::Atencao);
        return;
    } catch (const invoicing::OrderAlreadyInvoiced &e) {
        // Unlike the other refusals this one ends the typing: the order already has its invoice,
        // so the fields are closed to further lines.
        m_state = State::Saved;
        enterIdle();
        platform::Warn(this, e.message(), platform::titles::Atencao);
        return;
    } catch (const invoicing::NoInvoiceNumber &) {
        platform::Warn(this, invoicing::NoInvoiceNumber::message(), platform::titles::Atencao);
        return;
    }
    // The window leaves the typing state and is cleared before the message appears, so it is
    // already settled while the operator reads the result.
    m_state = State::Saved;
    enterIdle();
    clearEdits();
    platform::Inform(this, issued.message(), platform::titles::Informacao);
}

void TfrmDigitacaoNFNegociar::btnCancelarClick()
{
    if (m_state != State::Typing)
        return;
    if (!platform::Ask(this, kCancelar, platform::titles::Atencao))
        return;
    dropOrder();
}

// Sets Idle itself because enterIdle leaves the state alone. m_numped is not changed here;
// btnNovoClick replaces it with the next order.
void TfrmDigitacaoNFNegociar::resetScreen()
{
    m_state = State::Idle;
    enterIdle();
    clearEdits();
}

void TfrmDigitacaoNFNegociar::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDigitacaoNFNegociar)
