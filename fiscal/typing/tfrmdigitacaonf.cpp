/*
 * Runs the window where a clerk types a fiscal invoice: a customer is loaded, an order is created
 * or a saved one taken over, products become order lines after their checks, and Save builds the
 * invoice from the lines on show. m_state gates the product, quantity, price, insert, delete, Save
 * and Cancel handlers, which go on only while Typing. m_numped is the order to be invoiced and
 * m_typing the one new lines go into; a new order uses one number for both. showOrder() rereads
 * everything by those two numbers, also after another desk's change stopped an action.
 */
#include "fiscal/typing/tfrmdigitacaonf.h"

#include "app/actionlist.h"
#include "app/fieldkit.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/parameters.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "fiscal/typing/linefields.h"
#include "fiscal/typing/supplierfile.h"
#include "fiscal/typing/typedorder.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/radiogroup.h"
#include "platform/textfile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using invoicing::typed::Kind;
namespace typedorder = invoicing::typedorder;

const QString TfrmDigitacaoNF::kSemCliente = u"Não há cliente selecionado."_s;
const QString TfrmDigitacaoNF::kCfopVenda =
    u"Uma ou mais informações venda não está preenchida corretamente.\r Por favor, acesse o cadastro de parâmetros "
    u"do sistema e verfique os Campos: \r CFOP Venda Dentro do Estado\r CFOP Venda Fora do Estado"_s;
const QString TfrmDigitacaoNF::kNaoEncontrado =
    u"Este produto não foi encontrado. Deseja procurar em uma lista agora?"_s;
const QString TfrmDigitacaoNF::kSemEstoque = u"Não há estoque suficiente para realizar esta operação."_s;
const QString TfrmDigitacaoNF::kAbaixoCusto =
    u"Este valor é menor que o valor do custo do produto. Não posso permitir esta operação."_s;
const QString TfrmDigitacaoNF::kCfopNaoEncontrado = u"Não foi encontrado o CFOP informado."_s;
const QString TfrmDigitacaoNF::kCfopEntrada = u"Este CFOP é para nota de entrada."_s;
const QString TfrmDigitacaoNF::kCalcados =
    u"Problema no cadastro de produtos. Não posso gerar para esse item esta venda."_s;
const QString TfrmDigitacaoNF::kSemUf =
    u"Este cliente não tem o código da UF informada em seu cadastro. Não posso prosseguir a operação."_s;
const QString TfrmDigitacaoNF::kExcluirItem = u"Deseja excluir esse item?"_s;
const QString TfrmDigitacaoNF::kEmDigitacao = u"Não posso prosseguir por ter uma nota em digitação."_s;
const QString TfrmDigitacaoNF::kSalvar = u"Deseja salvar esta nota?"_s;
const QString TfrmDigitacaoNF::kSemItens = u"Este pedido não contem itens digitados. Deseja excluí-lo"_s;
const QString TfrmDigitacaoNF::kCfopInvalido = u"Por favor, informe um valor válido para o campor de CFOP."_s;
const QString TfrmDigitacaoNF::kCancelar = u"Deseja cancelar esta Nota?"_s;
const QString TfrmDigitacaoNF::kSemItensNota = u"Não há itens para se gerar a nota fiscal."_s;
const QString TfrmDigitacaoNF::kProsseguirImportacao = u"Deseja prosseguir a importação do arquivo agora?"_s;

namespace {

// The columns numero, cep, codmunicipio and uf have no label on the window: fiscalDataRefused()
// measures them, and btnInserirClick() needs uf, so they must stay in the list.
constexpr auto kCliente = R"(
select codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep, cpf, cnpj, ie, codmunicipio,
       tel1, tel2, limcred, HabilitadoNF, MotivoNHabilitado
from cadcliente where codcli = :codcli)";

// The product under the stock rule: with the physical stock counted in, only
// what the fiscal stock holds above it may be invoiced.
constexpr auto kProduto = R"(
select codprod, descricao, und, punit, prconcorrente, pcusto, custocont, TipoFracionamento, Calcados,
       codgenero, NomenclaturaMercosul, cst,
       if(:inclui, ifnull(quota, 0) - ifnull(qtestoque, 0), ifnull(quota, 0)) as disponivel
from cadprod
where codprod = :codprod
  and (:livre or if(:inclui, quota > qtestoque, quota > 0)))";

// The order's lines as the typing has them: over an order taken over, its
// own lines but those taken off, and the lines typed (newest first).
constexpr auto kItens = R"(
select i.coditem, i.numped, i.numitem, i.codprod, p.descricao, i.qt, i.ptabela, i.punit, i.vlliq
from pedidoitens i
left join cadprod p on p.codprod = i.codprod
where i.numped in (:numped, :digitacao)
  and not exists (select 1 from pedidotomado t where t.numpeddigitacao = :digitacao and t.coditem = i.coditem)
order by i.numped = :digitacao desc, i.numitem desc, i.coditem desc)";

// The order's header as the invoice takes it: its customer, and the
// discount and net its totals must keep to agree with the invoice's lines.
constexpr auto kPedido = "select numped, codcli, vldesconto, vlliquido from pedido where numped = :numped";

// The condition must stay the same as in kItens, or the totals would no longer be those of the
// lines in the grid. With no lines the sums are null and ifnull makes them 0. Quantity 2 at weight
// 1.5 and quantity 3 at weight 0.5 give volumes 5 and weight 4.5.
constexpr auto kTotais = R"(
select ifnull(sum(i.qt), 0) as volumes, ifnull(sum(i.qt * p.peso), 0) as peso, ifnull(sum(i.vlliq), 0) as total
from pedidoitens i
left join cadprod p on p.codprod = i.codprod
where i.numped in (:numped, :digitacao)
  and not exists (select 1 from pedidotomado t where t.numpeddigitacao = :digitacao and t.coditem = i.coditem))";

constexpr auto kCfop = "select descricao from cadcfop where cfop = :cfop";
constexpr auto kCompanyUf = "select uf from cadempresa order by codempresa limit 1";
constexpr auto kOrderCustomer = "select codcli from pedido where numped = :numped";

const QString kMoney = u"##,##0.00"_s;

// Trimming makes a field filled with spaces count as length 0 in the length checks of
// saleCfopsFilled() and fiscalDataRefused().
QString trimmed(const platform::Query &q, const QString &field)
{
    return q.FieldByName(field).AsString().trimmed();
}

} // namespace

// The calls depend on their order: layOut() and connectHandlers() use the controls
// createControls() makes, and enterIdle() and showOrder() then set the same controls and data
// sets.
TfrmDigitacaoNF::TfrmDigitacaoNF(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(u"Digitação de Nota Fiscal"_s);
    createControls();
    layOut();
    connectHandlers();
    enterIdle();
    showOrder();
}

void TfrmDigitacaoNF::createControls()
{
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCliente));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryProduto = dataset(u"qryProduto"_s, QString::fromLatin1(kProduto));
    qryProduto->setShownRows(QStringLiteral("cadprod"), QStringLiteral("codprod"));
    qryItens = dataset(u"qryItens"_s, QString::fromLatin1(kItens));
    // The last argument is the alias pedidoitens goes by in kItens, which joins it to cadprod;
    // renaming the alias there means changing it here.
    qryItens->setShownRows(QStringLiteral("pedidoitens"), QStringLiteral("coditem"),
                           QStringLiteral("i"));
    qryPedido = dataset(u"qryPedido"_s, QString::fromLatin1(kPedido));
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryTotais = dataset(u"qryTotais"_s, QString::fromLatin1(kTotais));
    qryTotais->setShowsNoRows(QStringLiteral("um total somado das linhas"));

    btnNovo = HeaderButton("btnNovo", u"Novo"_s, 0);
    btnSalvar = HeaderButton("btnSalvar", u"Salvar"_s, 2);
    btnCancelar = HeaderButton("btnCancelar", u"Cancelar"_s, 3);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);
    btnGeraArqNFe = HeaderButton("btnGeraArqNFe", u"Gerar Arquivo da NF-e"_s);
    // The main window may be absent, so its pointer is tested here and again for the header's
    // menu; without it the button is simply left unbound.
    if (frmPincipal)
        frmPincipal->Action1->bind(btnGeraArqNFe, u"OpGeraArqNFe"_s);
    // btnSalvarClick() shows it when the invoice is about to be built, and hides it again when the
    // build fails and typing goes on.
    btnGeraArqNFe->setVisible(false);

    rgTipoNota = new platform::RadioGroup("rgTipoNota", u"Tipo Nota:"_s, invoicing::typed::kindCaptions(), 2, this);
    lblCFOP = label("lblCFOP", u"CFOP:"_s);
    edtCFOP = lineEdit("edtCFOP");
    edtCFOP->setMaxLength(5);
    lblDescCFOP = label("lblDescCFOP");
    lblDescCFOP->setWordWrap(true);
    lblDescCFOP->setMinimumWidth(260);

    lblPrompt = label("lblPrompt");
    edtCodProd = lineEdit("edtCodProd", u"0"_s);
    edtQtde = lineEdit("edtQtde", u"0,0"_s);
    edtPreco = lineEdit("edtPreco", u"0,00"_s);
    lblTotalItem = label("lblTotalItem", u"0,00"_s);
    lblTotalItem->setMinimumWidth(90);
    btnInserir = button("btnInserir", u"Inserir"_s);
    btnVarduna = button("btnVarduna", u"Varduna"_s);
    // Shown by the menu's import command and hidden again once an import has gone through.
    btnVarduna->setVisible(false);
    lblArquivo = label("lblArquivo");
    lblArquivo->setVisible(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    ProgressBar1->setVisible(false);

    // The list holds the addresses of the members because the labels are created here. The list of
    // names below copies the pointers, so it must come after this loop. A new label needs an entry
    // in both, or it stays uncreated or unnamed.
    for (QLabel **l : {&lblCodCli, &lblCliente, &lblEndereco, &lblBairro, &lblCidade, &lblCNPJ, &lblCPF,
                       &lblDescricao, &lblUnd, &lblEstoque, &lblPrVenda, &lblPrCusto, &lblPromocao, &lblVolumes,
                       &lblPeso, &lblTotal, &lblPedido})
        *l = new QLabel(this);
    const QList<std::pair<QLabel *, const char *>> names{
        {lblCodCli, "lblCodCli"},     {lblCliente, "lblCliente"}, {lblEndereco, "lblEndereco"},
        {lblBairro, "lblBairro"},     {lblCidade, "lblCidade"},   {lblCNPJ, "lblCNPJ"},
        {lblCPF, "lblCPF"},           {lblDescricao, "lblDescricao"}, {lblUnd, "lblUnd"},
        {lblEstoque, "lblEstoque"},   {lblPrVenda, "lblPrVenda"}, {lblPrCusto, "lblPrCusto"},
        {lblPromocao, "lblPromocao"}, {lblVolumes, "lblVolumes"}, {lblPeso, "lblPeso"},
        {lblTotal, "lblTotal"},       {lblPedido, "lblPedido"}};
    for (const auto &[l, name] : names)
        l->setObjectName(QString::fromLatin1(name));
    // Room for what the labels show once a customer, a product and lines are in.
    lblCliente->setMinimumWidth(300);
    lblEndereco->setMinimumWidth(300);
    lblCidade->setMinimumWidth(200);
    lblDescricao->setMinimumWidth(300);
    for (QLabel *l : {lblCodCli, lblBairro, lblCNPJ, lblCPF, lblUnd, lblEstoque, lblPrVenda, lblPrCusto, lblPromocao,
                      lblVolumes, lblPeso, lblTotal, lblPedido})
        l->setMinimumWidth(110);

    grdItens = new platform::DBGrid(this);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setDataset(qryItens, {gridColumn(u"codprod"_s, u"Código"_s, 70),
                                    gridColumn(u"descricao"_s, u"Descrição"_s, 300),
                                    gridColumn(u"qt"_s, u"Qtde"_s, 70, u"##,##0.000"_s),
                                    gridColumn(u"ptabela"_s, u"Pr. Tabela"_s, 90, kMoney),
                                    gridColumn(u"punit"_s, u"Pr. Unit."_s, 90, kMoney),
                                    gridColumn(u"vlliq"_s, u"Valor"_s, 100, kMoney)});
    // With this policy Qt builds the context menu from the widget's own actions, so addAction() is
    // all it takes to put a command in it.
    grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    ExcluirItem1 = new QAction(u"Excluir Item"_s, grdItens);
    ExcluirItem1->setObjectName(u"ExcluirItem1"_s);
    grdItens->addAction(ExcluirItem1);

    // The header's menu: the main window's commands and the takeover of an order.
    Panel1->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (frmPincipal) {
        // A name the main window's action list does not know is left out of the menu. The import
        // commands are added after these, so they come last in it.
        for (const QString &name : {u"OpRegEstoque"_s, u"CadCliente"_s, u"CadProduto"_s, u"OpCalculoCustos"_s}) {
            if (QAction *action = frmPincipal->Action1->action(name))
                Panel1->addAction(action);
        }
    }
    ImportarPedido1 = new QAction(u"Importar pedido"_s, Panel1);
    ImportarPedido1->setObjectName(u"ImportarPedido1"_s);
    Panel1->addAction(ImportarPedido1);
    ImportarArquivo1 = new QAction(u"Importar Arquivo da Varduna"_s, Panel1);
    ImportarArquivo1->setObjectName(u"ImportarArquivo1"_s);
    Panel1->addAction(ImportarArquivo1);
}

void TfrmDigitacaoNF::layOut()
{
    setClientSize(900, 640);
    LayOutHeaderButtons({btnNovo, btnSalvar, btnCancelar, btnGeraArqNFe, btnSair});
    using namespace layout;
    // lblCFOP and lblPrompt go in as Caption widgets, not as plain texts, because the code changes
    // them later: rgTipoNotaClick() hides the first and prepare() writes the second.
    VBox{HBox{Group{u"Cliente"_s,
                    Form{{u"Código:", lblCodCli, u"Nome:", lblCliente},
                         {u"Endereço:", lblEndereco, u"Bairro:", lblBairro},
                         {u"Cidade:", lblCidade, u"CNPJ:", lblCNPJ},
                         {u"CPF:", lblCPF, u"", lblPedido}}},
              rgTipoNota},
         HBox{Form{{Caption{lblCFOP}, edtCFOP}}, lblDescCFOP, Stretch{}, btnVarduna, lblArquivo, ProgressBar1},
         Group{u"Produto"_s,
               VBox{HBox{Form{{Caption{lblPrompt}, edtCodProd}},
                         Form{{u"Quantidade:", edtQtde}},
                         Form{{u"Pr. Unitário:", edtPreco}},
                         Form{{u"Total:", lblTotalItem}},
                         btnInserir,
                         Stretch{}},
                    Form{{u"Descrição:", lblDescricao, u"Unidade:", lblUnd},
                         {u"Estoque:", lblEstoque, u"Pr. de Venda:", lblPrVenda},
                         {u"Pr. Custo:", lblPrCusto, u"Promoção:", lblPromocao}}}},
         grdItens,
         HBox{Stretch{}, Form{{u"Volumes:", lblVolumes, u"Pêso:", lblPeso, u"Total:", lblTotal}}}}
        .attachTo(Panel2);
}

void TfrmDigitacaoNF::connectHandlers()
{
    onClick(btnNovo, &TfrmDigitacaoNF::btnNovoClick);
    onClick(btnSalvar, &TfrmDigitacaoNF::btnSalvarClick);
    onClick(btnCancelar, &TfrmDigitacaoNF::btnCancelarClick);
    onClick(btnSair, &TfrmDigitacaoNF::btnSairClick);
    onClick(btnInserir, &TfrmDigitacaoNF::btnInserirClick);
    connect(rgTipoNota, &platform::RadioGroup::itemClicked, this,
            [this] { platform::guarded([this] { rgTipoNotaClick(); }); });
    connect(ExcluirItem1, &QAction::triggered, this, [this] { platform::guarded([this] { ExcluirItem1Click(); }); });
    connect(ImportarPedido1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImportarPedido1Click(); }); });
    connect(ImportarArquivo1, &QAction::triggered, this,
            [this] { platform::guarded([this] { ImportarArquivo1Click(); }); });
    onClick(btnVarduna, &TfrmDigitacaoNF::btnVardunaClick);
    // The exits carry the sequence of a line: the product fills in quantity and price, the
    // quantity is weighed against the stock, and the price against the cost. btnInserirClick()
    // makes the stock and cost checks again, as a field may be changed after its exit has run.
    auto *steps = new FieldSteps(this);
    steps->onExit(edtCodProd, [this] { edtCodProdExit(); });
    steps->onExit(edtQtde, [this] { edtQtdeExit(); });
    steps->onExit(edtPreco, [this] { edtPrecoExit(); });
    steps->onExit(edtCFOP, [this] { edtCFOPExit(); });
    linefields::figureFields(edtQtde, edtPreco);
    platform::onKeyPress(edtCFOP, [this](QChar &key) { DigitKeyFilter(key, edtCFOP->text()); });
}

// Only the customer's code is taken from the argument; the rest is read from the table. A code
// that finds nobody is not told here: btnNovoClick() later stops on the empty qryCliente. The last
// call brings the CFOP fields in line with the kind just set.
void TfrmDigitacaoNF::prepare(const InvoiceCustomer &customer)
{
    loadCustomer(customer.codcli);
    lblPrompt->setText(u"Digite o cógido \rinterno do produto:"_s);
    rgTipoNota->setItemIndex(Kind::Venda);
    btnGeraArqNFe->setVisible(false);
    rgTipoNotaClick();
}

bool TfrmDigitacaoNF::loadCustomer(const QVariant &codcli)
{
    platform::sql::reopen(qryCliente, {{"codcli", codcli}});
    showCustomer();
    return !qryCliente->IsEmpty();
}

void TfrmDigitacaoNF::showCustomer()
{
    const platform::Query &c = *qryCliente;
    lblCodCli->setText(c.FieldByName(u"codcli"_s).AsString());
    lblCliente->setText(c.FieldByName(u"cliente"_s).AsString());
    lblEndereco->setText(c.FieldByName(u"endereco"_s).AsString());
    lblBairro->setText(c.FieldByName(u"bairro"_s).AsString());
    lblCidade->setText(c.FieldByName(u"cidade"_s).AsString());
    lblCNPJ->setText(c.FieldByName(u"cnpj"_s).AsString());
    lblCPF->setText(c.FieldByName(u"cpf"_s).AsString());
}

// No button chosen (index -1) counts as a sale, which keeps the cost check on. The cast holds only
// while the captions of invoicing::typed::kindCaptions() stand in the order of Kind's values.
Kind TfrmDigitacaoNF::kind() const
{
    const int index = rgTipoNota->itemIndex();
    return index < 0 ? Kind::Venda : static_cast<Kind>(index);
}

// Goods that come in need no stock, so stockRefused() lets a line pass when this is true.
bool TfrmDigitacaoNF::entryCfop() const
{
    return invoicing::typed::bringsGoodsIn(kind(), edtCFOP->text());
}

// Hiding the field does not empty it: a CFOP typed under Outras is still in edtCFOP after the kind
// changes, so whoever reads the text must look at kind() as well.
void TfrmDigitacaoNF::rgTipoNotaClick()
{
    const bool outras = kind() == Kind::Outras;
    lblCFOP->setVisible(outras);
    edtCFOP->setVisible(outras);
    lblDescCFOP->setVisible(outras);
}

// Both codes need at least four characters once trimmed: "5102" passes, "510" or a blank one
// stops. Asked before an order is created or taken over, so a refusal leaves nothing behind in the
// database.
bool TfrmDigitacaoNF::saleCfopsFilled()
{
    std::unique_ptr<platform::Query> parameters(
        ParametersColumns("cfop_venda_dentro_estado, cfop_venda_fora_estado"));
    parameters->Open();
    if (trimmed(*parameters, u"cfop_venda_fora_estado"_s).size() < 4
        || trimmed(*parameters, u"cfop_venda_dentro_estado"_s).size() < 4) {
        platform::Warn(this, kCfopVenda, platform::titles::Atencao);
        return false;
    }
    return true;
}

// Turns on the entry fields, Save and Cancel, and turns off New and Exit. Insert stays off until a
// product is found. The order numbers are left alone, which lets btnSalvarClick() call this to go
// back to the same order after a failed build.
void TfrmDigitacaoNF::enterTyping()
{
    m_state = State::Typing;
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQtde),
                       static_cast<QWidget *>(edtPreco)})
        w->setEnabled(true);
    btnNovo->setEnabled(false);
    btnSair->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancelar->setEnabled(true);
    btnInserir->setEnabled(false);
    rgTipoNotaClick();
}

// Changes only the state and the controls. m_numped, m_typing and m_takenOver keep their values,
// so a caller that gives the order up must reset them itself before showOrder().
void TfrmDigitacaoNF::enterIdle()
{
    m_state = State::Idle;
    for (QWidget *w : {static_cast<QWidget *>(edtCodProd), static_cast<QWidget *>(edtQtde),
                       static_cast<QWidget *>(edtPreco)})
        w->setEnabled(false);
    btnNovo->setEnabled(true);
    btnSair->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancelar->setEnabled(false);
    btnInserir->setEnabled(false);
}

// Puts back the texts the fields were created with. The product, the customer, the CFOP and the
// grid are not touched; btnSalvarClick() relies on that, as it reads edtCFOP after this call.
void TfrmDigitacaoNF::clearEdits()
{
    edtCodProd->setText(u"0"_s);
    edtQtde->setText(u"0,0"_s);
    edtPreco->setText(u"0,00"_s);
    lblTotalItem->setText(u"0,00"_s);
    m_lineValue = {};
}

// Rereads the header, the lines and the totals, in that order, and fills the labels from them.
// linesAsShown() later hands these same reads to the invoice builder, so call this after every
// change to the order. An order number of 0 stands for no order and empties the order label.
void TfrmDigitacaoNF::showOrder()
{
    platform::sql::reopen(qryPedido, {{"numped", m_numped}});
    // The order's customer is the one the window shows, as the order now
    // names it (another desk may have changed it).
    if (!qryPedido->IsEmpty() && qryCliente->Active() &&
        qryPedido->FieldByName(u"codcli"_s).AsInteger() != qryCliente->FieldByName(u"codcli"_s).AsInteger())
        loadCustomer(qryPedido->FieldByName(u"codcli"_s).value());
    // For an order of the window's own both numbers are equal, and the query's "in" still gives
    // each line once. After a takeover they bring in the saved order's lines and those of the
    // typing.
    platform::sql::reopen(qryItens, {{"numped", m_numped}, {"digitacao", m_typing}});
    platform::sql::reopen(qryTotais, {{"numped", m_numped}, {"digitacao", m_typing}});
    lblVolumes->setText(platform::FormatFloat(u"##,##0.000"_s, qryTotais->FieldByName(u"volumes"_s).AsFloat()));
    lblPeso->setText(platform::FormatFloat(u"##,##0.000"_s, qryTotais->FieldByName(u"peso"_s).AsFloat()));
    lblTotal->setText(platform::FormatFloat(kMoney, qryTotais->FieldByName(u"total"_s).AsFloat()));
    lblPedido->setText(m_numped != 0 ? u"Pedido: \r"_s + QString::number(m_numped) : QString());
}

void TfrmDigitacaoNF::btnNovoClick()
{
    // A query never opened and one that found nobody are both stopped here, since the order is
    // created for the customer in this row.
    if (!qryCliente->Active() || qryCliente->IsEmpty()) {
        platform::Warn(this, kSemCliente, platform::titles::Atencao);
        return;
    }
    if (!saleCfopsFilled())
        return;
    // The order first: one the server refused leaves the window idle.
    m_numped = typedorder::create(qryCliente->FieldByName(u"codcli"_s).AsInteger());
    // A new order is typed into directly, so its lines and its header share one number;
    // takeOverOrder() sets the two apart.
    m_typing = m_numped;
    enterTyping();
    m_takenOver = false;
    clearEdits();
    showOrder();
    // Only after enterTyping(): a disabled field cannot take the focus.
    edtCodProd->setFocus();
}

// Without a product the figures are left blank, so that a missing one is not taken for a product
// at 0,00. The stock shown is m_available, which the caller must have read from the same row
// beforehand.
void TfrmDigitacaoNF::showProduct()
{
    const platform::Query &p = *qryProduto;
    lblDescricao->setText(p.FieldByName(u"descricao"_s).AsString());
    lblUnd->setText(p.FieldByName(u"und"_s).AsString());
    lblEstoque->setText(p.IsEmpty() ? QString() : platform::FormatFloat(u"##,##0.000"_s, m_available));
    lblPrVenda->setText(p.IsEmpty() ? QString() : platform::FormatFloat(kMoney, p.FieldByName(u"punit"_s).AsFloat()));
    lblPrCusto->setText(p.IsEmpty() ? QString()
                                    : platform::FormatFloat(kMoney, p.FieldByName(u"custocont"_s).AsFloat()));
    lblPromocao->setText(p.IsEmpty() ? QString()
                                     : platform::FormatFloat(kMoney, p.FieldByName(u"prconcorrente"_s).AsFloat()));
}

// Looks the product up under the stock rule, then offers quantity 1 at the price in prconcorrente
// and opens Insert. A product the rule leaves out is not found, just like an unknown code, and
// leads to the search.
void TfrmDigitacaoNF::edtCodProdExit()
{
    if (m_state != State::Typing)
        return;
    if (edtCodProd->text().trimmed().isEmpty())
        edtCodProd->setText(u"0"_s);
    std::unique_ptr<platform::Query> parameters(ParametersColumns("IncluiEstoque, ControlaEstoque"));
    parameters->Open();
    bool ok = false;
    const qint64 code = edtCodProd->text().trimmed().toLongLong(&ok);
    // A text that is no number searches for -1, so the product found before does not stay behind.
    // With IncluiEstoque at S, quota 10 and qtestoque 4 leave 6 available, while quota 4 and
    // qtestoque 4 find no row unless ControlaEstoque is N.
    platform::sql::reopen(qryProduto,
                          {{"codprod", ok ? code : -1},
                           {"inclui", parameters->FieldByName(u"IncluiEstoque"_s).AsString() == u"S"_s},
                           {"livre", parameters->FieldByName(u"ControlaEstoque"_s).AsString() == u"N"_s}});
    m_available = qryProduto->FieldByName(u"disponivel"_s).AsFloat();
    // Products sold whole take whole quantities.
    linefields::wholeQuantity(edtQtde, qryProduto->FieldByName(u"TipoFracionamento"_s).AsString() == u"INTEIRO"_s);
    showProduct();
    if (!qryProduto->IsEmpty()) {
        edtQtde->setText(u"1"_s);
        // This format has no grouping, unlike kMoney, because the text goes into a field that is
        // read back as a figure.
        edtPreco->setText(platform::FormatFloat(u"0.00"_s, qryProduto->FieldByName(u"prconcorrente"_s).AsFloat()));
        // Setting the texts runs no exit handler of those fields, so the total is worked out here.
        computeLine();
        btnInserir->setEnabled(true);
        return;
    }
    btnInserir->setEnabled(false);
    // The search is given this same method to call, so a product picked there goes through the
    // same lookup, stock rule and filling as a typed one.
    if (platform::Ask(this, kNaoEncontrado, platform::titles::Atencao))
        openSearch(windows::TfrmProcProdNF, edtCodProd, [this] { edtCodProdExit(); });
}

// Refuses only when stock is controlled, the quantity is above what is available, and the goods
// are not coming in. With 6 available, 6 passes and leaves 0, while 7 is refused. Only S turns
// this check on, whereas the lookup in edtCodProdExit() drops its stock condition only at N.
bool TfrmDigitacaoNF::stockRefused(double quantity) const
{
    std::unique_ptr<platform::Query> parameters(ParametersColumns("ControlaEstoque"));
    parameters->Open();
    if (parameters->FieldByName(u"ControlaEstoque"_s).AsString() != u"S"_s)
        return false;
    if (m_available - quantity >= 0)
        return false;
    return !entryCfop();
}

// The line's value from the typed quantity and price, when both read.
void TfrmDigitacaoNF::computeLine()
{
    const auto amounts = linefields::typedAmounts(edtQtde, edtPreco);
    if (!amounts)
        return;
    // Reached only when both figures read; otherwise the members and the label keep the last good
    // line. btnInserirClick() does not use these members but reads the fields anew.
    std::tie(m_quantity, m_price) = *amounts;
    m_lineValue = m_price * m_quantity;
    lblTotalItem->setText(platform::FormatFloat(kMoney, m_lineValue));
}

void TfrmDigitacaoNF::edtQtdeExit()
{
    if (m_state != State::Typing)
        return;
    linefields::quantityAtLeastOne(edtQtde);
    // A figure that reads no way, or past what the field keeps, is refused
    // here, before any stock is weighed against it.
    double quantity = typedFigure(edtQtde);
    if (qryProduto->Active() && qryProduto->FieldByName(u"TipoFracionamento"_s).AsString() == u"MEIA"_s) {
        // The rounded quantity is written back and read again, so the stock is weighed against
        // what the field now shows and the line will carry.
        edtQtde->setText(RoundQuantityText(platform::FloatToStr(quantity)));
        quantity = typedFigure(edtQtde);
    }
    if (stockRefused(quantity)) {
        // Insert is closed and the total is left as it was. Insert opens again when the product or
        // price field is left with a product found, which is why btnInserirClick() asks
        // stockRefused() once more.
        btnInserir->setEnabled(false);
        platform::Warn(this, kSemEstoque, platform::titles::Atencao);
        return;
    }
    computeLine();
}

void TfrmDigitacaoNF::edtPrecoExit()
{
    if (m_state != State::Typing)
        return;
    linefields::priceAtLeastOne(edtPreco);
    const platform::Money price = typedMoney(edtPreco);
    // Only a plain sale is held to the cost here; for Outras it depends on the CFOP, which
    // btnInserirClick() looks at. The comparison is strict: with a cost of 10,00, a price of 10,00
    // passes and 9,99 does not.
    if (kind() == Kind::Venda && qryProduto->Active() && !qryProduto->IsEmpty()
        && price < qryProduto->FieldByName(u"custocont"_s).AsMoney()) {
        btnInserir->setEnabled(false);
        platform::Warn(this, kAbaixoCusto, platform::titles::Atencao);
        // The total is still worked out, so the label agrees with the refused price left in the
        // field.
        computeLine();
        return;
    }
    btnInserir->setEnabled(qryProduto->Active() && !qryProduto->IsEmpty());
    computeLine();
}

void TfrmDigitacaoNF::edtCFOPExit()
{
    if (edtCFOP->text().trimmed().isEmpty())
        edtCFOP->setText(u"0"_s);
    // A text that is no number becomes 0 and is searched as such. A code not found is told and the
    // field goes back to 0.
    const auto found = platform::sql::rows(kCfop, {{"cfop", edtCFOP->text().trimmed().toInt()}});
    if (found->IsEmpty()) {
        lblDescCFOP->clear();
        platform::Inform(this, kCfopNaoEncontrado, platform::titles::Informacao);
        edtCFOP->setText(u"0"_s);
        return;
    }
    lblDescCFOP->setText(found->FieldByName(u"descricao"_s).AsString());
    // An entry CFOP is only pointed out: the code stays in the field, and entryCfop() may then
    // lift the stock check for the line.
    if (invoicing::isEntryCfop(edtCFOP->text())) {
        QApplication::beep();
        platform::Warn(this, kCfopEntrada, platform::titles::Atencao);
    }
}

// The product's fiscal data, then the customer's address; the first missing
// one is told and stops the line.
bool TfrmDigitacaoNF::fiscalDataRefused()
{
    const platform::Query &p = *qryProduto;
    const platform::Query &c = *qryCliente;
    struct Check
    {
        const platform::Query &row;
        QString field;
        int least;
        QString message;
    };
    // The number is the least length after trimming, not a check of the content. A cep needs 9
    // characters, so "12345-678" passes and "12345678" does not. Product fields come first, so the
    // product's gaps are told before the customer's.
    const QList<Check> checks{
        {p, u"codgenero"_s, 2, u"Este produto está sem o Gênero informado no cadastro de produtos."_s},
        {p, u"NomenclaturaMercosul"_s, 5,
         u"Este produto está sem a Nomenclatura do Mercosul informada no cadastro de produtos."_s},
        {p, u"cst"_s, 1, u"Este produto está sem a Tributação do CST informada no cadastro de produtos."_s},
        {p, u"und"_s, 1, u"Este produto está sem a Unidade de Vendas informada no cadastro de produtos."_s},
        {c, u"endereco"_s, 5, u"Cliente está sem Endereço informado no Cadastro de Cliente"_s},
        {c, u"bairro"_s, 2, u"Cliente está sem Bairro informado no Cadastro de Cliente"_s},
        {c, u"numero"_s, 1, u"Cliente está sem o Número do Endereço informado no Cadastro de Cliente"_s},
        {c, u"cep"_s, 9, u"Cliente está sem o Número do CEP informado no Cadastro de Cliente"_s},
        {c, u"cidade"_s, 2, u"Cliente está sem a Cidade informada no Cadastro de Cliente"_s},
        {c, u"codmunicipio"_s, 7,
         u"Cliente está sem o Número do Código do Município informado no Cadastro de Cliente"_s},
        {c, u"uf"_s, 2, u"Cliente está sem a UF informada no Cadastro de Cliente"_s},
    };
    for (const Check &check : checks) {
        if (trimmed(check.row, check.field).size() < check.least) {
            platform::Warn(this, check.message, platform::titles::Atencao);
            return true;
        }
    }
    return false;
}

// Takes the line through its refusals, from state and product to fiscal data, figures, cost, stock
// and the customer's state, and adds it only when none applies. Each refusal returns before
// anything is written, with the typed texts left in place.
void TfrmDigitacaoNF::btnInserirClick()
{
    if (m_state != State::Typing || !qryProduto->Active() || qryProduto->IsEmpty())
        return;
    std::unique_ptr<platform::Query> parameters(ParametersColumns("VendaCeara, CriticaDadosNFe"));
    parameters->Open();
    const QString companyUf = platform::sql::value(kCompanyUf).toString();
    const QString customerUf = qryCliente->FieldByName(u"uf"_s).AsString();
    // All the conditions must hold together: company and customer both in CE, the parameter at N
    // and the product marked S. A customer in another state is not stopped here.
    if (companyUf == customerUf && customerUf == u"CE"_s
        && parameters->FieldByName(u"VendaCeara"_s).AsString() == u"N"_s
        && qryProduto->FieldByName(u"Calcados"_s).AsString() == u"S"_s) {
        platform::ShowError(this, kCalcados, platform::titles::Atencao);
        return;
    }
    if (parameters->FieldByName(u"CriticaDadosNFe"_s).AsString() == u"S"_s && fiscalDataRefused())
        return;
    if (linefields::refused(edtQtde, edtPreco))
        return;
    const auto amounts = linefields::typedAmounts(edtQtde, edtPreco);
    // Figures that do not read were already told by refused(), so what is left for this check is a
    // quantity of zero.
    if (!amounts || amounts->first <= 0) {
        platform::Warn(this, u"Informe a quantidade e o preço do item."_s, platform::titles::Atencao);
        return;
    }
    const auto [quantity, price] = *amounts;
    // Left empty unless the kind is Outras, since the hidden field may still hold an earlier code.
    const QString cfop = kind() == Kind::Outras ? edtCFOP->text().trimmed() : QString();
    const bool saleCfop = kind() == Kind::Outras
        && (cfop == u"5102"_s || cfop == u"6102"_s || cfop == u"6101"_s || cfop == u"5101"_s);
    // These four CFOPs put a line typed under Outras under the same cost floor as a plain sale;
    // with other codes the price may go below cost.
    if ((kind() == Kind::Venda || saleCfop) && price < qryProduto->FieldByName(u"custocont"_s).AsMoney()) {
        platform::Warn(this, kAbaixoCusto, platform::titles::Atencao);
        btnInserir->setEnabled(false);
        return;
    }
    if (stockRefused(quantity)) {
        btnInserir->setEnabled(false);
        platform::Warn(this, kSemEstoque, platform::titles::Atencao);
        return;
    }
    // Asked even when CriticaDadosNFe is off, because that setting skips the uf check in
    // fiscalDataRefused().
    if (customerUf.trimmed().size() < 2) {
        platform::Warn(this, kSemUf, platform::titles::Atencao);
        return;
    }
    typedorder::TypedLine line{qryProduto->FieldByName(u"codprod"_s).AsInteger(), quantity, price,
                               price * quantity};
    // The line carries the product as the clerk saw it, so a change made at another desk comes
    // back as RowChanged and is not sold unseen.
    line.shown = {typedorder::productAsShown(*qryProduto)};
    typedorder::Outcome outcome;
    try {
        outcome = typedorder::addLine(m_typing, qryCliente->FieldByName(u"codcli"_s).AsInteger(), line);
    } catch (const platform::sql::RowChanged &changed) {
        // The product shown as it now is; the quantity and price typed stay.
        qryProduto->Refresh();
        // Read again before showProduct(), which shows this member, and so that the next stock
        // check uses the refreshed row.
        m_available = qryProduto->FieldByName(u"disponivel"_s).AsFloat();
        showProduct();
        btnInserir->setEnabled(!qryProduto->IsEmpty());
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    if (outcome != typedorder::Outcome::Done) {
        platform::Warn(this, u"Este pedido foi alterado em outra estação. Não posso incluir o item."_s,
                       platform::titles::Atencao);
        return;
    }
    showOrder();
    // Closed until a product is looked up again or the price field is left, so a second press does
    // not add the same line twice.
    btnInserir->setEnabled(false);
}

void TfrmDigitacaoNF::ExcluirItem1Click()
{
    if (m_state != State::Typing || !qryItens->Active() || qryItens->IsEmpty())
        return;
    if (!platform::Ask(this, kExcluirItem, platform::titles::Atencao))
        return;
    // Only the line as the grid shows it: one another desk changed meanwhile
    // is told, kept, and shown as it now is. A line of an order taken over
    // stays in it, marked taken off by this typing, until the invoice is built.
    try {
        const platform::sql::RowAsRead line = typedorder::lineAsShown(*qryItens, m_numped);
        // In a takeover the grid mixes two sources: a line whose numped is not m_typing belongs to
        // the saved order and is only marked, while one typed here is really deleted.
        if (m_takenOver && qryItens->FieldByName(u"numped"_s).AsInteger() != m_typing) {
            // Remembered only when the mark was made, because linesAsShown() passes this list to
            // the invoice builder.
            if (typedorder::takeOffLine(m_numped, m_typing, line) == typedorder::Outcome::Done)
                m_takenOff.append(line);
        } else {
            typedorder::deleteLine(m_typing, line);
        }
    } catch (const platform::sql::RowChanged &changed) {
        // The order is reread before the message, so the clerk reads the warning over the lines as
        // they now are.
        showOrder();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    showOrder();
}

void TfrmDigitacaoNF::ImportarPedido1Click()
{
    // New is enabled exactly when no typing is open, as enterTyping() and enterIdle() set it, so
    // it serves as the test. It is on again after a saved invoice, and another order can be taken
    // over then.
    if (!btnNovo->isEnabled()) {
        platform::Warn(this, kEmDigitacao, platform::titles::Atencao);
        return;
    }
    SearchTarget target;
    // The search hands the chosen number to takeOverOrder(), whose answer goes back to it.
    target.fill = [this](const QVariant &numped) { return takeOverOrder(numped); };
    platform::OpenWindowWith(windows::TfrmProcPedido, this, target);
}

void TfrmDigitacaoNF::ImportarArquivo1Click()
{
    btnVarduna->setVisible(true);
}

// The supplier's file goes into the order being typed; it is deleted once
// every line of it went in, and kept when a line was refused, to be checked.
void TfrmDigitacaoNF::btnVardunaClick()
{
    if (m_state != State::Typing) {
        platform::Warn(this, u"Clique em Novo antes de importar o arquivo."_s, platform::titles::Atencao);
        return;
    }
    const QString path = platform::OpenFileName(u"Arquivos Texto (*.txt)"_s, this, u"Localizar Arquivo Magnético"_s,
                                                u"C:\\Notas"_s);
    if (path.isEmpty())
        return;
    lblArquivo->setText(QFileInfo(path).fileName());
    lblArquivo->setVisible(true);
    const QStringList lines = platform::readWindowsTextFile(path);
    // On a No the button and the file name stay in view, so the import can be started again.
    if (!platform::Ask(this, kProsseguirImportacao, platform::titles::Atencao))
        return;
    ProgressBar1->setVisible(true);
    ProgressBar1->setRange(0, int(lines.size()));
    ProgressBar1->setValue(0);
    // The remembered texts belong to one typing only. If a file of three lines had one refused,
    // the other two are kept here, and the mended file adds just the third. Another order starts
    // with an empty list, so the same file goes in whole there.
    if (m_fileOrder != m_typing) {
        m_fileOrder = m_typing;
        m_fileLines.clear();
    }
    // The lines go to m_typing, not m_numped, so an order taken over is not altered by the import.
    const auto result = invoicing::supplierfile::import(m_typing, qryCliente->FieldByName(u"codcli"_s).AsInteger(),
                                                         lines, m_fileLines, [this](int done) {
                                                             // Drawn again when the percentage shown moves,
                                                             // not at every line of a long file.
                                                             const int total = std::max(ProgressBar1->maximum(), 1);
                                                             // Whole-number division: with 500 lines the
                                                             // percentage moves at every fifth, as 4 gives 0 and
                                                             // 5 gives 1. The total is held at 1 or more so it
                                                             // can divide.
                                                             const bool moved = done * 100 / total
                                                                 != (done - 1) * 100 / total;
                                                             ProgressBar1->setValue(done);
                                                             if (moved)
                                                                 ProgressBar1->repaint();
                                                         });
    // Added only after the import has returned; one that throws leaves the list as it was, in step
    // with the order.
    m_fileLines += result.importedLines;
    showOrder();
    btnInserir->setEnabled(false);
    QString told = invoicing::supplierfile::summary(result);
    if (result.refused.isEmpty())
        QFile::remove(path);
    else
        told += u"\rO arquivo foi mantido para conferência."_s;
    platform::Inform(this, told, platform::titles::Informacao);
    btnVarduna->setVisible(false);
    lblArquivo->setVisible(false);
    ProgressBar1->setVisible(false);
}

bool TfrmDigitacaoNF::takeOverOrder(const QVariant &numped)
{
    if (!qryCliente->Active() || qryCliente->IsEmpty()) {
        platform::Warn(this, kSemCliente, platform::titles::Atencao);
        return false;
    }
    // Null both for a number that finds no order and for an order without a customer; in either
    // case nothing is taken over.
    const QVariant codcli = platform::sql::value(kOrderCustomer, {{"numped", numped}});
    if (codcli.isNull())
        return false;
    // The order's own customer replaces the one on the window, since the lines and the invoice
    // will be for that customer.
    loadCustomer(codcli);
    rgTipoNota->setItemIndex(Kind::Venda);
    if (!saleCfopsFilled())
        return true;
    // The order stays as saved: what is typed over it is this typing's.
    const qint64 typing = typedorder::takeOver(numped.toLongLong(), codcli.toLongLong());
    // Zero means the takeover was refused. The window's state and order numbers are changed only
    // below this point, so it stays idle.
    if (typing == 0) {
        platform::Warn(this, u"Este pedido foi alterado em outra estação. Não posso importá-lo."_s,
                       platform::titles::Atencao);
        return false;
    }
    enterTyping();
    m_numped = numped.toLongLong();
    m_typing = typing;
    // The marks belong to one typing, so an earlier takeover's list must not reach this one's
    // invoice.
    m_takenOff.clear();
    m_takenOver = true;
    clearEdits();
    showOrder();
    return true;
}

// Gathers the header, each line, the total and the lines taken off as the window last read them,
// without asking the server again. A fresh read here would hide another desk's change from the
// comparison. Needs showOrder() to have run for the current order.
invoicing::typed::OrderAsShown TfrmDigitacaoNF::linesAsShown() const
{
    invoicing::typed::OrderAsShown shown;
    shown.header = invoicing::typed::headerAsShown(*qryPedido);
    for (int row = 0; row < qryItens->RecordCount(); ++row)
        qryItens->readRow(row, [&] { shown.lines.append(typedorder::lineAsShown(*qryItens, m_numped)); });
    shown.total = qryTotais->FieldByName(u"total"_s).AsMoney();
    // Zero tells the builder that no order was taken over and the lines are the order's own.
    shown.typing = m_takenOver ? m_typing : 0;
    shown.takenOff = m_takenOff;
    return shown;
}

void TfrmDigitacaoNF::btnSalvarClick()
{
    if (m_state != State::Typing)
        return;
    if (!platform::Ask(this, kSalvar, platform::Title(u"Pegunta"_s)))
        return;
    // The invoice is built from the lines the grid shows, as read: another
    // desk's change to the order since is told, never invoiced unseen.
    if (qryItens->IsEmpty()) {
        if (!platform::Ask(this, kSemItens, platform::titles::Atencao))
            return;
        // With no lines left there is nothing to invoice: an order of the window's own is dropped,
        // but for one taken over only the typing goes and the saved order stays.
        if (m_takenOver)
            typedorder::dropTyping(m_typing, {});
        else
            typedorder::drop(m_numped);
        m_numped = 0;
        m_typing = 0;
        m_takenOver = false;
        enterIdle();
        clearEdits();
        showOrder();
        return;
    }
    // The invoice goes to the customer of the order's header as the window
    // read it, over its discount and net as read, compared under the order's
    // lock. A refusal keeps the typing whole and shows the order as it now
    // is, for the next Save to invoice what the clerk then sees.
    const invoicing::typed::OrderAsShown shown = linesAsShown();
    // The window leaves typing before the build, so Save and Insert are off while it runs. Each
    // failure that lets the clerk try again must therefore call enterTyping(); the order numbers
    // were kept for it.
    enterIdle();
    clearEdits();
    btnGeraArqNFe->setVisible(true);
    invoicing::IssuedInvoice issued;
    try {
        issued = invoicing::typed::build(m_numped, kind(), edtCFOP->text(), shown);
    } catch (const platform::sql::RowChanged &changed) {
        btnGeraArqNFe->setVisible(false);
        // The lines are reread as well, unlike in the refusals below: the next Save compares with
        // what is on show, and stale lines would be refused again.
        enterTyping();
        showOrder();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    } catch (const invoicing::typed::InvalidCfop &) {
        platform::Warn(this, kCfopInvalido, platform::titles::Atencao);
        btnGeraArqNFe->setVisible(false);
        enterTyping();
        return;
    } catch (const invoicing::typed::NoLines &) {
        platform::Warn(this, kSemItensNota, platform::titles::Atencao);
        btnGeraArqNFe->setVisible(false);
        enterTyping();
        return;
    } catch (const invoicing::OrderAlreadyInvoiced &e) {
        // Invoiced elsewhere meanwhile: what was typed over it goes.
        if (m_takenOver)
            typedorder::dropTyping(m_typing, {});
        // The order can take no more lines, so the window does not return to typing. enterIdle()
        // has already opened New, and the file button stays visible, as an invoice exists.
        m_state = State::Saved;
        platform::Warn(this, e.message(), platform::titles::Atencao);
        return;
    } catch (const invoicing::NoInvoiceNumber &) {
        platform::Warn(this, invoicing::NoInvoiceNumber::message(), platform::titles::Atencao);
        btnGeraArqNFe->setVisible(false);
        enterTyping();
        return;
    } catch (...) {
        // The invoice is written whole or not at all: when the server refused
        // it, the order is still being typed and "Salvar" may be pressed again.
        btnGeraArqNFe->setVisible(false);
        enterTyping();
        // Passed on once the window is back in typing, so that the error still reaches the caller.
        throw;
    }
    // The order numbers are not reset, so the grid, totals and order label keep showing what was
    // invoiced until the next order starts.
    m_state = State::Saved;
    platform::Inform(this, issued.message(), platform::titles::Informacao);
}

void TfrmDigitacaoNF::btnCancelarClick()
{
    if (m_state != State::Typing)
        return;
    if (!platform::Ask(this, kCancelar, platform::titles::Atencao))
        return;
    // An order taken over is someone else's: only this typing goes (the
    // lines typed, as the grid shows them, and the marks of the lines taken
    // off); one another desk changed meanwhile is told and the typing goes
    // on, the order shown as it now is.
    typedorder::Outcome outcome = typedorder::Outcome::Done;
    try {
        // Only the takeover sends the lines on show to be compared; an order of the window's own
        // is dropped by its number.
        outcome = m_takenOver ? typedorder::dropTyping(m_typing, linesAsShown().lines)
                              : typedorder::drop(m_numped);
    } catch (const platform::sql::RowChanged &changed) {
        showOrder();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    // The order stays in this case, but the window lets go of it all the same and turns idle
    // below.
    if (outcome == typedorder::Outcome::Invoiced)
        platform::Warn(this, u"Este pedido já tem nota fiscal emitida. Não posso excluí-lo."_s,
                       platform::titles::Atencao);
    enterIdle();
    // Reset before showOrder(), which would otherwise read the dropped order's numbers again.
    m_numped = 0;
    m_typing = 0;
    m_takenOver = false;
    clearEdits();
    showOrder();
}

void TfrmDigitacaoNF::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDigitacaoNF)
