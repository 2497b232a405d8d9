/*
 * Two windows for taking material out of stock by hand run on one base class. Text in the search
 * field reruns the list query; double-clicking a row, or Enter on it, loads that product into
 * qryProduto and turns to the details page. Inserting checks the typed quantity and lot, asks for
 * confirmation and passes a Request to withdrawals::withdraw(), then runs the list again. Each
 * derived constructor has to create the shared controls, lay them out, find the tab widget and
 * connect the handlers in that order, because each step uses pointers set by the one before.
 */
#include "stock/withdrawals/tfrmretiradaavulsa.h"

#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"
#include "stock/withdrawals/withdrawal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::sql::reopen;

namespace {

constexpr auto kList = R"(
select codprod, descricao, und, qtestoque, Referencia
from cadprod
where descricao like :texto
  and (:todos = 1 or materiaprima = 'S')
order by descricao)";

// Read by key for the picked row. It brings pcusto, which the list query does not select and the
// damage check needs.
constexpr auto kProduct = R"(
select codprod, descricao, und, qtestoque, dtcadastro, Referencia, pcusto
from cadprod
where codprod = :codprod)";

const QString kNoMaterial = QStringLiteral("Não há matéria-prima selecionada.");
const QString kNoCost = QStringLiteral("Não existe preço de custo para este produto. Não posso continuar.");
const QString kConfirm = QStringLiteral("Confirma saída desta matéria-prima?");
const QString kCaption = QStringLiteral("Retirada Avulsa do Almoxarifado");
// The remark the memo starts with. At 19 characters it already passes the minimum of 15 in
// btnInserirClick(), so a shorter default would make the user type before any damage could be
// booked.
const QString kDamageRemark = QStringLiteral("Mercadoria Avariada");

QLineEdit *readOnly(QWidget *parent, const char *name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(width);
    return edit;
}

// Any answer other than Yes counts as a refusal.
bool confirm(QWidget *window, const QString &question)
{
    return platform::MessageBox(window, {.text = question,
                                         .title = platform::titles::Atencao,
                                         .icon = platform::Icon::Question,
                                         .buttons = platform::Button::Yes | platform::Button::No})
           == platform::Button::Yes;
}

} // namespace

// ---------------------------------------------------------------- shared

WithdrawalWindow::WithdrawalWindow(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(kCaption);
}

// Called from the derived constructors before their layout code, which places these widgets.
// PageControl1 is still null afterwards: it comes into being with the Tabs of each layout.
void WithdrawalWindow::createControls()
{
    qryLista = dataset(QStringLiteral("qryLista"), QString::fromLatin1(kList));
    qryLista->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryProduto = dataset(QStringLiteral("qryProduto"), QString::fromLatin1(kProduct));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setMinimumWidth(300);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryLista, {gridColumn(QStringLiteral("codprod"), QStringLiteral("Código"), 70),
                                   gridColumn(QStringLiteral("descricao"), QStringLiteral("Descrição"), 360),
                                   gridColumn(QStringLiteral("und"), QStringLiteral("Unidade"), 60),
                                   gridColumn(QStringLiteral("qtestoque"), QStringLiteral("Quantidade"), 90)});
    edtCodigo = readOnly(this, "edtCodigo", 90);
    edtCodigo->setMaximumWidth(120);
    edtDescricao = readOnly(this, "edtDescricao", 360);
    edtUnidade = readOnly(this, "edtUnidade", 60);
    edtUnidade->setMaximumWidth(80);
    // The starting values, 1 here and 0 for the lot, are the same ones the exit handlers put back
    // into a blanked field; change them together.
    edtQuantidade = new QLineEdit(QStringLiteral("1"), this);
    edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
    edtQuantidade->setMaximumWidth(100);
    edtLote = new QLineEdit(QStringLiteral("0"), this);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    edtLote->setMaximumWidth(100);
    btnInserir = button("btnInserir", QStringLiteral("&Inserir"), 0);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
}

// Needs createControls() to have run, as it connects to the widgets directly. The handlers also
// use PageControl1, so the constructors look that up first.
void WithdrawalWindow::connectHandlers()
{
    onClick(btnInserir, [this] { btnInserirClick(); });
    onClick(btnSair, &WithdrawalWindow::btnSairClick);
    // textChanged fires for text set by code as well as for typing, so a setText() on this field
    // would also rerun the list.
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { edtPesquisaChange(); }); });
    // Enter on the grid and a double click share one handler, so a product can be picked without
    // the mouse.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this, [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
    auto *steps = new FieldSteps(this);
    for (QWidget *w : {edtPesquisa, edtQuantidade, edtLote})
        steps->paint(w);
    steps->onExit(edtQuantidade, [this] { edtQuantidadeExit(); });
    // withdrawals::typedQuantity() tests the text against the same quantity(4) rule. If one
    // changes and the other does not, the field and the final check would disagree on what may be
    // entered.
    decimalField(edtQuantidade, platform::TypedNumber::quantity(4));
    steps->onExit(edtLote, [this] { edtLoteExit(); });
}

void WithdrawalWindow::btnSairClick()
{
    close();
}

// Besides typing, this runs at the end of each constructor, after a withdrawal to show the new
// stock, and when chkTodos is clicked. everyProduct() is virtual: called from a derived
// constructor it reaches that class's override, which a call from the WithdrawalWindow constructor
// would not.
void WithdrawalWindow::edtPesquisaChange()
{
    reopen(qryLista, {{"texto", platform::likePrefix(edtPesquisa->text())}, {"todos", everyProduct() ? 1 : 0}});
}

void WithdrawalWindow::DBGrid1DblClick()
{
    // The list may match no product, and then there is no current row to read a code from. What
    // the user is told is left to nothingToPick(), which does nothing unless overridden.
    if (!qryLista->Active() || qryLista->IsEmpty()) {
        nothingToPick();
        return;
    }
    // From here on qryProduto is the pick: productPicked() and write() look at this query, not at
    // the text boxes, so moving through the list later does not change what will be withdrawn.
    reopen(qryProduto, {{"codprod", qryLista->FieldByName(QStringLiteral("codprod")).value()}});
    edtCodigo->setText(qryProduto->FieldByName(QStringLiteral("codprod")).AsString());
    edtDescricao->setText(qryProduto->FieldByName(QStringLiteral("descricao")).AsString());
    edtUnidade->setText(qryProduto->FieldByName(QStringLiteral("und")).AsString());
    picked();
    // The quantity field sits on the second page, so that page is brought forward before the field
    // takes the focus.
    PageControl1->setCurrentIndex(1);
    edtQuantidade->setFocus();
}

// Only a blank is replaced. Text that is no valid quantity stays as typed, for readTyped() to
// refuse at insertion.
void WithdrawalWindow::edtQuantidadeExit()
{
    if (edtQuantidade->text().trimmed().isEmpty())
        edtQuantidade->setText(QStringLiteral("1"));
}

// Blank becomes 0, which is also how withdrawals::typedLot() reads an empty text.
void WithdrawalWindow::edtLoteExit()
{
    if (edtLote->text().trimmed().isEmpty())
        edtLote->setText(QStringLiteral("0"));
}

// The Active() test comes first because before the first pick the query has never been opened. A
// completed withdrawal does not close it, so the pick still stands afterwards.
bool WithdrawalWindow::productPicked() const
{
    return qryProduto->Active() && !qryProduto->IsEmpty();
}

// Stops at the first field that does not read and puts the focus there. The two output arguments
// are assigned only when both are good, so on false the caller's values are unchanged.
bool WithdrawalWindow::readTyped(platform::Money &qt, qint64 &lote)
{
    QString refusal;
    const auto quantity = withdrawals::typedQuantity(edtQuantidade->text(), &refusal);
    if (!quantity) {
        platform::Warn(this, refusal, platform::titles::Atencao);
        edtQuantidade->setFocus();
        return false;
    }
    const auto lot = withdrawals::typedLot(edtLote->text());
    if (!lot) {
        platform::Warn(this, QStringLiteral("'%1' não é um número de lote válido.").arg(edtLote->text().trimmed()),
                       platform::titles::Atencao);
        edtLote->setFocus();
        return false;
    }
    qt = *quantity;
    lote = *lot;
    return true;
}

// The caller must have checked productPicked(), since the product code is taken straight from
// qryProduto. The fields are read again here, so the values stored are those on screen at this
// moment, not those read before the confirmation.
bool WithdrawalWindow::write(bool damaged, const QString &remark)
{
    platform::Money qt;
    qint64 lote = 0;
    if (!readTyped(qt, lote))
        return false;
    // Stays at its defaults for an ordinary withdrawal; withdraw() looks at the accounts only when
    // the request is marked damaged.
    withdrawals::DamageAccounts accounts;
    if (damaged) {
        std::unique_ptr<platform::Query> parameters(
            ParametersColumns("codcli_empresa, moedadinheiro, ContaAvaria, contavendamerc"));
        parameters->Open();
        accounts = {parameters->FieldByName(QStringLiteral("codcli_empresa")).AsInteger(),
                    parameters->FieldByName(QStringLiteral("moedadinheiro")).value(),
                    parameters->FieldByName(QStringLiteral("ContaAvaria")).value(),
                    parameters->FieldByName(QStringLiteral("contavendamerc")).value()};
    }
    // The quantity travels twice: qt is what moves the stock and sets the value, qtTyped is the
    // user's own text, quoted in the damage history.
    const withdrawals::Request request{.codprod = qryProduto->FieldByName(QStringLiteral("codprod")).AsInteger(),
                                       .qt = qt,
                                       .qtTyped = edtQuantidade->text(),
                                       .lote = lote,
                                       .damaged = damaged,
                                       .remark = remark};
    // Another workstation moving the same product may make the server undo
    // this one: it runs once more, whole, before anything is shown.
    withdrawals::Outcome outcome = withdrawals::Outcome::Done;
    try {
        // withdraw() opens its own transaction inside the lambda, so a second run locks the
        // product and reads its cost afresh. The request and accounts were filled beforehand and
        // are the same in both runs.
        outcome = platform::retryOnConflict(nullptr, [&] { return withdrawals::withdraw(request, accounts); });
    } catch (const finance::PlaceRefused &refused) {
        // A damage paid through a cash box or on an account naming nothing:
        // nothing withdrawn, the entry left as typed.
        platform::Warn(this, refused.message(), platform::titles::Atencao);
        return false;
    }
    // Possible even though btnInserirClick() has tested the cost: withdraw() reads it again from
    // the locked row, and it may have changed since the pick.
    if (outcome == withdrawals::Outcome::NoCost) {
        platform::Warn(this, kNoCost, platform::titles::Atencao);
        return false;
    }
    // Covers both a product row that no longer exists and a stock movement that takeRawMaterial()
    // turned down.
    if (outcome == withdrawals::Outcome::NoProduct) {
        platform::Warn(this, kNoMaterial, platform::titles::Atencao);
        return false;
    }
    // The list shows qtestoque, so it is read again with the search text unchanged.
    edtPesquisaChange();
    return true;
}

// ---------------------------------------------------------------- new model

TfrmRetiradaAvulsaAlmoxarife::TfrmRetiradaAvulsaAlmoxarife(QWidget *owner) : WithdrawalWindow(owner)
{
    setObjectName(QStringLiteral("frmRetiradaAvulsaAlmoxarife"));
    createControls();
    chkTodos = new QCheckBox(QStringLiteral("Mostrar todos os produtos"), this);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    edtReferencia = readOnly(this, "edtReferencia", 120);
    edtReferencia->setMaximumWidth(160);
    chkAvaria = new QCheckBox(QStringLiteral("Lançamento de Avaria"), this);
    chkAvaria->setObjectName(QStringLiteral("chkAvaria"));
    mmObservacao = new QPlainTextEdit(kDamageRemark, this);
    mmObservacao->setObjectName(QStringLiteral("mmObservacao"));
    mmObservacao->setMaximumHeight(70);

    setClientSize(720, 480);
    using namespace layout;
    grpObservacao = new QGroupBox(QStringLiteral("Observação"), this);
    grpObservacao->setObjectName(QStringLiteral("grpObservacao"));
    VBox{mmObservacao}.attachTo(grpObservacao);
    const Item list = VBox{HBox{u"Digite a descrição da matéria-prima:", edtPesquisa, chkTodos, Stretch{}}, Item(DBGrid1)};
    const Item details = VBox{
        Form{{u"Código:", HBox{edtCodigo, Stretch{}}}, {u"Referência:", HBox{edtReferencia, Stretch{}}}, {u"Descrição:", edtDescricao},
             {u"Unidade:", HBox{edtUnidade, Stretch{}}}},
        Group{QStringLiteral("Dados da Retirada:"),
              VBox{Form{{u"Quantidade da Retirada:", HBox{edtQuantidade, Stretch{}}}, {u"Número do Lote:", HBox{edtLote, Stretch{}}}}, chkAvaria,
                   Item(grpObservacao), HBox{Stretch{}, btnInserir}}},
        Stretch{}};
    LayOutHeaderButtons({btnSair});
    VBox{Tabs{"PageControl1", {{QStringLiteral("Listagem de Matéria-Prima"), list}, {QStringLiteral("Detalhes"), details}}}}
        .attachTo(Panel2);
    // The layout creates the tab widget under this object name, so the lookup works only after
    // attachTo(), and the name must match the one given to Tabs.
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));

    connectHandlers();
    // clicked is emitted when the user operates the box, not by setChecked(); code that sets the
    // box itself has to call the handler too.
    connect(chkTodos, &QCheckBox::clicked, this, [this] { platform::guarded([this] { edtPesquisaChange(); }); });
    connect(chkAvaria, &QCheckBox::clicked, this, [this] { platform::guarded([this] { chkAvariaClick(); }); });
    // Matches chkAvaria, which starts unchecked. No click has happened yet, so chkAvariaClick()
    // has not set this.
    grpObservacao->hide();
    // Stays off until picked() turns it on.
    btnInserir->setEnabled(false);
    edtPesquisaChange();
    PageControl1->setCurrentIndex(0);
}

// chkTodos is null until the constructor creates it; until then the answer is raw materials only.
bool TfrmRetiradaAvulsaAlmoxarife::everyProduct() const
{
    return chkTodos && chkTodos->isChecked();
}

void TfrmRetiradaAvulsaAlmoxarife::nothingToPick()
{
    platform::Warn(this, QStringLiteral("Não há produto selecionado."), platform::titles::Atencao);
}

void TfrmRetiradaAvulsaAlmoxarife::picked()
{
    edtReferencia->setText(qryProduto->FieldByName(QStringLiteral("Referencia")).AsString());
    btnInserir->setEnabled(true);
}

// Hiding the group leaves the memo's text alone, so a remark already written is back when the box
// is checked again.
void TfrmRetiradaAvulsaAlmoxarife::chkAvariaClick()
{
    grpObservacao->setVisible(chkAvaria->isChecked());
}

// Damage has its conditions tested first, then the typed values are read, and only then is the
// user asked, so that nobody confirms an entry already known to be refused.
void TfrmRetiradaAvulsaAlmoxarife::btnInserirClick()
{
    const bool damaged = chkAvaria->isChecked();
    const QString remark = mmObservacao->toPlainText().trimmed();
    if (damaged) {
        // Counted after trimming, so outer blanks do not help: "Caixa quebrada" has 14 characters
        // and is refused, "Produto quebrado" has 16 and passes.
        if (remark.size() < 15) {
            platform::Warn(this, QStringLiteral("Informe uma observação de pelo menos 15 caracteres."),
                           platform::titles::Atencao);
            return;
        }
        // productPicked() must stay on the left: it keeps pcusto from being read out of a query
        // that was never opened.
        if (!productPicked() || qryProduto->FieldByName(QStringLiteral("pcusto")).AsFloat() == 0) {
            platform::Warn(this, kNoCost, platform::titles::Atencao);
            return;
        }
        std::unique_ptr<platform::Query> parameters(ParametersColumns("codcli_empresa"));
        parameters->Open();
        // withdraw() writes this code as codcli of both the payable and the receivable without
        // testing it, so the zero has to be caught here.
        if (parameters->FieldByName(QStringLiteral("codcli_empresa")).AsInteger() == 0) {
            platform::Warn(this,
                           QStringLiteral("No cadastro de Parâmetros do sistema, falta informar, o código da empresa "
                                          "como cliente."),
                           platform::titles::Atencao);
            return;
        }
    }
    platform::Money qt;
    qint64 lote = 0;
    // Read here only to refuse bad input before the question; write() does its own reading.
    if (!readTyped(qt, lote))
        return;
    if (!confirm(this, damaged ? QStringLiteral("Confirma saída desta avaria?") : kConfirm))
        return;
    if (!productPicked()) {
        platform::Warn(this, kNoMaterial, platform::titles::Atencao);
        return;
    }
    // After success the button waits for a new pick, which keeps a second click from withdrawing
    // the same goods again. After a refusal it stays on, so the entry can be corrected and sent
    // again.
    if (write(damaged, remark))
        btnInserir->setEnabled(false);
}

// ---------------------------------------------------------------- old model

TfrmRetiradaAvulsa::TfrmRetiradaAvulsa(QWidget *owner) : WithdrawalWindow(owner)
{
    setObjectName(QStringLiteral("frmRetiradaAvulsa"));
    createControls();
    setClientSize(720, 440);
    using namespace layout;
    const Item list = VBox{HBox{u"Digite a descrição da matéria-prima:", edtPesquisa, Stretch{}}, Item(DBGrid1)};
    const Item details = VBox{
        Form{{u"Código:", HBox{edtCodigo, Stretch{}}}, {u"Descrição:", edtDescricao}, {u"Unidade:", HBox{edtUnidade, Stretch{}}}},
        Group{QStringLiteral("Dados da Retirada:"),
              VBox{Form{{u"Quantidade da Retirada:", HBox{edtQuantidade, Stretch{}}}, {u"Número do Lote:", HBox{edtLote, Stretch{}}}},
                   HBox{Stretch{}, btnInserir}}},
        Stretch{}};
    LayOutHeaderButtons({btnSair});
    VBox{Tabs{"PageControl1", {{QStringLiteral("Listagem de Matéria-Prima"), list}, {QStringLiteral("Detalhes"), details}}}}
        .attachTo(Panel2);
    PageControl1 = findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    connectHandlers();
    edtPesquisaChange();
    PageControl1->setCurrentIndex(0);
}

void TfrmRetiradaAvulsa::btnInserirClick()
{
    platform::Money qt;
    qint64 lote = 0;
    if (!readTyped(qt, lote))
        return;
    if (!confirm(this, kConfirm))
        return;
    // The button is enabled from the start in this window, so this test is what stops an insertion
    // before any pick.
    if (!productPicked()) {
        platform::Warn(this, kNoMaterial, platform::titles::Atencao);
        return;
    }
    // The result is not needed: write() has already told the user of a refusal, and the button
    // stays enabled either way.
    write(false);
}

TARVELO_REGISTER_WINDOW(TfrmRetiradaAvulsaAlmoxarife)
TARVELO_REGISTER_WINDOW(TfrmRetiradaAvulsa)
