/*
 * Edits the parameters row and, silently alongside it, the company row, in a window with four
 * tabs. Each control is tied to one column of qryParametros by a binder, so the click handlers
 * never copy values between controls and row themselves. The constructor creates the controls,
 * arranges them, connects them and only then opens the queries, since each step uses pointers and
 * hooks set up by the one before. "Editar" puts both rows in editing, "Salvar" posts both in one
 * transaction and "Cancelar" drops both, while setEditing keeps the buttons in step with that
 * state. The account, currency, bank and layout queries only feed the combo boxes.
 */
#include "app/shell/tfrmparametros.h"
#include "app/charcase.h"
#include "app/fieldkit.h"
#include "app/parameters.h"

#include "app/actionlist.h"
#include "app/logincontext.h"
#include "app/shell/commands.h"
#include "app/tfrmpincipal.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "app/windownames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// There is no filter and no order here: the window works with the row the query stands on after
// opening, and takes from it the codempresa for a parameters row that has none.
constexpr auto kEmpresa = "select * from cadempresa";

// What the code fields of the other pages choose from, each row shown with
// its code, as the registers and the refusals name them.
constexpr auto kContas =
    "select codconta, concat(codconta, ' - ', descricao) nome from cadcontagerencial order by descricao";
// The alias "nome" is required in each of these lists, because choiceOf asks for the shown text by
// that name.
constexpr auto kMoedas = "select codmoeda, concat(codmoeda, ' - ', moeda) nome from cadmoeda order by moeda";
constexpr auto kBancos = "select codbanco, concat(codbanco, ' - ', banco) nome from cadbanco order by banco";
constexpr auto kLayouts =
    "select CodLayout, concat(CodLayout, ' - ', Descricao) nome from cadlayoutnf order by Descricao";
// showName binds the typed code to :codigo and reads the first column of the result, so a changed
// statement has to keep both the parameter's name and the customer's name in first place.
constexpr auto kCliente = "select cliente from cadcliente where codcli = :codigo";
constexpr auto kFornecedor = "select fornecedor from cadfornec where codfornec = :codigo";

// The largest CFOP: four digits.
constexpr double kLargestCfop = 9999;
// The largest signed 32-bit integer, 2^31 - 1. It bounds the customer and supplier codes as well
// as the invoice, form and seal numbers.
constexpr double kLargestCode = 2147483647;

// The S/N switches of the page: column, caption, hint.
struct Switch
{
    // Used twice: as the bound column and, after "dbchk", as the check box's object name. It goes
    // through fromLatin1, so it has to stay plain ASCII, unlike the caption.
    const char *column;
    const char *caption; // UTF-8
    // Left null where the caption is enough; createControls tests for that before it sets a
    // tooltip.
    const char *hint = nullptr;
};

// The order here is the order on screen, from top to bottom of the first tab's right column. A new
// entry is enough to get a bound check box: createControls builds one for each row and
// layoutControls places whatever ended up in switches.
const Switch kSwitches[] = {
    {"MostraSite", "Mostrar Navegador WEB",
     "Este parâmetro mostra o navegador na tela do programa"},
    {"UsaMontagemNova", "Usa a Montagem Nova"},
    {"LancContReceberPedido", "Lança Contas Receber no Pedido"},
    {"GeraEstoque", "Gera Estoque"},
    {"UsaControlCheques", "Usa Controle de Cheques"},
    {"ControlaEstoque", "Controla Estoque"},
    {"VendaCeara", "Venda para Ceará"},
    {"CriticaDadosNFe", "Validar dodos NFe"},
    {"permitevenderqqpreco", "Vender abaixo do Menor Preço",
     "Neste parâmetro, no momento em que o operador colocar o preço unitário o sistema "
     "verificará se está ou não abaixo do menor preço."},
    {"VendeCliAtraso", "Vender para Clientes em Atraso",
     "O sistema não deixará vender para clientes em atraso."},
    {"BaixaCHCustodia", "Baixa Cheques Custodiados"},
    {"BaixaCHDeposito", "Baixa Cheques Depositados"},
    {"BaixaCHPagFornec", "Baixa Cheques Pagos a Fornecedores"},
    {"BaixaCHEncerramento", "Baixa Cheques no Encerramento do Caixa"},
    {"IncluiEstoque", "Controla Estoque Mínimo"},
    {"ImpMatricial", "Imprimir Pedido em Formato Matricial"},
    {"ImpCupom", "Imprimir Pedido em Formato de Cupom Não Fiscal"},
    {"ImpLaser", "Imprimir Pedido em Formato Laser"},
};

// Only creates and names the button. Its place comes from layoutControls and its click from
// connectControls, so a new header button has to be added in both of those as well.
QPushButton *headerButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmParametros::TfrmParametros(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    createControls();
    layoutControls();
    connectControls();
    FormCreate();
}

// Places the edit on m_page, which must already point to the first tab, and binds it to
// qryParametros, which must already exist. It sets no number format: createControls does that
// afterwards, because prices take four decimals and percentages do not.
QLineEdit *TfrmParametros::numberEdit(const char *name, const char *column)
{
    auto *edit = new QLineEdit(m_page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    new platform::EditBinder(edit, qryParametros, QString::fromLatin1(column));
    return edit;
}

// Differs from numberEdit in taking the page from its caller and in setting the number rule
// itself: a whole count up to the given largest value, such as 9999 for a CFOP.
QLineEdit *TfrmParametros::wholeEdit(QWidget *page, const char *name, const char *column, double largest)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    new platform::EditBinder(edit, qryParametros, QString::fromLatin1(column));
    decimalField(edit, platform::TypedNumber::count(largest));
    return edit;
}

// The parameters row stores the key, while the combo shows the list's "nome". For an account,
// codconta goes into the column and the user reads the code and description joined by a dash. The
// same list query can serve many combos.
QComboBox *TfrmParametros::choiceOf(QWidget *page, const char *name, const char *column,
                                    platform::Query *list, const char *key)
{
    auto *combo = new QComboBox(page);
    combo->setObjectName(QString::fromLatin1(name));
    new platform::LookupComboBinder(combo, qryParametros, QString::fromLatin1(column), list,
                                    QString::fromLatin1(key), QStringLiteral("nome"));
    return combo;
}

// Adds no alignment, length limit or number rule. Callers that need one put it on the returned
// edit, as the invoice page does for its rates and for the kind of volumes.
QLineEdit *TfrmParametros::textEdit(QWidget *page, const char *name, const char *column)
{
    auto *edit = new QLineEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    new platform::EditBinder(edit, qryParametros, QString::fromLatin1(column));
    return edit;
}

// captions and values run in parallel: radio i shows captions[i] and has button id i, and the
// binder receives values in that same order. With "Sim", "Não" and "S", "N", id 0 stands for "S"
// and id 1 for "N". Both lists need the same length, and reordering one alone would swap the
// stored meanings.
QGroupBox *TfrmParametros::radioGroup(QWidget *page, const char *name, const QString &caption, const char *column,
                                      const QStringList &captions, const QStringList &values,
                                      QButtonGroup *&group)
{
    auto *box = new QGroupBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    // The group is handed back through the reference parameter, but the box is its parent and
    // deletes it, so the caller keeps only a plain pointer.
    group = new QButtonGroup(box);
    auto *layout = new QHBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        // The index makes the names distinct: the radios of rgVerEstoque are rgVerEstoque0 and
        // rgVerEstoque1.
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    new platform::RadioGroupBinder(group, qryParametros, QString::fromLatin1(column), values);
    return box;
}

void TfrmParametros::createControls()
{
    // The queries come before any control, because each binder made below is given the
    // qryParametros pointer when it is constructed.
    qryParametros = ParametersRow(this);
    qryParametros->setUpdateTable(QStringLiteral("cadparametos"), QStringLiteral("codempresa"));
    qryEmpresa = dataset("qryEmpresa", QString::fromLatin1(kEmpresa));
    qryEmpresa->setUpdateTable(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    sbConsultarDolar = headerButton(Panel1, "sbConsultarDolar", QStringLiteral("Dolar"));
    btnEditar = headerButton(Panel1, "btnEditar", QStringLiteral("Editar"));
    btnEditar->setIcon(Imagens(1));
    btnSalvar = headerButton(Panel1, "btnSalvar", QStringLiteral("Salvar"));
    btnSalvar->setIcon(Imagens(2));
    btnCancelar = headerButton(Panel1, "btnCancelar", QStringLiteral("Cancelar"));
    btnCancelar->setIcon(Imagens(3));
    btnSair = headerButton(Panel1, "btnSair", QStringLiteral("Sair [ESC]"));
    btnSair->setIcon(Imagens(6));
    btnMassa = headerButton(Panel1, "btnMassa", QStringLiteral("ALTERAÇÃO DE PREÇOS"));
    btnCadSecao = headerButton(Panel1, "btnCadSecao", QStringLiteral("Cadastro de Seção"));

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Made without a parent because addTab hands the page to the tab widget, which owns it from
    // then on. The other three pages are made the same way, and their tabs appear in the order of
    // the addTab calls.
    tsParametrosGerais = new QWidget;
    tsParametrosGerais->setObjectName(QStringLiteral("tsParametrosGerais"));
    PageControl1->addTab(tsParametrosGerais, QStringLiteral("Parâmetros Gerais"));
    // Must be set before the first numberEdit call below, which uses m_page as the parent. It
    // keeps pointing to the first tab afterwards; the other pages are passed around explicitly.
    m_page = tsParametrosGerais;

    dbedtVlOuroCompra = numberEdit("dbedtVlOuroCompra", "vlourocompra");
    dbedtVlDolar = numberEdit("dbedtVlDolar", "vldolar");
    dbedtIndice = numberEdit("dbedtIndice", "indice");
    // Hidden from the user, yet still bound to its column and given the same four-decimal rule as
    // the two prices below.
    dbedtIndice->setVisible(false);
    gbPercentuais = new QGroupBox(QStringLiteral("PERCENTUAIS DE LUCRO:"), m_page);
    gbPercentuais->setObjectName(QStringLiteral("gbPercentuais"));
    dbedtMgLucro = numberEdit("dbedtMgLucro", "mglucro");
    dbedtMgLucroBruto = numberEdit("dbedtMgLucroBruto", "mglucroBruto");
    dbedtMgLucroAcessorio = numberEdit("dbedtMgLucroAcessorio", "mglucroAcessorio");
    dbedtMarkupKit = numberEdit("dbedtMarkupKit", "MarkupKit");
    dbedtMarkupForYou = numberEdit("dbedtMarkupForYou", "MarkupForYou");
    dbedtMinLucroFolheado = numberEdit("dbedtMinLucroFolheado", "MinLucroFolheado");
    dbedtMinLucroBruto = numberEdit("dbedtMinLucroBruto", "MinLucroBruto");
    dbedtMinLucroAcessorio = numberEdit("dbedtMinLucroAcessorio", "MinLucroAcessorio");
    dbedtMinLucroKIT = numberEdit("dbedtMinLucroKIT", "MinLucroKIT");
    dbedtMinLucroForYou = numberEdit("dbedtMinLucroForYou", "MinLucroForYou");
    dbedtVlVendaComsimidor = numberEdit("dbedtVlVendaComsimidor", "VlVendaComsimidor");
    // The gold and dollar prices and the index as money with four decimals,
    // as the price formation takes them; percentages and the consumer's sale
    // value to the hundredth. None takes a sign.
    for (QLineEdit *e : {dbedtVlOuroCompra, dbedtVlDolar, dbedtIndice})
        decimalField(e, platform::TypedNumber::amount(4));
    for (QLineEdit *e : {dbedtMgLucro, dbedtMgLucroBruto, dbedtMgLucroAcessorio, dbedtMarkupKit, dbedtMarkupForYou,
                         dbedtMinLucroFolheado, dbedtMinLucroBruto, dbedtMinLucroAcessorio, dbedtMinLucroKIT,
                         dbedtMinLucroForYou, dbedtVlVendaComsimidor})
        decimalField(e, platform::TypedNumber::amount());

    // Each box is named after its column, for example dbchkGeraEstoque. switches keeps them in
    // table order for layoutControls, which is the only place that puts them on the page.
    for (const Switch &s : kSwitches) {
        auto *box = new QCheckBox(QString::fromUtf8(s.caption), m_page);
        box->setObjectName(QStringLiteral("dbchk") + QString::fromLatin1(s.column));
        if (s.hint)
            box->setToolTip(QString::fromUtf8(s.hint));
        new platform::CheckBoxBinder(box, qryParametros, QString::fromLatin1(s.column));
        switches.append(box);
    }

    // The search type is stored as a word, not as a position: the second radio, "Cód. Interno",
    // stands for "INTERNO". Captions may be reworded freely, but the values are what the column
    // holds.
    rgTipoPesqPedido = radioGroup(
        m_page, "rgTipoPesqPedido", QStringLiteral("Tipo de Pesquisa no Pedido:"), "TipoPesqPedido",
        {QStringLiteral("Cód. Fabricante"), QStringLiteral("Cód. Interno"),
         QStringLiteral("Cód. Barras")},
        {QStringLiteral("FABRICANTE"), QStringLiteral("INTERNO"), QStringLiteral("BARRAS")},
        grpTipoPesqPedido);
    // Shared by the two S/N groups below. The two lists must keep the same order, since "Sim" is
    // matched to "S" only by its position.
    const QStringList yesNo{QStringLiteral("Sim"), QStringLiteral("Não")};
    const QStringList sn{QStringLiteral("S"), QStringLiteral("N")};
    rgVerEstoque = radioGroup(m_page, "rgVerEstoque", QStringLiteral("Verifica estoque na venda:"),
                              "VerEstoque", yesNo, sn, grpVerEstoque);
    rgVerEstoque->setToolTip(QStringLiteral("O sistema não deixará vender quantidade maior que a "
                                            "do estoque e baixará o estoque automaticamente."));
    rgUsaLimCred = radioGroup(m_page, "rgUsaLimCred", QStringLiteral("Usa o limite de crédito na venda:"),
                              "UsaLimCred", yesNo, sn, grpUsaLimCred);
    rgUsaLimCred->setToolTip(QStringLiteral(
        "Na rotina de venda o sistema verificrá se há limite de crédito disponível"));

    dbedtFotos = new QLineEdit(m_page);
    dbedtFotos->setObjectName(QStringLiteral("dbedtFotos"));
    // The edit takes at most 60 characters. The limit is in place before the binder is attached,
    // so it also applies to text that is set from the row.
    dbedtFotos->setMaxLength(60);
    new platform::EditBinder(dbedtFotos, qryParametros, QStringLiteral("fotos"));
    dbedtFotosProd = textEdit(m_page, "dbedtFotosProd", "fotosprod");

    // These come after the first tab is complete because each of them adds its own tab at the end;
    // changing the order of the calls changes the order of the tabs.
    createAccountsPage();
    createInvoicePage();
    createNFePage();
}

// The accounts, species and banks movements are booked to, and the company
// itself in its registers, as the actions that refuse without them name them.
void TfrmParametros::createAccountsPage()
{
    // The three list queries have to exist before the combos below, which are given their
    // pointers. They are opened later, in FormCreate.
    qryContas = dataset("qryContas", QString::fromLatin1(kContas));
    qryContas->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryMoedas = dataset("qryMoedas", QString::fromLatin1(kMoedas));
    qryMoedas->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryBancos = dataset("qryBancos", QString::fromLatin1(kBancos));
    qryBancos->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));

    tsContas = new QWidget;
    tsContas->setObjectName(QStringLiteral("tsContas"));
    PageControl1->addTab(tsContas, QStringLiteral("Contas e Moedas"));
    // All the account combos share qryContas and its key codconta, so one query fills the whole
    // group and only the object name and the target column vary.
    const auto account = [this](const char *name, const char *column) {
        return choiceOf(tsContas, name, column, qryContas, "codconta");
    };
    lkContaCompra = account("lkContaCompra", "contcompramercadoria");
    lkContaComissao = account("lkContaComissao", "contacomissao");
    lkContaVale = account("lkContaVale", "contavale");
    lkContaDescontos = account("lkContaDescontos", "contadescontosconcedidos");
    lkContaTransfNumerario = account("lkContaTransfNumerario", "ContaTransfNumerario");
    lkContaDespesaViagem = account("lkContaDespesaViagem", "ContaDespesaViagem");
    lkContaDespesaValeViagem = account("lkContaDespesaValeViagem", "ContaDespesaValeViagem");
    lkContaTaxaCartao = account("lkContaTaxaCartao", "contaadmcartao");
    lkContaVenda = account("lkContaVenda", "contavendamerc");
    lkContaJurosRecebidos = account("lkContaJurosRecebidos", "contajurosrecebidos");
    lkContaJurosPagos = account("lkContaJurosPagos", "contajurospagos");
    lkContaTroca = account("lkContaTroca", "codcontatroca");
    lkContaEstornoCredito = account("lkContaEstornoCredito", "ContaEstornoCredito");
    lkContaAvaria = account("lkContaAvaria", "ContaAvaria");
    lkMoedaDinheiro = choiceOf(tsContas, "lkMoedaDinheiro", "moedadinheiro", qryMoedas, "codmoeda");
    lkMoedaContaCorrente = choiceOf(tsContas, "lkMoedaContaCorrente", "MoedaContaCorrente", qryMoedas, "codmoeda");
    lkBancoDuplicata = choiceOf(tsContas, "lkBancoDuplicata", "BancoRecebimentoDuplicata", qryBancos, "codbanco");
    lkBancoCartao = choiceOf(tsContas, "lkBancoCartao", "bancorecebimentocartao", qryBancos, "codbanco");

    // The company's own codes are typed, not picked from a list. Each edit is paired with a label
    // in which showCompanyNames writes the name that belongs to the code, so a wrong number can be
    // noticed before saving.
    dbedtCodCliEmpresa = wholeEdit(tsContas, "dbedtCodCliEmpresa", "codcli_empresa", kLargestCode);
    lblCliEmpresa = new QLabel(tsContas);
    lblCliEmpresa->setObjectName(QStringLiteral("lblCliEmpresa"));
    dbedtCodFornecEmpresa = wholeEdit(tsContas, "dbedtCodFornecEmpresa", "codFornec_empresa", kLargestCode);
    lblFornecEmpresa = new QLabel(tsContas);
    lblFornecEmpresa->setObjectName(QStringLiteral("lblFornecEmpresa"));
    dbedtCodCliConsumidor = wholeEdit(tsContas, "dbedtCodCliConsumidor", "CodCliConsumidor", kLargestCode);
    lblCliConsumidor = new QLabel(tsContas);
    lblCliConsumidor->setObjectName(QStringLiteral("lblCliConsumidor"));
    // The labels start empty and would ask for almost no width; the minimum keeps room for a name
    // beside the code edit.
    for (QLabel *name : {lblCliEmpresa, lblFornecEmpresa, lblCliConsumidor})
        name->setMinimumWidth(200);
}

// The invoices' fiscal codes, the next number and the printed forms.
void TfrmParametros::createInvoicePage()
{
    // Created first because both layout combos further down take this query as their list.
    qryLayouts = dataset("qryLayouts", QString::fromLatin1(kLayouts));
    qryLayouts->setShownRows(QStringLiteral("cadlayoutnf"), QStringLiteral("CodLayout"));

    tsNotaFiscal = new QWidget;
    tsNotaFiscal->setObjectName(QStringLiteral("tsNotaFiscal"));
    PageControl1->addTab(tsNotaFiscal, QStringLiteral("Nota Fiscal"));
    // The sale's CFOPs are text columns; the others whole numbers.
    const auto text = [this](const char *name, const char *column) { return textEdit(tsNotaFiscal, name, column); };
    dbedtCfopVendaDentro = text("dbedtCfopVendaDentro", "cfop_venda_dentro_estado");
    dbedtCfopVendaFora = text("dbedtCfopVendaFora", "cfop_venda_fora_estado");
    dbedtCfopDevDentro = wholeEdit(tsNotaFiscal, "dbedtCfopDevDentro", "CFOPDevInterno", kLargestCfop);
    dbedtCfopDevFora = wholeEdit(tsNotaFiscal, "dbedtCfopDevFora", "CFOPDevExterno", kLargestCfop);
    dbedtCfopNegociarDentro =
        wholeEdit(tsNotaFiscal, "dbedtCfopNegociarDentro", "CFOPNotaNegociarDentro", kLargestCfop);
    dbedtCfopNegociarFora = wholeEdit(tsNotaFiscal, "dbedtCfopNegociarFora", "CFOPNotaNegociarFora", kLargestCfop);
    dbedtCfopConsolidada = wholeEdit(tsNotaFiscal, "dbedtCfopConsolidada", "CFOPNFConsolidada", kLargestCfop);
    dbedtNumNota = wholeEdit(tsNotaFiscal, "dbedtNumNota", "numnota", kLargestCode);
    dbedtNumFormulario = wholeEdit(tsNotaFiscal, "dbedtNumFormulario", "numformulario", kLargestCode);
    lkLayoutVenda = choiceOf(tsNotaFiscal, "lkLayoutVenda", "codLayoutVenda", qryLayouts, "CodLayout");
    lkLayoutServico = choiceOf(tsNotaFiscal, "lkLayoutServico", "codLayoutServico", qryLayouts, "CodLayout");

    // The series every invoice is issued in and the NF-e list shows, the
    // seal's counter, the volumes' kind, the rates, and the prices the
    // generation from an order starts with.
    dbedtSerieNF = text("dbedtSerieNF", "serienf");
    dbedtSeloFiscal = wholeEdit(tsNotaFiscal, "dbedtSeloFiscal", "SeloFiscal", kLargestCode);
    dbedtEspecieNF = text("dbedtEspecieNF", "EspecieNF");
    setCharCase(dbedtEspecieNF, CharCase::Upper);
    // Does for this page what numberEdit and decimalField do together on the first one. numberEdit
    // cannot be used here, since it always places its edit on m_page.
    const auto rate = [this](const char *name, const char *column) {
        QLineEdit *edit = textEdit(tsNotaFiscal, name, column);
        edit->setAlignment(Qt::AlignRight);
        decimalField(edit, platform::TypedNumber::amount());
        return edit;
    };
    dbedtPerIcmsInterno = rate("dbedtPerIcmsInterno", "pericms_interno");
    dbedtPerIcmsExterno = rate("dbedtPerIcmsExterno", "pericms_externo");
    dbedtPercPis = rate("dbedtPercPis", "PercPis");
    dbedtPercCofins = rate("dbedtPercCofins", "PercCofins");
    // The boxes get the same "dbchk" naming as the switches of the first tab but are not appended
    // to switches, which would make layoutControls place them there. layoutInvoicePage adds them
    // to this tab instead.
    const auto check = [this](const char *column, const QString &caption) {
        auto *box = new QCheckBox(caption, tsNotaFiscal);
        box->setObjectName(QStringLiteral("dbchk") + QString::fromLatin1(column));
        new platform::CheckBoxBinder(box, qryParametros, QString::fromLatin1(column));
        return box;
    };
    dbchkClienteEspecial = check("ClienteEspecial", QStringLiteral("Nota pelo preço do pedido (Cliente Especial)"));
    dbchkClienteEspecial->setToolTip(QStringLiteral(
        "Marcado, a nota gerada do pedido leva os preços do pedido; desmarcado, o preço promocional de cada produto."));
    dbchkImprimeNumNota = check("ImprimeNumNota", QStringLiteral("Imprimir o Número da Nota"));
    dbmObsFixaNF = new QPlainTextEdit(tsNotaFiscal);
    dbmObsFixaNF->setObjectName(QStringLiteral("dbmObsFixaNF"));
    new platform::MemoBinder(dbmObsFixaNF, qryParametros, QStringLiteral("ObsFixaNF"));
}

// Builds the electronic invoice's own settings and then the edits for the remaining CFOPs, which
// have no members of their own and are reached only by their position in otherCfops.
void TfrmParametros::createNFePage()
{
    tsNFe = new QWidget;
    tsNFe->setObjectName(QStringLiteral("tsNFe"));
    PageControl1->addTab(tsNFe, QStringLiteral("NF-e e Outros CFOP"));
    dbedtVersaoNFe = textEdit(tsNFe, "dbedtVersaoNFe", "versao_nfe");
    // The state code is capped at 99, that is, at two digits.
    dbedtCodUFEmpresa = wholeEdit(tsNFe, "dbedtCodUFEmpresa", "CodUFEmpresa", 99);
    dbedtCodUFEmpresa->setToolTip(QStringLiteral("O código do IBGE do estado da empresa (23 é o Ceará)."));
    dbedtModeloNF = textEdit(tsNFe, "dbedtModeloNF", "ModelDocFiscal");
    // The stored value is one more than the radio's position: "Retrato" has button id 0 and stands
    // for "1", "Paisagem" has id 1 and stands for "2". The environment group below follows the
    // same pattern, with "Produção" as "1".
    rgFormImpDANFE = radioGroup(tsNFe, "rgFormImpDANFE", QStringLiteral("Formato do DANFE:"), "FormImpDANFE",
                                {QStringLiteral("Retrato"), QStringLiteral("Paisagem")},
                                {QStringLiteral("1"), QStringLiteral("2")}, grpFormImpDANFE);
    rgAmbienteNFe = radioGroup(tsNFe, "rgAmbienteNFe", QStringLiteral("Ambiente da NF-e:"), "AmbienteProdNFe",
                               {QStringLiteral("Produção"), QStringLiteral("Homologação")},
                               {QStringLiteral("1"), QStringLiteral("2")}, grpAmbienteNFe);
    dbedtProcesEmisNFe = textEdit(tsNFe, "dbedtProcesEmisNFe", "ProcesEmisNFe");
    dbedtTipoPISCofins = textEdit(tsNFe, "dbedtTipoPISCofins", "TipoPISCofins");
    dbedtTipoPISCofins->setToolTip(QStringLiteral("\"02\" escreve o PIS e a COFINS de cada item no arquivo da NF-e."));
    dbedtOperacaoPISCofins = textEdit(tsNFe, "dbedtOperacaoPISCofins", "OperacaoPISCofins");
    // The columns go in pairs, inside the state first and outside second, and layoutNFePage finds
    // each edit by that order. A new operation needs its pair here, its caption at the same place
    // in kinds, and a higher row count in the loop there.
    for (const char *column :
         {"CFOPRetornoNotaNegociarDentro", "CFOPRetornoNotaNegociarFora", "CFOPConsertoDentro", "CFOPConsertoFora",
          "CFOPDevConsertoDentro", "CFOPDevConsertoFora", "CFOPSimplesRemessaDentro", "CFOPSimplesRemessaFora",
          "CFOPDevSimplesRemessaDentro", "CFOPDevSimplesRemessaFora", "CFOPGarantiaDentro", "CFOPGarantiaFora",
          "CFOPDevGarantiaDentro", "CFOPDevGarantiaFora", "CFOPBonificacaoDentro", "CFOPBonificacaoFora"}) {
        // The joined name has to live in a variable while wholeEdit reads it through a raw
        // pointer. wholeEdit turns it into a QString at once, so it may go away after the call.
        const QByteArray name = "dbedt" + QByteArray(column);
        otherCfops.append(wholeEdit(tsNFe, name.constData(), column, kLargestCfop));
    }
}

void TfrmParametros::layoutControls()
{
    setClientSize(847, 585);
    // The buttons appear from left to right in the order of the list below, and the stretch after
    // them takes the spare width so that they stay together on the left.
    auto *header = new QHBoxLayout(Panel1);
    header->setContentsMargins(4, 2, 4, 2);
    for (QPushButton *b :
         {sbConsultarDolar, btnEditar, btnSalvar, btnCancelar, btnSair, btnMassa, btnCadSecao})
        header->addWidget(b);
    header->addStretch(1);

    auto *body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    body->addWidget(PageControl1);

    auto *values = new QFormLayout;
    values->addRow(QStringLiteral("Valor do Ouro:"), dbedtVlOuroCompra);
    values->addRow(QStringLiteral("Valor do Dolar:"), dbedtVlDolar);
    values->addRow(QStringLiteral("Vl. Venda Consumidor"), dbedtVlVendaComsimidor);
    values->addRow(QStringLiteral("Fotos dos Produtos:"), dbedtFotos);
    values->addRow(QStringLiteral("Fotos da Relação de Pedidos:"), dbedtFotosProd);
    // Added without a caption, so it spans the form's full width. As the edit is hidden, the row
    // shows nothing.
    values->addRow(dbedtIndice);

    // This layout belongs to gbPercentuais, so the edits added to it, created as children of
    // m_page, become children of the group box.
    auto *margins = new QGridLayout(gbPercentuais);
    // profits and limits are read side by side by the loop below: entry 0 puts the "Folheado"
    // margin next to the "Folheado" limit. Both need the same five kinds in the same order, or a
    // limit would stand beside the wrong margin.
    const std::pair<const char *, QLineEdit *> profits[] = {{"Folheado:", dbedtMgLucro},
                                                            {"Bruto:", dbedtMgLucroBruto},
                                                            {"Acessório:", dbedtMgLucroAcessorio},
                                                            {"KIT:", dbedtMarkupKit},
                                                            {"For You", dbedtMarkupForYou}};
    const std::pair<const char *, QLineEdit *> limits[] = {
        {"Limite Folheado:", dbedtMinLucroFolheado},
        {"Limite Bruto:", dbedtMinLucroBruto},
        {"Limite Acessório:", dbedtMinLucroAcessorio},
        {"Limite KIT:", dbedtMinLucroKIT},
        {"Limite For You:", dbedtMinLucroForYou}};
    // Each pass fills one line of four cells: margin caption, margin edit, limit caption, limit
    // edit. The fixed 5 has to match the length of both arrays.
    for (int row = 0; row < 5; ++row) {
        margins->addWidget(new QLabel(QString::fromUtf8(profits[row].first), gbPercentuais), row,
                           0);
        margins->addWidget(profits[row].second, row, 1);
        margins->addWidget(new QLabel(QString::fromUtf8(limits[row].first), gbPercentuais), row, 2);
        margins->addWidget(limits[row].second, row, 3);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(values);
    left->addWidget(gbPercentuais);
    left->addWidget(rgTipoPesqPedido);
    left->addWidget(rgVerEstoque);
    left->addWidget(rgUsaLimCred);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    for (QCheckBox *box : switches)
        right->addWidget(box);
    right->addStretch(1);
    // Only this layout is installed on the tab; left and right become parts of it through
    // addLayout. The equal stretch of 1 shares the width evenly between them.
    auto *page = new QHBoxLayout(m_page);
    page->addLayout(left, 1);
    page->addLayout(right, 1);

    layoutAccountsPage();
    layoutInvoicePage();
    layoutNFePage();
}

namespace {

// Builds a captioned box with one form row per pair, from top to bottom in the order given. The
// fields become children of the new box, which the caller still has to add to a column. Captions
// are read as UTF-8 because they carry accents.
QGroupBox *formGroup(QWidget *page, const QString &caption,
                     std::initializer_list<std::pair<const char *, QWidget *>> rows)
{
    auto *group = new QGroupBox(caption, page);
    auto *form = new QFormLayout(group);
    for (const auto &[label, field] : rows)
        form->addRow(QString::fromUtf8(label), field);
    return group;
}

// Wraps the edit and its label in a single widget, because a formGroup row accepts just one field.
// The zero margins keep the edit in line with plain fields in the same form, and the label's
// stretch gives it all the width the edit leaves.
QWidget *codeWithName(QWidget *page, QLineEdit *code, QLabel *name)
{
    auto *row = new QWidget(page);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    code->setMinimumWidth(80);
    code->setMaximumWidth(100);
    box->addWidget(code);
    box->addWidget(name, 1);
    return row;
}

} // namespace

// Two columns: the accounts, then the species, banks and the company's
// own codes.
void TfrmParametros::layoutAccountsPage()
{
    // The order of the rows is set here alone and need not follow the order in which
    // createAccountsPage made the combos: the sales account is created ninth but shown second.
    auto *left = new QVBoxLayout;
    left->addWidget(formGroup(tsContas, QStringLiteral("Contas Gerenciais:"),
                              {{"Compra de Mercadorias:", lkContaCompra},
                               {"Venda de Mercadorias:", lkContaVenda},
                               {"Conta de Comissão:", lkContaComissao},
                               {"Conta Gerencial dos Vales:", lkContaVale},
                               {"Descontos Concedidos:", lkContaDescontos},
                               {"Juros Recebidos:", lkContaJurosRecebidos},
                               {"Juros Pagos:", lkContaJurosPagos},
                               {"Trocas e Devoluções:", lkContaTroca},
                               {"Estorno de Crédito:", lkContaEstornoCredito},
                               {"Avarias:", lkContaAvaria},
                               {"Conta de Transferência de Numerários:", lkContaTransfNumerario},
                               {"Conta de Despesas de Viagem:", lkContaDespesaViagem},
                               {"Conta de Despesas de Vales de Viagem:", lkContaDespesaValeViagem},
                               {"Conta de Taxa Administrativa de Cartão:", lkContaTaxaCartao}}));
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(formGroup(tsContas, QStringLiteral("Moedas e Bancos:"),
                               {{"Moeda do Dinheiro:", lkMoedaDinheiro},
                                {"Moeda da Conta Corrente:", lkMoedaContaCorrente},
                                {"Banco da Baixa de Duplicata:", lkBancoDuplicata},
                                {"Banco de Recebimento de Cartão:", lkBancoCartao}}));
    // Each code and its label are joined by codeWithName before formGroup sees them, so the three
    // rows match the captions one to one.
    right->addWidget(formGroup(
        tsContas, QStringLiteral("A Empresa nos Cadastros:"),
        {{"Código da Empresa como Cliente:", codeWithName(tsContas, dbedtCodCliEmpresa, lblCliEmpresa)},
         {"Código da Empresa como Fornecedor:", codeWithName(tsContas, dbedtCodFornecEmpresa, lblFornecEmpresa)},
         {"Cliente Consumidor:", codeWithName(tsContas, dbedtCodCliConsumidor, lblCliConsumidor)}}));
    right->addStretch(1);
    auto *page = new QHBoxLayout(tsContas);
    page->addLayout(left, 1);
    page->addLayout(right, 1);
}

void TfrmParametros::layoutInvoicePage()
{
    for (QLineEdit *e : {dbedtCfopVendaDentro, dbedtCfopVendaFora, dbedtCfopDevDentro, dbedtCfopDevFora,
                         dbedtCfopNegociarDentro, dbedtCfopNegociarFora, dbedtCfopConsolidada, dbedtNumNota,
                         dbedtNumFormulario})
        e->setMaximumWidth(100);
    for (QLineEdit *e : {dbedtSerieNF, dbedtSeloFiscal, dbedtPerIcmsInterno, dbedtPerIcmsExterno, dbedtPercPis,
                         dbedtPercCofins})
        e->setMaximumWidth(100);
    // Keeps the note's text box to a few lines; a plain text edit would otherwise grow into the
    // free height of the column.
    dbmObsFixaNF->setMaximumHeight(60);
    // Holds only the left column, despite its name. The layout installed on the tab is columns, at
    // the end of the method.
    auto *page = new QVBoxLayout;
    page->addWidget(formGroup(tsNotaFiscal, QStringLiteral("CFOP:"),
                              {{"CFOP Venda Dentro do Estado:", dbedtCfopVendaDentro},
                               {"CFOP Venda Fora do Estado:", dbedtCfopVendaFora},
                               {"CFOP Devolução Dentro do Estado:", dbedtCfopDevDentro},
                               {"CFOP Devolução Fora Estado:", dbedtCfopDevFora},
                               {"CFOP Venda a Negociar Dentro do Estado:", dbedtCfopNegociarDentro},
                               {"CFOP Venda a Negociar Fora do Estado:", dbedtCfopNegociarFora},
                               {"CFOP da Nota Consolidada:", dbedtCfopConsolidada}}));
    page->addWidget(formGroup(tsNotaFiscal, QStringLiteral("Numeração e Impressão:"),
                              {{"Número da Próxima Nota:", dbedtNumNota},
                               {"Número do Formulário:", dbedtNumFormulario},
                               {"Layout da Nota Fiscal de Venda:", lkLayoutVenda},
                               {"Layout da Nota Fiscal de Serviço:", lkLayoutServico}}));
    page->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(formGroup(tsNotaFiscal, QStringLiteral("Série, Impostos e Volumes:"),
                               {{"Série da Nota Fiscal:", dbedtSerieNF},
                                {"Último Selo Fiscal:", dbedtSeloFiscal},
                                {"Espécie dos Volumes:", dbedtEspecieNF},
                                {"% ICMS Interno:", dbedtPerIcmsInterno},
                                {"% ICMS Externo:", dbedtPerIcmsExterno},
                                {"% PIS:", dbedtPercPis},
                                {"% COFINS:", dbedtPercCofins},
                                {"Observação Fixa da Nota:", dbmObsFixaNF}}));
    right->addWidget(dbchkClienteEspecial);
    right->addWidget(dbchkImprimeNumNota);
    right->addStretch(1);
    auto *columns = new QHBoxLayout(tsNotaFiscal);
    columns->addLayout(page, 1);
    columns->addLayout(right, 1);
}

void TfrmParametros::layoutNFePage()
{
    for (QLineEdit *e : {dbedtVersaoNFe, dbedtCodUFEmpresa, dbedtModeloNF, dbedtProcesEmisNFe, dbedtTipoPISCofins,
                         dbedtOperacaoPISCofins})
        e->setMaximumWidth(100);
    auto *left = new QVBoxLayout;
    left->addWidget(formGroup(tsNFe, QStringLiteral("Arquivo da NF-e:"),
                              {{"Versão do Leiaute:", dbedtVersaoNFe},
                               {"Código da UF da Empresa:", dbedtCodUFEmpresa},
                               {"Modelo do Documento Fiscal:", dbedtModeloNF},
                               {"Processo de Emissão:", dbedtProcesEmisNFe},
                               {"Tipo do PIS/COFINS:", dbedtTipoPISCofins},
                               {"CST do PIS/COFINS:", dbedtOperacaoPISCofins}}));
    left->addWidget(rgFormImpDANFE);
    left->addWidget(rgAmbienteNFe);
    left->addStretch(1);

    // The grid keeps row 0 for the two headings and column 0 for the operations' captions, which
    // is why the edits below are placed one row down and one column to the right.
    auto *others = new QGroupBox(QStringLiteral("CFOP de Outras Operações:"), tsNFe);
    auto *grid = new QGridLayout(others);
    grid->addWidget(new QLabel(QStringLiteral("Dentro do Estado"), others), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fora do Estado"), others), 0, 2);
    // Must list the operations in the order of the column pairs in createNFePage, since only the
    // position ties a caption to its two edits.
    const char *kinds[] = {"Retorno de Venda a Negociar:", "Remessa para Conserto:", "Devolução de Conserto:",
                           "Simples Remessa:", "Devolução de Simples Remessa:", "Remessa em Garantia:",
                           "Devolução de Garantia:", "Bonificação:"};
    for (int row = 0; row < 8; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(kinds[row]), others), row + 1, 0);
        for (int side = 0; side < 2; ++side) {
            // Two edits per operation, inside the state and then outside. Row 2, side 1 gives
            // index 5, CFOPDevConsertoFora, shown in grid row 3, column 2 beside "Devolução de
            // Conserto:". The last cell, row 7 and side 1, gives index 15, so otherCfops must hold
            // at least 16 edits.
            QLineEdit *edit = otherCfops[row * 2 + side];
            edit->setMaximumWidth(90);
            grid->addWidget(edit, row + 1, side + 1);
        }
    }
    auto *right = new QVBoxLayout;
    right->addWidget(others);
    right->addStretch(1);
    auto *page = new QHBoxLayout(tsNFe);
    page->addLayout(left, 1);
    page->addLayout(right, 1);
}

void TfrmParametros::connectControls()
{
    // Connects a button to a member function and runs it through platform::guarded. The inner
    // lambda copies step instead of referring to it, because the click comes long after this
    // handler call has returned.
    auto handler = [this](QPushButton *b, void (TfrmParametros::*step)()) {
        connect(b, &QPushButton::clicked, this,
                [this, step] { platform::guarded([&] { (this->*step)(); }); });
    };
    handler(sbConsultarDolar, &TfrmParametros::sbConsultarDolarClick);
    handler(btnEditar, &TfrmParametros::btnEditarClick);
    handler(btnSalvar, &TfrmParametros::btnSalvarClick);
    handler(btnCancelar, &TfrmParametros::btnCancelarClick);
    handler(btnSair, &TfrmParametros::btnSairClick);
    handler(btnMassa, &TfrmParametros::btnMassaClick);
    // textChanged fires for typing and for text set by the program alike, so the names follow the
    // codes in both cases. A change in any of the three edits refreshes all three labels.
    for (QLineEdit *code : {dbedtCodCliEmpresa, dbedtCodFornecEmpresa, dbedtCodCliConsumidor})
        connect(code, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { showCompanyNames(); }); });
    // The section button runs an action that belongs to the main window. Without a main window
    // there is nothing to bind, and the button is switched off.
    if (frmPincipal)
        frmPincipal->Action1->bind(btnCadSecao, QStringLiteral("CadSecao"));
    else
        btnCadSecao->setEnabled(false);
    // A row the server has no parameters for yet belongs to the company the
    // window edits alongside.
    qryParametros->BeforePost = [this](platform::Query &q) {
        platform::Field &company = q.FieldByName(QStringLiteral("codempresa"));
        // Only an empty company code is filled in; a row that already has one keeps it.
        if (company.IsNull()) {
            // Active is tested first so that a closed query is not asked for rows. If the company
            // row has codempresa 3, the new parameters row gets 3; if the query is closed or
            // empty, it gets 1.
            const bool known = qryEmpresa->Active() && !qryEmpresa->IsEmpty();
            company.setValue(known ? qryEmpresa->FieldByName(QStringLiteral("codempresa")).value()
                                   : QVariant(1));
        }
        // The hook only completes the row and has no case in which it refuses the post.
        return true;
    };
}

// Sets the window's starting state: which buttons may be used, the data behind the controls, and
// browsing mode. The order matters from the opening of the lists down to the last enabling calls,
// as later steps override earlier ones.
void TfrmParametros::FormCreate()
{
    const auto &registry = platform::WindowRegistry::instance();
    // The mass price change needs both a profile that is allowed to do it and a registered window
    // to open. The dollar button below depends on the registration alone. Both are decided once,
    // when the window is created.
    btnMassa->setEnabled(shell::massPriceChangeAllowed(CurrentProfileCode) &&
                         registry.contains(windows::TfrmModificacaoMassa));
    sbConsultarDolar->setEnabled(registry.contains(windows::TfrmDolar));
    // The lists are opened before the parameters row, so the combos have their choices at hand
    // when the row brings in the codes to be shown.
    qryContas->Open();
    qryMoedas->Open();
    qryBancos->Open();
    qryLayouts->Open();
    qryParametros->Open();
    qryEmpresa->Open();
    // Called directly so that the labels match the loaded codes without relying on a text change
    // having been signalled.
    showCompanyNames();
    setEditing(false);
    // The gold, dollar and index edits wait for "Editar"; the plated margin
    // is usable until the first "Salvar" or "Cancelar".
    for (QLineEdit *e : {dbedtVlOuroCompra, dbedtVlDolar, dbedtIndice})
        e->setEnabled(false);
    // Has to come after setEditing(false), which has just disabled this edit along with the other
    // three.
    dbedtMgLucro->setEnabled(true);
    rgVerEstoque->setEnabled(false);
    rgUsaLimCred->setEnabled(false);
}

// Looks a name up only for a whole number above zero. "12" runs the query and shows the name, or
// "(não cadastrado)" when no row has that code; an empty text, "abc" or "0" clears the label
// without asking the server.
void TfrmParametros::showName(QLabel *label, const char *sql, const QString &code)
{
    bool number = false;
    const qint64 key = code.trimmed().toLongLong(&number);
    QString name;
    if (number && key > 0) {
        // A local query without an owner, gone at the end of the block. Nothing from it is kept
        // except the text copied into name.
        platform::Query row(nullptr);
        row.setSql(QString::fromLatin1(sql));
        row.bind(QStringLiteral("codigo"), key);
        row.Open();
        name = row.IsEmpty() ? QStringLiteral("(não cadastrado)") : row.fieldAt(0).AsString();
    }
    label->setText(name);
}

// Reads the edits and not the row's fields, so a name follows the code while it is still being
// typed. The consumer is a customer like any other and uses the same statement as the company's
// own customer code.
void TfrmParametros::showCompanyNames()
{
    showName(lblCliEmpresa, kCliente, dbedtCodCliEmpresa->text());
    showName(lblFornecEmpresa, kFornecedor, dbedtCodFornecEmpresa->text());
    showName(lblCliConsumidor, kCliente, dbedtCodCliConsumidor->text());
}

// Switches the controls only; the callers change the state of the queries. While editing, "Salvar"
// and "Cancelar" are the enabled pair, otherwise "Editar" and "Sair". Of the bound fields, just
// the four edits listed below follow the state.
void TfrmParametros::setEditing(bool editing)
{
    btnEditar->setEnabled(!editing);
    btnSair->setEnabled(!editing);
    btnSalvar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    for (QLineEdit *e : {dbedtVlOuroCompra, dbedtVlDolar, dbedtIndice, dbedtMgLucro})
        e->setEnabled(editing);
}

// The company row has no control here; it is edited and written with the
// parameters when there is one.
void TfrmParametros::companyEdit()
{
    // With no company row there is nothing to put in editing. "Salvar" and "Cancelar" still call
    // Post and Cancel on this query without testing for that case.
    if (!qryEmpresa->IsEmpty())
        qryEmpresa->Edit();
}

// The queries go first: if either Edit throws, setEditing is not reached and the buttons still
// show browsing.
void TfrmParametros::btnEditarClick()
{
    qryParametros->Edit();
    companyEdit();
    setEditing(true);
}

void TfrmParametros::btnSalvarClick()
{
    // A field still holding a figure its column refuses says so, before any
    // transaction holds a lock while the box is read.
    if (!qryParametros->inputAccepted())
        return;
    // Both rows are written together or not at all; a refusal or a server
    // error leaves them in editing with what was typed, "Salvar" to try again.
    const bool saved = platform::retryOnConflict(nullptr, [this] {
        // Created inside the lambda so that each attempt retryOnConflict makes has a transaction
        // of its own. Returning false leaves the scope without reaching commit.
        platform::Transaction transaction;
        // The parameters row is posted first, and a refusal there means the company row is not
        // tried at all. Its BeforePost hook reads the company code from qryEmpresa, which is still
        // open at this point.
        if (!qryParametros->Post() || !qryEmpresa->Post())
            return false;
        transaction.commit();
        return true;
    });
    // Leaves before setEditing(false), so "Salvar" and "Cancelar" remain enabled and the success
    // message is not shown.
    if (!saved)
        return;
    setEditing(false);
    platform::Inform(this, QStringLiteral("Alterações salvas com sucesso."), platform::titles::Informacao);
}

// The company row is cancelled as well, because companyEdit may have put it in editing together
// with the parameters.
void TfrmParametros::btnCancelarClick()
{
    qryParametros->Cancel();
    qryEmpresa->Cancel();
    setEditing(false);
}

// setEditing keeps this button disabled between "Editar" and the next "Salvar" or "Cancelar". The
// two edited rows are closed before the lists that their combos draw on, and the window itself
// goes last.
void TfrmParametros::btnSairClick()
{
    qryParametros->Close();
    qryEmpresa->Close();
    for (platform::Query *list : {qryContas, qryMoedas, qryBancos, qryLayouts})
        list->Close();
    close();
}

// Esc does not close this window, whatever its "Sair [ESC]" says: a switch
// ticked while browsing waits in the row, and a stray Esc would drop it unseen.
void TfrmParametros::FormKeyDown(QKeyEvent *event)
{
    // The base class sees every key first, Esc included. Accepting Esc after that marks it as
    // handled, whatever the base class left in the event.
    TfrmModelo::FormKeyDown(event);
    if (event->key() == Qt::Key_Escape)
        event->accept();
}

// Opens the window by its registered name. FormCreate enables the button only when that name is
// registered and the profile allows the change, so no test is repeated here.
void TfrmParametros::btnMassaClick()
{
    platform::OpenWindowModal(windows::TfrmModificacaoMassa, this);
}

// Opens the dollar window as a modal child of this one. It neither reads nor refreshes
// dbedtVlDolar: the edit keeps the value held by the parameters row.
void TfrmParametros::sbConsultarDolarClick()
{
    platform::OpenWindowModal(windows::TfrmDolar, this);
}

TARVELO_REGISTER_WINDOW(TfrmParametros)
