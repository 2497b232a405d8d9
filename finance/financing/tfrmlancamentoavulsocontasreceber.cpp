/*
 * Keeps the receivables typed by hand in contasreceber: enters, changes, deletes and lists them,
 * and prints a bank slip or a receipt. The base window supplies the row, the list and the modes;
 * btnNovoClick() fills a new title's defaults, and btnSalvarClick() checks the entry and works out
 * the remaining columns. Since other workstations may receive or delete the same title, it is read
 * again before a change and compared with the database before a deletion or a receipt. m_mode
 * tells a new title (1) from a changed one (2), which decides the account check, the log row and
 * whether Excluir stays enabled.
 */
#include "finance/financing/tfrmlancamentoavulsocontasreceber.h"

#include "app/actionlist.h"
#include "app/charcase.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/searchpick.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "finance/financing/screenparts.h"
#include "finance/financing/loosereceivable.h"
#include "core/finance/holderlog.h"
#include "core/finance/moneyplaces.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/rowasread.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/datetime.h"
#include "platform/print/printjob.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Icon;

namespace {

// Bound with a null key, as btnNovoClick() does, this matches nothing, because a comparison with
// null is not true in SQL. The table is then open but empty, ready for the new row.
constexpr auto kRow = "select * from contasreceber where codrec = :codrec";
// The unsettled titles typed by hand, by the customer's name or the history.
constexpr auto kList = R"(
select contasreceber.codcli, cadcliente.cliente, contasreceber.dtvencimento, contasreceber.vlliq,
       contasreceber.codrec, contasreceber.numped, contasreceber.dtfaturamento,
       contasreceber.historico, cadcliente.codcli
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.avulso = 'S'
  and contasreceber.dtquitacao is null
  and (:texto = '%'
       or (case when :porhistorico = 1 then contasreceber.historico
                else cadcliente.cliente end) like :texto)
order by contasreceber.codrec)";
constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";
// A species with a null type is left out too, since not in gives null for it. speciesIs() searches
// this list, so it answers false for a title whose species is not offered here.
constexpr auto kSpecies = R"(
select *
from cadmoeda
where tipo not in ('CP', 'BD')
order by moeda)";
constexpr auto kAccount = "select * from cadcontagerencial where codconta = :codconta";
constexpr auto kAccountingAccount = "select * from cadcontacontabilnv4 where codcontan4 = :codigo";
constexpr auto kCompanies = "select * from cadempresa order by codempresa";
// The database keeps this value for each connection, so inserts made at other workstations do not
// disturb it. It must be read before the same connection inserts another row with a generated key.
constexpr auto kNewKey = "select last_insert_id() as chave";
// Only a title still open is deleted: one received meanwhile stays.
constexpr auto kDelete = "delete from contasreceber where codrec = :codrec and dtquitacao is null";

const QString kTakenElsewhere = u"Este lançamento já foi recebido ou excluído por outro usuário."_s;
const QString kCustomerPrompt = u"Digite o nome do cliente desejado:"_s;
const QString kHistoryPrompt = u"Digite o histórico desejado:"_s;

RegisterWindow::Setup setup()
{
    RegisterWindow::Setup s;
    s.objectName = u"frmLancamentoAvulsoContasReceber"_s;
    s.caption = u"Lancamento Avulso de Contas a Receber"_s;
    s.clientSize = QSize(820, 560);
    s.tableName = u"tblContasRec"_s;
    s.tableSql = QString::fromLatin1(kRow);
    s.updateTable = u"contasreceber"_s;
    s.keyField = u"codrec"_s;
    s.listName = u"qryLista"_s;
    s.listSql = QString::fromLatin1(kList);
    s.like = RegisterWindow::Like::Prefix;
    s.listColumns = {gridColumn(u"dtfaturamento"_s, u"Faturamento"_s, 80),
                     gridColumn(u"dtvencimento"_s, u"Vencimento"_s, 80),
                     gridColumn(u"numped"_s, u"Nº OS"_s, 60),
                     gridColumn(u"codcli"_s, u"Código"_s, 60),
                     gridColumn(u"cliente"_s, u"Cliente"_s, 220),
                     gridColumn(u"vlliq"_s, u"Valor"_s, 90, u"##,##0.00"_s),
                     gridColumn(u"historico"_s, u"Histórico"_s, 220)};
    s.alterar = {u"btnAlterar"_s, u"Alterar"_s};
    s.excluir = {u"btnExcluir"_s, u"Excluir"_s};
    s.sair = {u"btnSair"_s, u"Sair"_s};
    s.buttonOrder = {u"btnNovo"_s,    u"btnAlterar"_s, u"btnCancelar"_s,
                     u"btnSalvar"_s,  u"btnExcluir"_s, u"btnSair"_s};
    // No title is loaded until Novo or a pick from the list. Code that can run earlier, such as
    // positionCompany(), therefore asks tblContasRec->Active() before it reads a field.
    s.openTableAtCreation = false;
    return s;
}

} // namespace

TfrmLancamentoAvulsoContasReceber::TfrmLancamentoAvulsoContasReceber(QWidget *owner)
    : RegisterWindow(owner, setup())
{
    tblContasRec = table();
    qryLista = list();
    PageControl1->setTabText(0, u"Dados do Contas a Receber"_s);
    PageControl1->setTabText(1, u"Listagem de Contas a Receber"_s);
    // This comes before the layout and the connections because it creates the controls and queries
    // both of them use. The lookup queries are opened further down, once their boxes exist.
    createFields();
    layOutFields();
    connectFields();
    FormCreate();
    qryMoeda->Open();
    // As wide as the longest species ("CARTÃO DE CRÉDITO"), whichever is chosen.
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The size hint follows the entries of the box, so it is taken only after qryMoeda has been
    // opened.
    DBLookupComboBox1->setMinimumWidth(DBLookupComboBox1->sizeHint().width());
    qryEmpresa->Open();
    positionCompany();
    showDetails();
}

void TfrmLancamentoAvulsoContasReceber::createFields()
{
    tblContasRec->setDisplayFormat(u"vlliq"_s, u"##,##0.00"_s);
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryMoeda = dataset(u"qryMoeda"_s, QString::fromLatin1(kSpecies));
    qryMoeda->setShownRows(QStringLiteral("cadmoeda"), QStringLiteral("codmoeda"));
    qryParamtros = ParametersRow(this, u"qryParamtros"_s);
    qryContaGerencial = dataset(u"qryContaGerencial"_s, QString::fromLatin1(kAccount));
    qryContaGerencial->setShownRows(QStringLiteral("cadcontagerencial"),
                                    QStringLiteral("codconta"));
    // This runs the same query as qryContaGerencial but has another job: it checks the account
    // typed or picked and feeds lblConta, while qryContaGerencial only reads the default account
    // of a new title. Sharing one query would let either use replace the row the other relies on.
    qryVerifica = dataset(u"qryVerifica"_s, QString::fromLatin1(kAccount));
    qryVerifica->setShownRows(QStringLiteral("cadcontagerencial"), QStringLiteral("codconta"));
    qryContaContabil = dataset(u"qryContaContabil"_s, QString::fromLatin1(kAccountingAccount));
    qryContaContabil->setShownRows(QStringLiteral("cadcontacontabilnv4"),
                                   QStringLiteral("codcontan4"));
    qryEmpresa = dataset(u"qryEmpresa"_s, QString::fromLatin1(kCompanies));
    qryEmpresa->setShownRows(QStringLiteral("cadempresa"), QStringLiteral("codempresa"));

    const QString dateMask = u"00/00/0000"_s;
    lblCodigo = dataLabel(u"lblCodigo"_s, u"codrec"_s);
    lblData = dataLabel(u"lblData"_s, u"dtfaturamento"_s);
    lblUsuario = dataLabel(u"lblUsuario"_s, u"nomeusur"_s);
    edtCodCli = dataEdit(u"edtCodCli"_s, u"codcli"_s, Case::Normal, 11);
    edtValor = dataEdit(u"edtValor"_s, u"vlliq"_s, Case::Normal, 0);
    edtVencimento = dataEdit(u"edtVencimento"_s, u"dtvencimento"_s, Case::Normal, 10, dateMask);
    DBLookupComboBox1 = dataLookup(u"DBLookupComboBox1"_s, u"moeda"_s, qryMoeda, u"codmoeda"_s,
                                   u"moeda"_s);
    edtCodConta = dataEdit(u"edtCodConta"_s, u"codconta"_s, Case::Normal, 11);
    DBEdit2 = dataEdit(u"DBEdit2"_s, u"CodContaN4"_s, Case::Upper, 30);
    edtNumCheque = dataEdit(u"edtNumCheque"_s, u"numcheque"_s, Case::Upper, 15);
    edtNumBanco = dataEdit(u"edtNumBanco"_s, u"numbanco"_s, Case::Upper, 5);
    edtHistorico = boundMemo("edtHistorico", tblContasRec, u"historico"_s);
    edtOS = dataEdit(u"edtOS"_s, u"comanda"_s, Case::Normal, 11);
    edtNossoNumero = dataEdit(u"edtNossoNumero"_s, u"NossoNumero"_s, Case::Upper, 20);
    DBRadioGroup1 = dataRadioGroup(u"DBRadioGroup1"_s, u"Espécie Pagamento:"_s, u"FormaPag"_s,
                                   {{u"A Vista"_s, u"A"_s}, {u"A Prazo"_s, u"P"_s}}, 2);
    lcbFilial = dataLookup(u"lcbFilial"_s, u"CodFilial"_s, qryEmpresa, u"codempresa"_s,
                           u"fantasia"_s);

    lblCliente = label("lblCliente");
    lblEndereco = label("lblEndereco");
    lblBairro = label("lblBairro");
    lblCidade = label("lblCidade");
    lblUF = label("lblUF");
    lblCNPJ = label("lblCNPJ");
    lblCPF = label("lblCPF");
    const std::pair<QLabel *, const char *> customer[] = {
        {lblCliente, "cliente"}, {lblEndereco, "endereco"}, {lblBairro, "bairro"},
        {lblCidade, "cidade"},   {lblUF, "uf"},             {lblCNPJ, "cnpj"},
        {lblCPF, "cpf"}};
    // The labels follow qryCliente, so opening it for another code is enough to show that customer
    // and closing it clears the previous one; no other code here writes these texts.
    for (const auto &[l, column] : customer)
        new platform::LabelBinder(l, qryCliente, QString::fromLatin1(column));
    lblConta = label("lblConta");
    new platform::LabelBinder(lblConta, qryVerifica, u"descricao"_s);
    lblContaContabil = label("lblContaContabil");
    new platform::LabelBinder(lblContaContabil, qryContaContabil, u"Descricao"_s);
    // This label has no binder: positionCompany() and the handler of the branch list set its text.
    lblEmpresa = label("lblEmpresa");

    // The document number and the check box below are bound to no column. They are read when the
    // bank slip is printed and are not written to the title by Salvar.
    edtDocumento = new QLineEdit(tsDetalhes);
    edtDocumento->setObjectName(u"edtDocumento"_s);
    setCharCase(edtDocumento, CharCase::Upper);
    CheckBox1 = new QCheckBox(u"Pgto. Contra Apresentação"_s, tsDetalhes);
    CheckBox1->setObjectName(u"CheckBox1"_s);
    btnImprimir = button("btnImprimir", u"Imprimir Boleto"_s, 5);
    // Turned on once a title has been saved or picked from the list, and off again by Novo, by a
    // deletion, or when Alterar finds the title gone or received.
    btnImprimir->setEnabled(false);

    RadioGroup1 = choiceGroup(tsListagem, "RadioGroup1", u"Filtro:"_s,
                              {{&rbCliente, "rbCliente", u"Cliente"_s},
                               {&rbHistorico, "rbHistorico", u"Histórico"_s}},
                              0, [this] { RadioGroup1Click(); });
    lblFiltro = new QLabel(kCustomerPrompt, tsListagem);
    lblFiltro->setObjectName(u"lblFiltro"_s);
    Edit1 = new QLineEdit(tsListagem);
    Edit1->setObjectName(u"Edit1"_s);
    setCharCase(Edit1, CharCase::Upper);

    EmitirRecibo1 = popupItem(DBGrid1, "EmitirRecibo1", u"Emitir Recibo"_s,
                              [this] { EmitirRecibo1Click(); });
}

void TfrmLancamentoAvulsoContasReceber::layOutFields()
{
    QGridLayout *grid = detailsGrid();
    place(u"Lançamento:"_s, lblCodigo, 0, 0);
    place(u"Data:"_s, lblData, 0, 1);
    place(u"Usuário:"_s, lblUsuario, 0, 2);
    place(u"Cód. Cliente:"_s, edtCodCli, 1, 0);
    place(u"Cliente:"_s, lblCliente, 1, 1, 2);
    place(u"Endereço:"_s, lblEndereco, 2, 1, 2);
    place(u"Bairro....:"_s, lblBairro, 3, 1);
    place(u"Cidade...:"_s, lblCidade, 3, 2);
    place(u"UF........:"_s, lblUF, 4, 1);
    place(u"CNPJ.....:"_s, lblCNPJ, 4, 2);
    place(u"CPF......:"_s, lblCPF, 5, 1);
    place(u"Valor:"_s, edtValor, 6, 0);
    place(u"Vencimento:"_s, edtVencimento, 6, 1);
    place(u"Moeda:"_s, DBLookupComboBox1, 6, 2);
    place(u"Conta Gerencial:"_s, edtCodConta, 7, 0);
    place(u"Descrição:"_s, lblConta, 7, 1);
    place(u"Conta Contábil:"_s, DBEdit2, 8, 0);
    place(u"Descrição:"_s, lblContaContabil, 8, 1);
    place(u"Nº Cheque:"_s, edtNumCheque, 9, 0);
    place(u"Nº Banco:"_s, edtNumBanco, 9, 1);
    place(u"Comanda:"_s, edtOS, 9, 2);
    place(u"Nosso Número:"_s, edtNossoNumero, 10, 0);
    place(u"Histórico:"_s, edtHistorico, 11, 0, 3);
    place({}, DBRadioGroup1, 12, 0);
    place(u"Empresa:"_s, lcbFilial, 12, 1);
    grid->addWidget(lblEmpresa, 12, 4, 1, 2);
    place(u"Documento:"_s, edtDocumento, 13, 0);
    grid->addWidget(CheckBox1, 13, 2, 1, 2);
    grid->addWidget(btnImprimir, 13, 5);
    edtHistorico->setMaximumHeight(edtHistorico->fontMetrics().height() * 4);
    for (QLineEdit *e : {edtCodCli, edtValor, edtVencimento, edtCodConta, edtOS, edtNumBanco})
        e->setMaximumWidth(110);
    grid->setColumnStretch(5, 1);

    tsDetalhes->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The page's context menu borrows two actions of the main window, for the customer and account
    // registers. Without a main window the menu stays empty and the rest works as usual.
    if (frmPincipal) {
        tsDetalhes->addAction(frmPincipal->Action1->action(u"CadCliente"_s));
        tsDetalhes->addAction(frmPincipal->Action1->action(u"CadContaGerencial"_s));
    }

    auto *filter = new QHBoxLayout;
    filter->addWidget(RadioGroup1);
    auto *prompt = new QVBoxLayout;
    prompt->addWidget(lblFiltro);
    prompt->addWidget(Edit1);
    filter->addLayout(prompt, 1);
    listLayout()->insertLayout(0, filter);
}

void TfrmLancamentoAvulsoContasReceber::connectFields()
{
    onExit(edtCodCli, [this] { edtCodCliExit(); });
    onExit(edtCodConta, [this] { edtCodContaExit(); });
    onExit(edtOS, [this] { edtOSExit(); });
    onExit(edtVencimento, [this] { edtVencimentoExit(); });
    for (QLineEdit *e : {edtCodCli, edtValor, edtVencimento, edtCodConta, edtOS})
        paintWhileFocused(e);
    // The list is read again at each change of the text, without waiting for Enter.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { listSearch(); }); });
    onClick(btnImprimir, &TfrmLancamentoAvulsoContasReceber::btnImprimirClick);
    // The species and the companies are read again each time the mouse opens
    // their lists: one registered meanwhile is offered.
    DBLookupComboBox1->installEventFilter(this);
    lcbFilial->installEventFilter(this);
    // The company row the branch list stands on names the company of the printouts.
    connect(lcbFilial, &QComboBox::activated, this, [this] {
        // The activated signal comes from a choice made by the user, not from an index set in
        // code; positionCompany() sets the label in those other cases. A branch that is not found
        // leaves the label as it was.
        platform::guarded([this] {
            const QVariant code = tblContasRec->FieldByName(u"CodFilial"_s).value();
            if (qryEmpresa->Locate(u"codempresa"_s, code))
                lblEmpresa->setText(qryEmpresa->FieldByName(u"fantasia"_s).AsString());
        });
    });
}

// ---------------------------------------------------------------- states

RegisterWindow::ButtonStates TfrmLancamentoAvulsoContasReceber::buttonStates(Mode mode) const
{
    // Excluir is added to the base's states while a title is being changed and after that change
    // was saved. Example: Alterar then Salvar sets m_keepExcluir, so the title still on the screen
    // can be deleted at once; after Novo then Salvar the flag is false and the base's state
    // stands.
    ButtonStates s = RegisterWindow::buttonStates(mode);
    if (mode == Mode::Editing || (mode == Mode::Browsing && m_keepExcluir))
        s.excluir = true;
    return s;
}

void TfrmLancamentoAvulsoContasReceber::setFieldsEnabled(bool enabled)
{
    RegisterWindow::setFieldsEnabled(enabled);
    // The history is a memo made with boundMemo() instead of dataEdit(), and is switched here
    // along with the base's fields.
    edtHistorico->setEnabled(enabled);
}

bool TfrmLancamentoAvulsoContasReceber::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled box is skipped, since its list cannot be opened. The event still goes on to the
    // base afterwards, so the press opens the list over the rows just read.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QWidget *>(watched)->isEnabled()) {
        if (watched == DBLookupComboBox1)
            platform::guarded([this] { rereadSpecies(); });
        else if (watched == lcbFilial)
            platform::guarded([this] { rereadCompanies(); });
    }
    return RegisterWindow::eventFilter(watched, event);
}

void TfrmLancamentoAvulsoContasReceber::rereadSpecies()
{
    // Reopening loses the position, so the title's species is located again. btnImprimirClick()
    // takes the type from the row qryMoeda stands on, and that row has to be the title's own.
    qryMoeda->Close();
    qryMoeda->Open();
    if (tblContasRec->Active())
        qryMoeda->Locate(u"codmoeda"_s, tblContasRec->FieldByName(u"moeda"_s).value());
}

void TfrmLancamentoAvulsoContasReceber::rereadCompanies()
{
    qryEmpresa->Close();
    qryEmpresa->Open();
    positionCompany();
}

// Read again in place: a read that fails (a connection lost) leaves the
// title shown, and the buttons that go with it. Called outside an entry,
// with nothing pending in the row.
void TfrmLancamentoAvulsoContasReceber::openRow(const QVariant &codrec)
{
    tblContasRec->Cancel();
    tblContasRec->bind(u"codrec"_s, codrec);
    // The title may no longer exist, which leaves the table open and empty. Callers that pass a
    // key must test IsEmpty() before they read a field.
    tblContasRec->Refresh();
}

void TfrmLancamentoAvulsoContasReceber::positionCompany()
{
    // The company is chosen in three steps: the title's branch, then company 1, then the first
    // row. For a title of branch 3, companies 1 and 2 give company 1, while companies 2 and 4 give
    // company 2, the lowest code. Without a loaded title or a branch the first step is passed
    // over.
    const QVariant branch =
        tblContasRec->Active() ? tblContasRec->FieldByName(u"CodFilial"_s).value() : QVariant();
    if ((branch.isNull() || !qryEmpresa->Locate(u"codempresa"_s, branch)) &&
        !qryEmpresa->Locate(u"codempresa"_s, 1))
        qryEmpresa->First();
    lblEmpresa->setText(qryEmpresa->FieldByName(u"fantasia"_s).AsString());
}

// The text typed stays: the list is read again for it under the other filter.
void TfrmLancamentoAvulsoContasReceber::RadioGroup1Click()
{
    // The search comes first, so one that throws leaves the prompt unchanged.
    listSearch();
    lblFiltro->setText(rbHistorico->isChecked() ? kHistoryPrompt : kCustomerPrompt);
}

void TfrmLancamentoAvulsoContasReceber::listSearch()
{
    qryLista->Close();
    // The null checks here and in the next line let the search run before the filter controls
    // exist; it then looks for an empty text among the customers' names.
    qryLista->bind(u"texto"_s, platform::likePrefix(Edit1 ? Edit1->text() : QString()));
    // 1 makes the query compare the title's history, 0 the customer's name.
    qryLista->bind(u"porhistorico"_s, rbHistorico && rbHistorico->isChecked() ? 1 : 0);
    qryLista->Open();
}

// ---------------------------------------------------------------- commands

void TfrmLancamentoAvulsoContasReceber::btnNovoClick()
{
    // Everything the new title starts from is read before the window turns
    // to entering: a connection lost at any read leaves it with Novo to be
    // pressed again, never entering a title it has not begun.
    qryParamtros->Close();
    qryParamtros->Open();
    // The title's closing day is the server's; the billing date the clerk may
    // change starts as that same day.
    const QDate today = platform::ServerClock::today();
    // An open title only notes the user's cash box: none when the login has
    // none; the cash one received at once is checked at its Salvar.
    const QVariant cashAccount =
        finance::userHasCashBox() ? QVariant(CurrentCashAccount.toLongLong()) : QVariant();
    // The sales account from the parameters is proposed as it stands, even if the register no
    // longer has it. Salvar checks it like an account typed by the clerk.
    const QVariant account = qryParamtros->FieldByName(u"contavendamerc"_s).value();
    qryContaGerencial->Close();
    qryContaGerencial->bind(u"codconta"_s, account);
    qryContaGerencial->Open();
    const QString n4 =
        finance::accountingAccountTaken(qryContaGerencial->FieldByName(u"CodContaN4"_s).AsString());
    readAccountingAccount(n4);
    // Up to here the title shown before is untouched. From this line its row, its customer and its
    // account description go, so that none of them stands beside the new title.
    openRow(QVariant());
    qryCliente->Close();
    qryVerifica->Close();
    showDetails();
    // Salvar goes by this value: 1 makes it write a holder-log row with the title and denies the
    // exception made for an account left unchanged.
    m_mode = 1;
    m_keepExcluir = false;
    btnImprimir->setEnabled(false);
    // The row must exist before the defaults below can be put into its fields.
    tblContasRec->Append();
    // Two of these values decide where the title appears: avulso 'S' together with a settlement
    // date left empty puts it in this window's list. Number 0 stands for no order, and FormaPag
    // "P" preselects "A Prazo".
    const auto set = [this](const QString &field, const QVariant &value) {
        tblContasRec->FieldByName(field).setValue(value);
    };
    set(u"numped"_s, 0);
    set(u"parcela"_s, u"1"_s);
    set(u"dtfaturamento"_s, today);
    set(u"codusur"_s, CurrentUserCode.toLongLong());
    set(u"nomeusur"_s, CurrentLogin);
    set(u"codconta"_s, account);
    set(u"codbanco"_s, cashAccount);
    set(u"codcaixa"_s, cashAccount);
    set(u"acertado"_s, u"S"_s);
    set(u"avulso"_s, u"S"_s);
    set(u"cxencerrado"_s, today);
    set(u"numcheque"_s, u"0"_s);
    set(u"numbanco"_s, u"0"_s);
    set(u"codvendedor"_s, 0);
    set(u"FormaPag"_s, u"P"_s);
    // When the default account has no accounting account the column is left unset, not filled with
    // an empty text.
    if (!n4.isEmpty())
        set(u"CodContaN4"_s, n4);
    setMode(Mode::Inserting);
    edtCodCli->setFocus();
}

void TfrmLancamentoAvulsoContasReceber::btnAlterarClick()
{
    if (!tblContasRec->Active() || tblContasRec->IsEmpty())
        return;
    // Read again: a cash desk may have received it, or a colleague deleted
    // it, since it was picked from the list.
    openRow(tblContasRec->FieldByName(u"codrec"_s).value());
    // An empty table means the title was deleted, a filled dtquitacao that it was received. In
    // both cases the stale title is closed and the list read again before the message, so the
    // clerk finds the current state behind it.
    if (tblContasRec->IsEmpty() || !tblContasRec->FieldByName(u"dtquitacao"_s).IsNull()) {
        tblContasRec->Close();
        m_keepExcluir = false;
        setMode(Mode::Browsing);
        btnImprimir->setEnabled(false);
        listSearch();
        inform(kTakenElsewhere, platform::titles::Atencao, Icon::Warning);
        return;
    }
    m_mode = 2;
    // Taken after the reread, so Salvar compares with the account stored now and not with the one
    // seen when the title was picked.
    m_readAccount = tblContasRec->FieldByName(u"codconta"_s).value();
    showDetails();
    tblContasRec->Edit();
    setMode(Mode::Editing);
}

bool TfrmLancamentoAvulsoContasReceber::speciesIs(const QString &tipo)
{
    // Besides answering, this moves qryMoeda to the title's species. A species missing from the
    // list gives false, whatever type was asked for.
    const QVariant moeda = tblContasRec->FieldByName(u"moeda"_s).value();
    return qryMoeda->Locate(u"codmoeda"_s, moeda) &&
           qryMoeda->FieldByName(u"tipo"_s).AsString().trimmed() == tipo;
}

void TfrmLancamentoAvulsoContasReceber::btnSalvarClick()
{
    // What was typed last may still be only in the control that has the focus. It must reach the
    // row before the checks below read it.
    commitEdits();
    if (!tblContasRec->inputAccepted())
        return;
    platform::Field &moeda = tblContasRec->FieldByName(u"moeda"_s);
    // A species of 0 counts as none, just like an empty or blank one.
    if (moeda.AsString().trimmed().isEmpty() || moeda.AsString().trimmed() == u"0") {
        inform(u"Não foi informada a forma de pagamento."_s, platform::titles::Atencao, Icon::Warning);
        return;
    }
    // The cash book and the statements read a title through its account: one
    // on none, or on a code nobody has (the search left without a pick),
    // would be money no report shows. A title changed keeps the account it
    // was read with, if the clerk leaves it so.
    const QVariant account = tblContasRec->FieldByName(u"codconta"_s).value();
    // A null account is looked up as 0. The same query feeds lblConta, so the description on the
    // screen follows the account being checked.
    qryVerifica->Close();
    qryVerifica->bind(u"codconta"_s, account.isNull() ? QVariant(0) : account);
    qryVerifica->Open();
    // Example: a title read with account 57, since removed from the register, can still be saved
    // with 57, but changing it to another unregistered code is refused. A new title has m_mode 1
    // and gets no such exception.
    const bool kept = m_mode == 2 && account == m_readAccount;
    if (!kept && (account.isNull() || account.toLongLong() == 0 || qryVerifica->IsEmpty())) {
        inform(u"Por favor, informe uma conta gerencial cadastrada."_s, platform::titles::Atencao, Icon::Warning);
        edtCodConta->setFocus();
        return;
    }
    // A new title and its holder-log row are written together or not at all;
    // a user who may not write the log is refused before anything changes.
    std::optional<finance::HolderLog> log;
    if (m_mode == 1) {
        log = finance::HolderLog::open(this);
        if (!log)
            return;
    }

    // The columns the save works out; a Post that fails leaves them as they were.
    QList<std::pair<platform::Field *, platform::Field::EditState>> before;
    // Each field's state is noted before it is overwritten, so the restore loops undo these
    // columns and leave the clerk's own input alone. A column may be set only once per save: the
    // loops run forward, so a second entry for the same field would be applied last and bring back
    // the value in between.
    const auto set = [&](const QString &name, const QVariant &value) {
        platform::Field &f = tblContasRec->FieldByName(name);
        before.append({&f, f.editState()});
        f.setValue(value);
    };
    // The settlement and the cheque's state go by the server's day.
    const QDate today = platform::ServerClock::today();
    // Written only while empty, so the first species survives later changes: a title first saved
    // with species 3 and later changed to 5 keeps 3 here.
    if (tblContasRec->FieldByName(u"moedaorig"_s).AsString().trimmed().isEmpty())
        set(u"moedaorig"_s, moeda.AsString().trimmed());
    const QVariant due = tblContasRec->FieldByName(u"dtvencimento"_s).value();
    // A cheque gets a state only if it has none, so one given earlier is not overwritten. Without
    // a due date there is nothing to work the state out from, and the column stays empty.
    if (tblContasRec->FieldByName(u"StatusCH"_s).AsString().trimmed().isEmpty() &&
        speciesIs(u"CH"_s) && !due.isNull())
        set(u"StatusCH"_s, finance::chequeStateOfNewTitle(due.toDate(), today));
    // Read again at each save, so a cash species changed in the parameters while the window was
    // open counts from now on.
    qryParamtros->Close();
    qryParamtros->Open();
    const QString cash = qryParamtros->FieldByName(u"moedadinheiro"_s).AsString().trimmed();
    // An empty parameter means that no species counts as cash. The rule holds for changed titles
    // too: an open one switched to the cash species is settled by this save.
    if (!cash.isEmpty() && cash == moeda.AsString().trimmed()) {
        // Received in cash at once, into the user's cash box: one that names
        // nothing receives nothing.
        const std::optional<qint64> cashBox = finance::userCashBoxOrTell(this);
        if (!cashBox) {
            // The original species and the cheque's state may already have been set. They are put
            // back and the entry stays open, so the clerk can choose another species and save
            // again.
            for (const auto &[field, state] : std::as_const(before))
                field->restoreEditState(state);
            return;
        }
        set(u"codbanco"_s, *cashBox);
        set(u"codcaixa"_s, *cashBox);
        set(u"dtquitacao"_s, today);
    }

    // Only a new title gets a log row. The callback refers to the local variable log, so it must
    // be taken off the table before this method returns; both the failing and the normal path
    // below do that.
    if (log) {
        // The title is the last row this connection inserted: the title has
        // no lines of its own.
        tblContasRec->BeforeCommit = [this, &log](platform::Query &) {
            platform::Query key(this);
            key.setSql(QString::fromLatin1(kNewKey));
            key.Open();
            log->write({.codrec = key.FieldByName(u"chave"_s).AsInteger(),
                        .event = finance::HolderEvent::LooseReceivable});
            return true;
        };
    }
    bool posted = false;
    try {
        posted = tblContasRec->Post();
    } catch (...) {
        // The callback is removed first, so a later Post cannot run it against a log that no
        // longer exists. The exception then goes on to the caller with the entry still open.
        tblContasRec->BeforeCommit = nullptr;
        for (const auto &[field, state] : std::as_const(before))
            field->restoreEditState(state);
        throw;
    }
    tblContasRec->BeforeCommit = nullptr;
    // Post() can also answer false without an exception. It is handled the same way: the
    // worked-out columns return to what they were and the window stays in the entry.
    if (!posted) {
        for (const auto &[field, state] : std::as_const(before))
            field->restoreEditState(state);
        return;
    }
    m_keepExcluir = m_mode == 2;
    setMode(Mode::Browsing);
    btnImprimir->setEnabled(true);
    // A new or changed title shows up in the list with its current values. One settled in cash by
    // this save does not, because the list takes only titles without a settlement date.
    listSearch();
}

void TfrmLancamentoAvulsoContasReceber::btnCancelarClick()
{
    tblContasRec->Cancel();
    m_keepExcluir = false;
    setMode(Mode::Browsing);
}

void TfrmLancamentoAvulsoContasReceber::btnExcluirClick()
{
    if (ask(u"Deseja realmente excluir este lançamento?"_s) != Button::Yes)
        return;
    // Read while the title is still loaded: the delete, and the message about a changed value,
    // need the key.
    const QVariant codrec = tblContasRec->FieldByName(u"codrec"_s).value();
    // Only the title as the window shows it: one received or deleted at
    // another workstation meanwhile is told so, one changed there is told
    // what changed, and the list shows it as it now is. Deleted before the
    // window lets the title go: a connection lost at the delete leaves it on
    // the screen, to be deleted again.
    tblContasRec->Cancel();
    // Excluir also works during a change, so the Cancel() above has to come first. The comparison
    // needs the values as they were read, and an amount only typed here would look like a change
    // made elsewhere.
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*tblContasRec, u"contasreceber"_s, u"codrec"_s)
            .tellAs(u"dtquitacao"_s, kTakenElsewhere)
            .figure(u"vlliq"_s, u"O valor do título %1"_s.arg(codrec.toString()))
            .figuresTold();
    QString changed;
    try {
        platform::sql::runOverRowAsRead(shown, [&] {
            platform::Query remove(this);
            remove.setSql(QString::fromLatin1(kDelete));
            remove.bind(u"codrec"_s, codrec);
            remove.ExecSQL();
        });
    } catch (const platform::sql::RowChanged &refused) {
        // A missing row is told in this window's own words, while any other difference keeps the
        // message that names it.
        changed = refused.message() == platform::sql::kRowDeleted ? kTakenElsewhere : refused.message();
    }
    // A completed deletion and a refused one both arrive here and close the details. Any other
    // exception leaves the method earlier, with the title still shown.
    m_keepExcluir = false;
    setMode(Mode::Browsing);
    tblContasRec->Close();
    btnImprimir->setEnabled(false);
    listSearch();
    if (!changed.isEmpty())
        inform(changed, platform::titles::Atencao, Icon::Warning);
}

void TfrmLancamentoAvulsoContasReceber::DBGrid1DblClick()
{
    // A double click during an entry is ignored, because loading another title would discard what
    // was typed.
    if (isEditing() || !qryLista->Active() || qryLista->IsEmpty())
        return;
    openRow(qryLista->FieldByName(u"codrec"_s).value());
    // The title was deleted after the list was read. Reading the list again removes it, and the
    // details page is not filled.
    if (tblContasRec->IsEmpty()) {
        listSearch();
        return;
    }
    m_keepExcluir = false;
    const QVariant moeda = tblContasRec->FieldByName(u"moeda"_s).value();
    if (!moeda.isNull())
        qryMoeda->Locate(u"codmoeda"_s, moeda);
    // Used here only to load the customer's data: no entry is open at this point, so the method
    // neither writes a 0 into the row nor offers the search.
    edtCodCliExit();
    qryVerifica->Close();
    qryVerifica->bind(u"codconta"_s, tblContasRec->FieldByName(u"codconta"_s).value());
    qryVerifica->Open();
    readAccountingAccount(tblContasRec->FieldByName(u"CodContaN4"_s).AsString());
    positionCompany();
    showDetails();
    setMode(Mode::Picked);
    btnImprimir->setEnabled(true);
}

// ---------------------------------------------------------------- fields

void TfrmLancamentoAvulsoContasReceber::edtCodCliExit()
{
    platform::Field &code = tblContasRec->FieldByName(u"codcli"_s);
    // In an entry a blank code becomes 0 and is then looked up like any other, so leaving the
    // field empty offers the search when no customer has code 0.
    if (isEditing() && edtCodCli->text().trimmed().isEmpty())
        code.setValue(0);
    qryCliente->Close();
    qryCliente->bind(u"codcli"_s, code.IsNull() ? QVariant(0) : code.value());
    qryCliente->Open();
    // A customer picked in the search window brings this method back, which loads the new
    // customer's data and repeats the check. Outside an entry an unknown code only leaves the
    // labels empty.
    if (qryCliente->IsEmpty() && isEditing() &&
        ask(u"Não foi encontrado esse cliente em nossos registros. Deseja procurar em uma lista "
            "agora?"_s) == Button::Yes)
        openSearch(windows::TfrmProcClienteAvulso, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmLancamentoAvulsoContasReceber::edtCodContaExit()
{
    platform::Field &code = tblContasRec->FieldByName(u"codconta"_s);
    if (edtCodConta->text().trimmed().isEmpty())
        code.setValue(0);
    qryVerifica->Close();
    qryVerifica->bind(u"codconta"_s, code.IsNull() ? QVariant(0) : code.value());
    qryVerifica->Open();
    // Answering no leaves the unknown code in the field. It is Salvar that refuses it later,
    // unless the title came with it.
    if (!qryVerifica->IsEmpty() ||
        ask(u"Não foi encontrada a conta gerencial desejada. Deseja procurar em uma lista?"_s) !=
            Button::Yes)
        return;
    SearchTarget target;
    target.field = edtCodConta;
    // The pick goes through pickAccount() and not just into the edit field, because the account
    // may bring an accounting account to be written with it.
    target.fill = [this](const QVariant &codconta) { return pickAccount(codconta); };
    platform::OpenWindowWith(windows::TfrmProcContaGerencial, this, target);
}

// The account picked from the list, with its accounting account when it has one.
bool TfrmLancamentoAvulsoContasReceber::pickAccount(const QVariant &codconta)
{
    // A pick that arrives when no entry is open is turned down, so a title that is merely shown is
    // not altered.
    if (!isEditing())
        return false;
    qryVerifica->Close();
    qryVerifica->bind(u"codconta"_s, codconta);
    qryVerifica->Open();
    // The code is verified before the row is touched, so a pick that is refused changes no field.
    if (qryVerifica->IsEmpty())
        return false;
    tblContasRec->FieldByName(u"codconta"_s).setValue(codconta);
    const QString n4 = qryVerifica->FieldByName(u"CodContaN4"_s).AsString().trimmed();
    if (!n4.isEmpty()) {
        tblContasRec->FieldByName(u"CodContaN4"_s).setValue(n4);
        readAccountingAccount(n4);
    }
    return true;
}

void TfrmLancamentoAvulsoContasReceber::readAccountingAccount(const QString &code)
{
    // Closed even when there is no code to read, so that the description of the previous account
    // does not stay in lblContaContabil.
    qryContaContabil->Close();
    if (code.trimmed().isEmpty())
        return;
    qryContaContabil->bind(u"codigo"_s, code.trimmed());
    qryContaContabil->Open();
}

void TfrmLancamentoAvulsoContasReceber::edtOSExit()
{
    // A blank order slip number is stored as 0.
    if (edtOS->text().trimmed().isEmpty())
        tblContasRec->FieldByName(u"comanda"_s).setValue(0);
}

void TfrmLancamentoAvulsoContasReceber::edtVencimentoExit()
{
    // This only warns: the date stays in the field and Salvar does not refuse it. A title due
    // today gives no message, one due yesterday does.
    const QVariant due = tblContasRec->FieldByName(u"dtvencimento"_s).value();
    // Past by the server's day.
    if (!due.isNull() && due.toDate().isValid() && due.toDate() < platform::ServerClock::today())
        inform(u"Esse vencimento está menor que a data atual."_s, platform::titles::Atencao, Icon::Warning);
}

// ---------------------------------------------------------------- printouts

void TfrmLancamentoAvulsoContasReceber::btnImprimirClick()
{
    if (!tblContasRec->Active() || tblContasRec->IsEmpty())
        return;
    // The slip is printed only for a species of type DS, judged by the row qryMoeda stands on. For
    // other species the button ends without a message.
    if (!qryMoeda->Active() || qryMoeda->FieldByName(u"tipo"_s).AsString().trimmed() != u"DS")
        return;
    if (!platform::Ask(this, u"Deseja imprimir o boleto agora?"_s, platform::titles::Pergunta, platform::Preset::No))
        return;
    finance::BankSlip slip;
    slip.dueDate = tblContasRec->FieldByName(u"dtvencimento"_s).AsDate();
    slip.onPresentation = CheckBox1->isChecked();
    slip.billingDate = tblContasRec->FieldByName(u"dtfaturamento"_s).AsDate();
    slip.document = edtDocumento->text();
    slip.value = tblContasRec->FieldByName(u"vlliq"_s).AsMoney();
    // With no customer loaded, these fields are printed empty and the closed query is not read.
    const auto customer = [this](const char *column) {
        return qryCliente->Active() ? qryCliente->FieldByName(QString::fromLatin1(column)).AsString()
                                    : QString();
    };
    slip.customer = customer("cliente");
    slip.cpf = customer("cpf");
    slip.cnpj = customer("cnpj");
    slip.address = customer("endereco");
    slip.district = customer("bairro");
    slip.city = customer("cidade");
    slip.state = customer("uf");
    slip.postalCode = customer("cep");
    platform::PrintJob job(platform::PrintProfile{
        .title = u"Boleto Bancário Simples"_s, .lines = 24, .columns = 80});
    finance::printBankSlip(job, slip);
    job.close(this);
}

void TfrmLancamentoAvulsoContasReceber::EmitirRecibo1Click()
{
    if (!qryLista->Active() || qryLista->IsEmpty())
        return;
    // A receipt the customer keeps states the title as the list shows it:
    // changed, settled or deleted at another workstation since, it is not
    // printed, and the list shows the titles as they now are.
    const QVariant codrec = qryLista->FieldByName(u"codrec"_s).value();
    try {
        platform::sql::RowAsRead title =
            platform::sql::RowAsRead::of(*qryLista, u"contasreceber"_s, u"codrec"_s);
        // The list has no settlement column but selects only unsettled titles, so null is the
        // value it stood for. Adding it by hand makes a title received since then count as
        // changed.
        title.with(u"dtquitacao"_s, QVariant())
            .tellAs(u"dtquitacao"_s, u"Este título foi quitado em outra estação; o recibo não foi emitido."_s)
            .figure(u"vlliq"_s, u"O valor do título"_s);
        // The customer's row is compared as well because the receipt prints the name: one
        // corrected at another workstation would otherwise go out in its old form.
        platform::sql::RowAsRead customer = platform::sql::RowAsRead::of(*qryLista, u"cadcliente"_s, u"codcli"_s);
        customer.figure(u"cliente"_s, u"O nome do cliente"_s);
        // The callback is empty because nothing is to be written. The comparison with the stored
        // rows is all that is wanted here.
        platform::sql::runOverRowAsRead({title, customer}, {}, [] {});
    } catch (const platform::sql::RowChanged &changed) {
        // The ready-made message ends by saying that nothing was saved, which suits a write. Here
        // those words are replaced to say that the receipt was not issued.
        QString told = changed.message();
        if (told == platform::sql::kRowDeleted)
            told = u"Este título foi excluído em outra estação; o recibo não foi emitido."_s;
        else
            told.replace(u"nada foi gravado."_s, u"o recibo não foi emitido."_s);
        platform::MessageBox(this, {.text = told, .title = platform::titles::Atencao, .icon = platform::Icon::Warning});
        listSearch();
        // Reading the list again loses the highlighted row, so the same title is looked for. If it
        // was settled or deleted it is no longer listed and cannot be found.
        qryLista->Locate(u"codrec"_s, codrec);
        return;
    }
    finance::TitleReceipt receipt;
    receipt.value = qryLista->FieldByName(u"vlliq"_s).AsMoney();
    receipt.customer = qryLista->FieldByName(u"cliente"_s).AsString();
    // The receipt's day, printed as its "Data:": the server's.
    receipt.today = platform::ServerClock::today();
    receipt.companyName = qryEmpresa->FieldByName(u"razaosocial"_s).AsString();
    receipt.companyCnpj = qryEmpresa->FieldByName(u"cnpj"_s).AsString();
    platform::PrintJob job(platform::PrintProfile{.title = u"Recibo"_s, .lines = 33});
    finance::printTitleReceipt(job, receipt);
    job.close(this);
}

TARVELO_REGISTER_WINDOW(TfrmLancamentoAvulsoContasReceber)
