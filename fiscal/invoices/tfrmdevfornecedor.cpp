/*
 * Runs the return of goods to a supplier as a window with two states: Idle, where the header
 * offers only a new return or leaving, and Typing, where an order already exists in the database
 * under m_numped. Leaving the supplier and product fields reads their rows into two queries, and
 * inserting a line relies on what those queries hold. Saving hands the order, supplier, purchase
 * note and kind of return to supplierreturn::save, which issues the invoice. The field exit steps
 * do nothing outside Typing, so the fields can be emptied once the window is Idle.
 */
#include "fiscal/invoices/tfrmdevfornecedor.h"

#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "fiscal/invoices/supplierreturn.h"
#include "fiscal/typing/linefields.h"
#include "fiscal/typing/typedorder.h"
#include "platform/application.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;
namespace typedorder = invoicing::typedorder;

const QString TfrmDevFornecedor::kCfopDevolucao =
    u"Uma das alíquotas de devolução não está preenchida corretamente.\r Por favor, acesse o cadastro de "
    u"parâmetros do sistema e verfique os Campos: \r CFOP Devolução Dentro do Estado\r CFOP Devolução Fora do "
    u"Estado"_s;
const QString TfrmDevFornecedor::kFornecedorNaoEncontrado =
    u"Não foi encontrado um fornecedor com esse código. Deseja procurar em uma lista?"_s;
const QString TfrmDevFornecedor::kProdutoNaoEncontrado =
    u"Este produto não foi encontrado. Deseja procurar em uma lista agora?"_s;
const QString TfrmDevFornecedor::kSemUf =
    u"Este cliente não tem o código da UF informada em seu cadastro. Não posso prosseguir a operação."_s;
const QString TfrmDevFornecedor::kSemNotaCompra =
    u"Não há número de nota fiscal informada. Por favor, informe um número de nota antes de prosseguir."_s;
const QString TfrmDevFornecedor::kSemFornecedor =
    u"Informe o código do fornecedor antes de inserir os itens da devolução."_s;
const QString TfrmDevFornecedor::kExcluirItem = u"Deseja excluir esse item?"_s;
const QString TfrmDevFornecedor::kSalvar = u"Deseja salvar esta nota?"_s;
// Goes to readyToSave as a question about the empty order; kSemItensNota is the plain warning for
// when supplierreturn::save itself finds no lines.
const QString TfrmDevFornecedor::kSemItens = u"Este pedido não contem itens digitados. Deseja excluí-lo"_s;
const QString TfrmDevFornecedor::kSemItensNota = u"Não há itens para se gerar a nota fiscal."_s;
const QString TfrmDevFornecedor::kCancelar = u"Deseja cancelar esta Devolução de Fornecedor?"_s;

namespace {

// A code that belongs to a customer not marked as supplier reads as empty, so the window treats it
// like an unknown code. supplierreturn::save makes the same test again under lock.
constexpr auto kFornecedor = R"(
select codcli, cliente, uf from cadcliente where codcli = :codcli and fornecedor = 'S')";

// %1: the column the product is typed by (this file's own names).
constexpr auto kProduto = R"(
select codprod, ean13, descricao, und, qtestoque, quota, punit, pcompra, prconcorrente, pcusto, percomis, iss,
       perinss, percsll, perirpj, percofins, percdebpiscofins, percustoop, percdebicms
from cadprod where %1 = :codigo)";




const QString kMoney = u"##,##0.00"_s;

} // namespace

// The order matters: the layout and the handlers need the controls to exist. rgTipoPesquisaClick
// is called directly so that the product prompt has its text from the start, whether or not
// setting the index signals a click.
TfrmDevFornecedor::TfrmDevFornecedor(QWidget *owner) : TypedOrderWindow(owner)
{
    setWindowTitle(u"Devolução a Fornecedor"_s);
    createControls();
    layOut();
    connectHandlers();
    rgTipoPesquisa->setItemIndex(0);
    rgTipoPesquisaClick();
    enterIdle();
    showOrder();
}

void TfrmDevFornecedor::createControls()
{
    qryFornecedor = dataset(u"qryFornecedor"_s, QString::fromLatin1(kFornecedor));
    qryFornecedor->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    // The column placeholder has to be filled before the text is usable as SQL. The internal code
    // matches the initial choice of search, and edtCodProdExit sets the SQL anew at each lookup.
    qryProduto = dataset(u"qryProduto"_s, QString::fromLatin1(kProduto).arg(u"codprod"_s));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    rgTipoPesquisa = new platform::RadioGroup("rgTipoPesquisa", u"Tipo de Pesquisa:"_s,
                                              {u"Código Interno"_s, u"Código EAN 13"_s}, 2, this);
    rgTipoDevolucao = new platform::RadioGroup("rgTipoDevolucao", u"Tipo de Devolução:"_s,
                                               {u"Total"_s, u"Parcial"_s}, 2, this);
    edtCodFornec = lineEdit("edtCodFornec", u"0"_s);
    edtNotaCompra = lineEdit("edtNotaCompra", u"0"_s);
    // An invoice number has at most nine digits, all the order's and the
    // return invoice's int columns are sure to hold.
    edtNotaCompra->setMaxLength(9);
    edtCodProd = lineEdit("edtCodProd", u"0"_s);
    edtQtde = lineEdit("edtQtde", u"0,0"_s);
    edtPreco = lineEdit("edtPreco", u"0,00"_s);
    lblFornecedor = label("lblFornecedor");
    lblFornecedor->setMinimumWidth(300);
    lblPrompt = label("lblPrompt");
    lblTotalItem = label("lblTotalItem", u"0,00"_s);
    lblTotalItem->setMinimumWidth(90);
    btnInserir = button("btnInserir", u"Inserir"_s);
    lblDescricao = label("lblDescricao");
    lblDescricao->setMinimumWidth(300);
    lblEstoque = label("lblEstoque");
    lblEstoque->setMinimumWidth(100);

    // The columns' field names must match those of the order lines' dataset. The closing test is
    // true only in Typing, the one state in which the order's lines may change.
    createLines({gridColumn(u"codprod"_s, u"Código"_s, 70),
                 gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                 gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                 gridColumn(u"ptabela"_s, u"Pr. Tabela"_s, 90, kMoney),
                 gridColumn(u"punit"_s, u"Pr. Unit"_s, 90, kMoney),
                 gridColumn(u"vlliq"_s, u"Vl Total"_s, 100, kMoney)},
                kExcluirItem, [this] { return m_state == State::Typing; });
}

void TfrmDevFornecedor::layOut()
{
    setClientSize(860, 600);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnSair});
    using namespace layout;
    VBox{HBox{Form{{u"Fornecedor:", edtCodFornec, lblFornecedor}, {u"Nota de Compra:", edtNotaCompra}},
              rgTipoPesquisa, rgTipoDevolucao, Stretch{}, lblPedido},
         Group{u"Produto"_s,
               VBox{HBox{Form{{Caption{lblPrompt}, edtCodProd}},
                         Form{{u"Quantidade:", edtQtde}},
                         Form{{u"Pr. Unitário:", edtPreco}},
                         Form{{u"Total:", lblTotalItem}},
                         btnInserir,
                         Stretch{}},
                    Form{{u"Descrição:", lblDescricao, u"Estoque:", lblEstoque}}}},
         grdItens,
         HBox{Stretch{}, Form{{u"Volumes:", lblVolumes, u"Total:", lblTotal}}}}
        .attachTo(Panel2);
}

void TfrmDevFornecedor::connectHandlers()
{
    onClick(btnNovo, &TfrmDevFornecedor::btnNovoClick);
    onClick(btnSalvar, &TfrmDevFornecedor::btnSalvarClick);
    onClick(btnCancelar, &TfrmDevFornecedor::btnCancelarClick);
    onClick(btnSair, &TfrmDevFornecedor::btnSairClick);
    onClick(btnInserir, &TfrmDevFornecedor::btnInserirClick);
    connect(rgTipoPesquisa, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgTipoPesquisaClick(); }); });
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodFornec, [this] { edtCodFornecExit(); });
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQtde, [this] { edtQtdeExit(); });
    steps->onExit(edtPreco, [this] { edtPrecoExit(); });
    linefields::figureFields(edtQtde, edtPreco);
    platform::onKeyPress(edtCodFornec, [this](QChar &key) { DigitKeyFilter(key, edtCodFornec->text()); });
    platform::onKeyPress(edtNotaCompra, [this](QChar &key) { DigitKeyFilter(key, edtNotaCompra->text()); });
}

bool TfrmDevFornecedor::byEan() const
{
    // Index 1 is the second caption given in createControls, so the order of those captions
    // decides the column searched, the price proposed and the search window opened. With nothing
    // chosen, the internal code applies.
    return rgTipoPesquisa->itemIndex() == 1;
}

void TfrmDevFornecedor::rgTipoPesquisaClick()
{
    lblPrompt->setText(byEan() ? u"Digite o cógido\rEAN 13 do produto:"_s : u"Digite o cógido \rinterno do produto:"_s);
}

// Counterpart of enterIdle: both walk the same list of fields, and one added to only one of them
// would stay open or locked in the wrong state.
void TfrmDevFornecedor::enterTyping()
{
    m_state = State::Typing;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQtde, edtPreco, edtCodFornec, edtNotaCompra,
                                                       rgTipoDevolucao})
        w->setEnabled(true);
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    // Stays off until edtCodProdExit has found a product.
    btnInserir->setEnabled(false);
}

// Changes only the state and what is enabled. The typed values and the two open queries remain
// until clearEdits, which callers run separately.
void TfrmDevFornecedor::enterIdle()
{
    m_state = State::Idle;
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodProd, edtQtde, edtPreco, edtCodFornec, edtNotaCompra,
                                                       rgTipoDevolucao})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnInserir->setEnabled(false);
}

// Closing both queries matters as much as emptying the fields: btnInserirClick judges the supplier
// and the product by these queries, so none from an earlier return can slip into the next.
void TfrmDevFornecedor::clearEdits()
{
    edtCodFornec->setText(u"0"_s);
    edtNotaCompra->setText(u"0"_s);
    edtCodProd->setText(u"0"_s);
    edtQtde->setText(u"0,0"_s);
    edtPreco->setText(u"0,00"_s);
    lblTotalItem->setText(u"0,00"_s);
    lblFornecedor->clear();
    lblDescricao->clear();
    lblEstoque->clear();
    qryFornecedor->Close();
    qryProduto->Close();
}

void TfrmDevFornecedor::btnNovoClick()
{
    std::unique_ptr<platform::Query> parameters(ParametersColumns("CFOPDevInterno, CFOPDevExterno"));
    parameters->Open();
    // Both codes are required because the supplier's state, which decides between them at the
    // save, is not known yet. Fewer than four characters after trimming counts as not filled in: "
    // 520 " trims to three and is refused. Checking before the order is created leaves nothing to
    // undo.
    if (parameters->FieldByName(u"CFOPDevInterno"_s).AsString().trimmed().size() < 4
        || parameters->FieldByName(u"CFOPDevExterno"_s).AsString().trimmed().size() < 4) {
        platform::Warn(this, kCfopDevolucao, platform::titles::Atencao);
        return;
    }
    clearEdits();
    // The order first: one the server refused leaves the window idle.
    m_numped = invoicing::supplierreturn::create();
    enterTyping();
    rgTipoDevolucao->setItemIndex(0);
    showOrder();
    edtCodFornec->setFocus();
}

// Also serves as the callback of the search it opens, so a picked code goes through the same
// lookup as a typed one.
void TfrmDevFornecedor::edtCodFornecExit()
{
    if (m_state != State::Typing)
        return;
    if (edtCodFornec->text().trimmed().isEmpty())
        edtCodFornec->setText(u"0"_s);
    // Text that is no number converts to 0 and is looked up as code 0.
    platform::sql::reopen(qryFornecedor, {{"codcli", edtCodFornec->text().trimmed().toLongLong()}});
    lblFornecedor->setText(qryFornecedor->FieldByName(u"cliente"_s).AsString());
    if (!qryFornecedor->IsEmpty())
        return;
    // Declining the search leaves qryFornecedor empty, and btnInserirClick then refuses lines
    // until a supplier is found.
    if (platform::Ask(this, kFornecedorNaoEncontrado, platform::titles::Atencao))
        openSearch(windows::TfrmProcFornecDev, edtCodFornec, [this] { edtCodFornecExit(); });
}

void TfrmDevFornecedor::showProduct()
{
    lblDescricao->setText(qryProduto->FieldByName(u"descricao"_s).AsString());
    // An unknown product shows a blank stock rather than zero, so that it is not mistaken for a
    // product that has run out.
    lblEstoque->setText(qryProduto->IsEmpty()
                            ? QString()
                            : platform::FormatFloat(u"##,##0.000"_s, qryProduto->FieldByName(u"qtestoque"_s).AsFloat()));
}

void TfrmDevFornecedor::edtCodProdExit()
{
    if (m_state != State::Typing)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    const QString code = edtCodProd->text().trimmed();
    // The searched column is part of the SQL text, not a parameter, so the query is closed and
    // given new SQL before the code is bound and it is opened again.
    qryProduto->Close();
    qryProduto->setSql(QString::fromLatin1(kProduto).arg(byEan() ? u"ean13"_s : u"codprod"_s));
    // Bound as the typed text and not as a number, so the leading zeros of an EAN 13 reach the
    // comparison.
    qryProduto->bind(u"codigo"_s, code);
    qryProduto->Open();
    showProduct();
    if (!qryProduto->IsEmpty()) {
        // Each successful lookup starts the line afresh with quantity 1 and the register's price,
        // replacing figures typed earlier. computeLine has to come after both are set.
        edtQtde->setText(u"1"_s);
        // By internal code the purchase price, by EAN 13 the table price.
        const double price = qryProduto->FieldByName(byEan() ? u"punit"_s : u"pcompra"_s).AsFloat();
        edtPreco->setText(platform::FormatFloat(kMoney, price));
        computeLine();
        btnInserir->setEnabled(true);
        return;
    }
    if (platform::Ask(this, kProdutoNaoEncontrado, platform::titles::Atencao)) {
        btnInserir->setEnabled(false);
        // The search window follows the chosen kind of code, so the value it writes into the field
        // suits the column that edtCodProdExit searches when it runs again on the pick.
        openSearch(byEan() ? windows::TfrmProdProdEAN13Dev : windows::TfrmProcProdutoDev, edtCodProd,
                   [this] { edtCodProdExit(); });
    }
}

void TfrmDevFornecedor::computeLine()
{
    linefields::showLineTotal(edtQtde, edtPreco, lblTotalItem);
}

void TfrmDevFornecedor::edtQtdeExit()
{
    if (m_state != State::Typing)
        return;
    // The quantity is put right before the total is worked out, so the label matches the figure
    // left in the field. The price step keeps the same order.
    linefields::quantityAtLeastOne(edtQtde);
    computeLine();
}

void TfrmDevFornecedor::edtPrecoExit()
{
    if (m_state != State::Typing)
        return;
    linefields::priceAtLeastOne(edtPreco);
    computeLine();
}

void TfrmDevFornecedor::btnInserirClick()
{
    // The button alone is not relied upon: the query must really hold a product, since the line is
    // priced from its current row.
    if (m_state != State::Typing || !qryProduto->Active() || qryProduto->IsEmpty())
        return;
    if (!qryFornecedor->Active() || qryFornecedor->IsEmpty()) {
        platform::Warn(this, kSemFornecedor, platform::titles::Atencao);
        edtCodFornec->setFocus();
        return;
    }
    // The state decides between the two return CFOPs when the invoice is made.
    // supplierreturn::save applies the same two-character test, but told here the clerk learns of
    // it before any line is typed.
    if (qryFornecedor->FieldByName(u"uf"_s).AsString().trimmed().size() < 2) {
        platform::Warn(this, kSemUf, platform::titles::Atencao);
        return;
    }
    const QString note = edtNotaCompra->text().trimmed();
    if (note.isEmpty() || note.toLongLong() == 0) {
        platform::Warn(this, kSemNotaCompra, platform::titles::Atencao);
        edtNotaCompra->setFocus();
        return;
    }
    if (linefields::refused(edtQtde, edtPreco))
        return;
    const auto amounts = linefields::typedAmounts(edtQtde, edtPreco);
    // Only the quantity is compared with zero here; a figure that cannot be read at all leaves
    // amounts empty and gets the same warning.
    if (!amounts || amounts->first <= 0) {
        platform::Warn(this, u"Informe a quantidade e o preço do item."_s, platform::titles::Atencao);
        return;
    }
    const auto [quantity, price] = *amounts;
    const qint64 supplier = qryFornecedor->FieldByName(u"codcli"_s).AsInteger();
    const typedorder::TypedLine line = pricedLine(*qryProduto, quantity, price);
    // On a refusal the fields and the button stay as they are, so nothing typed is lost. The text
    // passed along covers an order changed at another workstation.
    if (!addTypedLine(supplier, line, {.lastSale = true, .lastVisit = true}, *qryProduto, btnInserir,
                      u"Esta devolução foi alterada em outra estação. Não posso incluir o item."_s))
        return;
    // The line has just been written for this supplier, so from the first line on neither the
    // supplier nor the kind of return may change. The purchase note stays open, as it is read only
    // at the save.
    edtCodFornec->setEnabled(false);
    rgTipoDevolucao->setEnabled(false);
    // Requires a new product lookup before the next insert, so a second click does not add the
    // same line twice.
    btnInserir->setEnabled(false);
    showOrder();
}

void TfrmDevFornecedor::btnSalvarClick()
{
    if (m_state != State::Typing)
        return;
    if (!readyToSave(kSalvar, kSemItens))
        return;
    invoicing::supplierreturn::Save save;
    save.numped = m_numped;
    save.supplier = qryFornecedor->FieldByName(u"codcli"_s).AsInteger();
    save.purchaseNote = edtNotaCompra->text().trimmed().toLongLong();
    // Only an explicit "Parcial" spares the physical stock; index 0 and no choice at all both
    // count as a total return.
    save.total = rgTipoDevolucao->itemIndex() != 1;
    invoicing::IssuedInvoice issued;
    // A missing line, a missing invoice number or a refused supplier leaves the window in Typing
    // with the order kept, so the clerk can correct the cause and save again. Other exceptions,
    // such as a database error, pass through with the state unchanged too.
    try {
        issued = invoicing::supplierreturn::save(save);
    } catch (const invoicing::supplierreturn::NoLines &) {
        platform::Warn(this, kSemItensNota, platform::titles::Atencao);
        return;
    } catch (const invoicing::OrderAlreadyInvoiced &e) {
        platform::Warn(this, u"Esta devolução já tem a nota %1, emitida em outra estação."_s.arg(e.numnota),
                       platform::titles::Atencao);
        // An order that already has its invoice can no longer be changed or saved from here, so
        // this refusal alone ends the typing.
        enterIdle();
        return;
    } catch (const invoicing::NoInvoiceNumber &) {
        platform::Warn(this, invoicing::NoInvoiceNumber::message(), platform::titles::Atencao);
        return;
    } catch (const invoicing::supplierreturn::SupplierRefused &e) {
        // The return stays as typed: the clerk mends the supplier's register
        // and saves again, or cancels.
        platform::Warn(this,
                       e.reason == invoicing::supplierreturn::SupplierRefused::Gone
                           ? u"O fornecedor %1 não está mais cadastrado como fornecedor; nada foi gravado."_s.arg(
                                 e.supplier)
                           : u"O fornecedor %1 não tem o código da UF informada em seu cadastro; nada foi gravado."_s
                                 .arg(e.supplier),
                       platform::titles::Atencao);
        return;
    }
    // The window goes Idle before the fields are emptied, and the message comes last, when the
    // saved return is no longer in hand.
    enterIdle();
    clearEdits();
    platform::Inform(this, issued.message(), platform::titles::Informacao);
}

void TfrmDevFornecedor::btnCancelarClick()
{
    if (m_state != State::Typing)
        return;
    if (!platform::Ask(this, kCancelar, platform::titles::Atencao))
        return;
    // This handler speaks only when the order already has an invoice; it adds nothing for the
    // other outcomes.
    if (dropOrder() == typedorder::Outcome::Invoiced)
        platform::Warn(this, u"Esta devolução já tem nota fiscal emitida. Não posso excluí-la."_s,
                       platform::titles::Atencao);
}

// Puts the base window's reset into this window's terms, in the same order as after a save: with
// the state already Idle, an exit step that runs while the fields are being emptied returns
// without a lookup.
void TfrmDevFornecedor::resetScreen()
{
    enterIdle();
    clearEdits();
}

void TfrmDevFornecedor::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDevFornecedor)
