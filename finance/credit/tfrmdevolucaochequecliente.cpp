/*
 * Hands a received cheque back to its customer: the user enters a customer code, picks a cheque in
 * a search window, types a history and confirms. edtCodCliExit turns the code into m_codcli, which
 * btnPesquisarClick passes to the search together with showCheque as the way back. showCheque
 * loads the title into qryCheque and decides whether Processar can be pressed. btnProcessarClick
 * then gives the title, as it was read, to returnChequeToCustomer. The customer and cheque labels
 * are bound to the two queries, so opening a query is what brings its data on screen.
 */
#include "finance/credit/tfrmdevolucaochequecliente.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/credit/credithandoffs.h"
#include "finance/credit/creditboxes.h"
#include "finance/credit/customercredit.h"
#include "core/finance/holderlog.h"
#include "finance/payroll/fieldexits.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/windowregistry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using platform::Button;
using platform::Icon;

using finance::credit::shownValue;
using finance::credit::warn;
using finance::credit::yes;

namespace {

constexpr auto kCustomer = "select * from cadcliente where codcli = :codcli";
// contasreceber.* brings the title's own columns, which feed the labels, the customer check in
// edtCodCliExit and the row handed over when processing. With the inner join, a title whose
// customer is not in cadcliente gives no row, and showCheque reports it as not found.
constexpr auto kCheque = R"(
select contasreceber.*, cadcliente.cliente
from contasreceber
join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec)";

} // namespace

TfrmDevolucaoChequeCliente::TfrmDevolucaoChequeCliente(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(u"frmDevolucaoChequeCliente"_s);
    setWindowTitle(u"Devolucao de Cheques a Cliente"_s);
    // The queries and controls must exist before they are placed and connected, so this order is
    // fixed. Processar starts disabled because no cheque is loaded yet.
    createControls();
    layOut();
    connectHandlers();
    btnProcessar->setEnabled(false);
}

void TfrmDevolucaoChequeCliente::createControls()
{
    qryCliente = dataset(u"qryCliente"_s, QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCheque = dataset(u"qryCheque"_s, QString::fromLatin1(kCheque));
    qryCheque->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryCheque->setDisplayFormat(u"vlliq"_s, u"##,##0.00"_s);

    btnPesquisar = HeaderButton("btnPesquisar", u"Pesquisar"_s, 7);
    btnProcessar = HeaderButton("btnProcessar", u"Processar"_s, 2);
    btnSair = HeaderButton("btnSair", u"Sair"_s, 6);

    edtCodCli = new QLineEdit(u"0"_s, this);
    edtCodCli->setObjectName(u"edtCodCli"_s);
    edtCodCli->setMaximumWidth(90);
    const auto customerLabel = [this](const char *name, const char *field, int width) {
        return shownValue(boundLabel(name, qryCliente, QString::fromLatin1(field)), width);
    };
    lblCliente = customerLabel("lblCliente", "cliente", 320);
    lblEndereco = customerLabel("lblEndereco", "endereco", 320);
    lblNumero = customerLabel("lblNumero", "numero", 70);
    lblCidade = customerLabel("lblCidade", "cidade", 220);
    lblUF = customerLabel("lblUF", "uf", 40);
    edtHistorico = new QLineEdit(this);
    edtHistorico->setObjectName(u"edtHistorico"_s);
    edtHistorico->setMaxLength(100);
    edtHistorico->setMinimumWidth(420);
    setCharCase(edtHistorico, CharCase::Upper);

    pnlCheque = new QGroupBox(u"Dados do Cheque"_s, this);
    pnlCheque->setObjectName(u"pnlCheque"_s);
    // These labels are children of pnlCheque and have their own binder on qryCheque. They follow
    // what showCheque and clearCheque do to that query, and no code here sets their text.
    const auto chequeLabel = [this](const char *name, const char *field) {
        QLabel *l = shownValue(new QLabel(pnlCheque), 120);
        l->setObjectName(QString::fromLatin1(name));
        new platform::LabelBinder(l, qryCheque, QString::fromLatin1(field));
        return l;
    };
    lblNumCheque = chequeLabel("lblNumCheque", "numcheque");
    lblVencimento = chequeLabel("lblVencimento", "dtvencimento");
    lblValor = chequeLabel("lblValor", "vlliq");
}

void TfrmDevolucaoChequeCliente::layOut()
{
    setClientSize(640, 340);
    LayOutHeaderButtons({btnPesquisar, btnProcessar, btnSair});
    using namespace layout;
    Form{{u"Número Cheque:", lblNumCheque, u"Vencimento:", lblVencimento, u"Valor:", lblValor}}
        .attachTo(pnlCheque);
    VBox{Form{{u"Código", HBox{edtCodCli, lblCliente}},
              {u"Endereço:", HBox{lblEndereco, u"Nº:", lblNumero}},
              {u"Cidade:", HBox{lblCidade, u"UF:", lblUF}},
              {u"Histórico:", edtHistorico}},
         Item(pnlCheque), Stretch{}}
        .attachTo(Panel2);
}

void TfrmDevolucaoChequeCliente::connectHandlers()
{
    onClick(btnPesquisar, &TfrmDevolucaoChequeCliente::btnPesquisarClick);
    onClick(btnProcessar, &TfrmDevolucaoChequeCliente::btnProcessarClick);
    onClick(btnSair, &TfrmDevolucaoChequeCliente::btnSairClick);
    auto *exits = new FieldExits(this);
    exits->add(edtCodCli, [this] { edtCodCliExit(); });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

// Looks the typed code up and keeps the result in m_codcli, which the rest of the window relies on
// instead of the text in the field. It is also the callback of the customer search, so a picked
// code goes through the same lookup as a typed one.
void TfrmDevolucaoChequeCliente::edtCodCliExit()
{
    if (edtCodCli->text().trimmed().isEmpty())
        edtCodCli->setText(u"0"_s);
    // Letters, or a number too large for 64 bits, leave number false and bind a null. In SQL
    // "codcli = null" matches no row, so such input ends as "no customer" without a case of its
    // own.
    bool number = false;
    const qint64 code = edtCodCli->text().trimmed().toLongLong(&number);
    qryCliente->Close();
    qryCliente->bind(u"codcli"_s, number ? QVariant(code) : QVariant());
    qryCliente->Open();
    m_codcli = qryCliente->IsEmpty() ? 0 : qryCliente->FieldByName(u"codcli"_s).AsInteger();
    // A cheque picked for another customer is not handed to this one.
    if (qryCheque->Active() && qryCheque->FieldByName(u"codcli"_s).AsInteger() != m_codcli)
        clearCheque();
    // An empty field was turned into 0 above, so leaving it blank also ends here and opens the
    // customer search.
    if (m_codcli == 0)
        openSearch(windows::TfrmProcCli4, edtCodCli, [this] { edtCodCliExit(); });
}

void TfrmDevolucaoChequeCliente::btnPesquisarClick()
{
    if (m_codcli == 0) {
        warn(u"Por favor, informe o cliente antes de pesquisar o cheque."_s, this);
        edtCodCli->setFocus();
        return;
    }
    // The search receives the customer code as it is now and a function to call with the picked
    // title. The bool from showCheque tells the search whether that title could be read.
    platform::OpenWindowWith(
        windows::TfrmPesquisaCheque, this,
        ChequesOfCustomer{m_codcli, [this](qint64 codrec) { return showCheque(codrec); }});
}

// Reads the title again by its key instead of taking over the search's data. The button and the
// return value rest on the same test, so Processar is enabled only when a row was found.
bool TfrmDevolucaoChequeCliente::showCheque(qint64 codrec)
{
    qryCheque->Close();
    qryCheque->bind(u"codrec"_s, codrec);
    qryCheque->Open();
    btnProcessar->setEnabled(!qryCheque->IsEmpty());
    return !qryCheque->IsEmpty();
}

void TfrmDevolucaoChequeCliente::clearCheque()
{
    qryCheque->Close();
    btnProcessar->setEnabled(false);
}

void TfrmDevolucaoChequeCliente::btnProcessarClick()
{
    if (!qryCheque->Active() || qryCheque->IsEmpty())
        return;
    if (!platform::Ask(this, u"Deseja mudar o portador?"_s, platform::titles::Pergunta, platform::Preset::No))
        return;
    // Trimmed before it is measured, so blanks do not count: "  OK  " has 2 characters and is
    // refused, "TROCA" has 5 and passes.
    const QString history = edtHistorico->text().trimmed();
    if (history.size() < 5) {
        warn(u"Por favor, digite um histórico válido"_s, this);
        edtHistorico->setFocus();
        return;
    }
    // Handed back as shown: changed at another workstation, it is told and
    // shown as it now is.
    const qint64 codrec = qryCheque->FieldByName(u"codrec"_s).AsInteger();
    // Stays empty when the cheque was handed back; otherwise it holds the reason to show the user.
    // A row changed in the meantime comes as an exception instead and takes the other way out
    // below.
    std::optional<QString> refusal;
    try {
        refusal = finance::credit::returnChequeToCustomer(
            {.codrec = codrec,
             .codcli = m_codcli,
             .history = history,
             .asShown = platform::sql::RowAsRead::of(*qryCheque, u"contasreceber"_s, u"codrec"_s)},
            finance::HolderLog::forEveryUser());
    } catch (const platform::sql::RowChanged &changed) {
        // Loads the current row before the message appears, so the user reads it with the new
        // values behind it. Processar stays enabled only if the title still exists, and a second
        // try then starts from the fresh row.
        showCheque(codrec);
        warn(changed.message(), this);
        return;
    }
    // Done for a refusal as well as for a success: the title has to be picked again before
    // anything more can be processed.
    clearCheque();
    if (refusal) {
        warn(*refusal, this);
        return;
    }
    platform::Inform(this, u"Processo concluído com sucesso."_s, platform::titles::Atencao);
}

void TfrmDevolucaoChequeCliente::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDevolucaoChequeCliente)
