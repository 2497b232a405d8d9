/*
 * Shows one receivable title paid by cheque and lets the clerk correct its order, holder, cheque
 * number, bank, due date and history. prepare() opens the title by its codrec and puts it in edit
 * state; the holder and bank queries only feed labels beside it. Leaving the holder code, the
 * document box or the bank number runs a look-up, which on a miss offers a search list or, for a
 * document, registration. Those steps change only the open title's fields; the way out through
 * btnSair deals with writing them, and the holder check can refuse it.
 */
#include "finance/cheques/tfrmdadoscheque.h"

#include "app/charcase.h"
#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/leavewriting.h"
#include "app/maskedtext.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"
#include "platform/wayout.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// The left join keeps a title whose codcli matches no client: it still opens, with an empty client
// name. The name comes from cadcliente and is only shown; createControls names contasreceber,
// keyed by codrec, as the table to update.
constexpr auto kTitle = R"(
select contasreceber.codrec, contasreceber.numped, contasreceber.codcor,
       contasreceber.numcheque, contasreceber.numbanco, contasreceber.dtvencimento,
       contasreceber.historico, contasreceber.codcli, cadcliente.cliente
from contasreceber
left join cadcliente on cadcliente.codcli = contasreceber.codcli
where contasreceber.codrec = :codrec)";
constexpr auto kHolder = "select * from cadcorrentista where codcor = :codcor";
// Asks for existence alone, apart from qryCorrentista, so that the check before a write doesn't
// disturb the holder on show.
constexpr auto kHolderExists = "select 1 from cadcorrentista where codcor = :codcor";
// %1: cpf or cnpj.
constexpr auto kHolderByDocument = R"(
select codcor
from cadcorrentista
where %1 = :documento
order by codcor
limit 1)";
constexpr auto kBank = "select * from bancos where codbanco = :codbanco";


Button ask(QWidget *parent, const QString &text)
{
    return platform::MessageBox(parent, {.text = text, .title = platform::titles::Atencao, .icon = Icon::Question, .buttons = Button::Yes | Button::No});
}

} // namespace

// The order matters: the layout and the handlers use the widget pointers that createControls fills
// in, which are not yet usable before it.
TfrmDadosCheque::TfrmDadosCheque(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmDadosCheque"));
    setWindowTitle(QStringLiteral("Dados do Cheque"));
    createControls();
    layOut();
    connectHandlers();
}

void TfrmDadosCheque::createControls()
{
    // The datasets come first because the labels and edits below are bound to them as they are
    // made.
    tblTitulo = dataset(QStringLiteral("tblTitulo"), QString::fromLatin1(kTitle));
    tblTitulo->setUpdateTable(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryCorrentista = dataset(QStringLiteral("qryCorrentista"), QString::fromLatin1(kHolder));
    qryCorrentista->setShownRows(QStringLiteral("cadcorrentista"), QStringLiteral("codcor"));
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromLatin1(kBank));
    qryBanco->setShownRows(QStringLiteral("bancos"), QStringLiteral("codbanco"));

    const auto shown = [this](const char *name, platform::Query *query, const char *field,
                              int width) {
        QLabel *l = boundLabel(name, query, QString::fromLatin1(field));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(width);
        return l;
    };
    lblCliente = shown("lblCliente", tblTitulo, "cliente", 360);
    edtPedido = boundEdit("edtPedido", tblTitulo, QStringLiteral("numped"));
    edtCodCor = boundEdit("edtCodCor", tblTitulo, QStringLiteral("codcor"));
    edtNumCheque = boundEdit("edtNumCheque", tblTitulo, QStringLiteral("numcheque"), 15);
    DBEdit4 = boundEdit("DBEdit4", tblTitulo, QStringLiteral("numbanco"), 5);
    edtVencimento = boundEdit("edtVencimento", tblTitulo, QStringLiteral("dtvencimento"));
    memHistorico = boundMemo("memHistorico", tblTitulo, QStringLiteral("historico"));
    memHistorico->setMaximumHeight(60);
    for (QLineEdit *e : {edtPedido, edtCodCor, edtNumCheque, DBEdit4, edtVencimento})
        e->setMaximumWidth(130);
    Label15 = label("Label15", QStringLiteral("CPF do Correntista:"));
    // A plain edit, not bound to the title: the document typed here serves to find a holder, and
    // what reaches the title is that holder's codcor.
    MaskEdit1 = new QLineEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit1->setMinimumWidth(160);
    CheckBox1 = new QCheckBox(QStringLiteral("Colocar CNPJ"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    lblCorrentista = shown("lblCorrentista", qryCorrentista, "correntista", 360);
    lblEndereco = shown("lblEndereco", qryCorrentista, "endereco", 360);
    lblBairro = shown("lblBairro", qryCorrentista, "bairro", 150);
    lblCidade = shown("lblCidade", qryCorrentista, "cidade", 150);
    lblUf = shown("lblUf", qryCorrentista, "uf", 40);
    lblCnpj = shown("lblCnpj", qryCorrentista, "cnpj", 150);
    lblCpf = shown("lblCpf", qryCorrentista, "cpf", 150);
    lblBanco = shown("lblBanco", qryBanco, "banco", 300);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
}

void TfrmDadosCheque::layOut()
{
    setClientSize(560, 520);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{Form{{u"Cliente:", lblCliente}},
         Form{{u"Pedido:", edtPedido, u"Código do Correntista:", edtCodCor},
              {u"Nº Cheque:", edtNumCheque, u"Nº Banco:", DBEdit4},
              {u"Vencimento:", edtVencimento},
              {u"Histórico:", memHistorico}},
         VBox{Label15, HBox{MaskEdit1, CheckBox1, Stretch{}}},
         Group{QStringLiteral("Correntista"),
               Form{{u"Correntista:", lblCorrentista},
                    {u"Endereço:", lblEndereco},
                    {u"Bairro:", lblBairro, u"Cidade:", lblCidade},
                    {u"UF:", lblUf},
                    {u"CNPJ:", lblCnpj, u"CPF:", lblCpf}}},
         Form{{u"Banco:", lblBanco}},
         Stretch{}}
        .attachTo(Panel2);
}

void TfrmDadosCheque::connectHandlers()
{
    onClick(btnSair, &TfrmDadosCheque::btnSairClick);
    // Its "Sair" writes what was typed: it finishes the field first.
    platform::markWrites(btnSair);
    // A cheque names a holder that is registered, or none (0): a code the
    // look-up did not find, left as typed, is not written.
    tblTitulo->addInputCheck(this, [this] { return holderRegistered(); });
    onClick(CheckBox1, &TfrmDadosCheque::CheckBox1Click);
    // Escape acts through btnSair, so it takes the same path of writing or asking before the
    // window closes.
    setKeyButtons({{Qt::Key_Escape, btnSair}});
    // Only these three fields have a look-up to run on leaving; eventFilter tells them apart by
    // pointer, so a field added here needs its own branch there.
    for (QWidget *w : {static_cast<QWidget *>(edtCodCor), static_cast<QWidget *>(MaskEdit1),
                       static_cast<QWidget *>(DBEdit4)})
        w->installEventFilter(this);
}

bool TfrmDadosCheque::eventFilter(QObject *watched, QEvent *event)
{
    // A box or another window taking the focus is no exit.
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == edtCodCor)
                runExitStep(edtCodCor, [this] { edtCodCorExit(); });
            else if (watched == MaskEdit1)
                runExitStep(MaskEdit1, [this] { MaskEdit1Exit(); });
            else if (watched == DBEdit4)
                runExitStep(DBEdit4, [this] { DBEdit4Exit(); });
        }
    }
    // The exit step doesn't consume the event: the base class still decides what becomes of it.
    return TfrmModelo::eventFilter(watched, event);
}

// Loads the title to be edited; the exit steps do nothing while no title is open. An unknown
// holder or bank raises no question here, since the results of both look-ups are ignored: the
// clerk is asked only on leaving a field.
void TfrmDadosCheque::prepare(const ChequeOfMaintenance &cheque)
{
    CheckBox1->setChecked(false);
    // Called directly because setChecked(false) on a box already unchecked signals nothing, and
    // the mask and caption must be set on the first opening too.
    CheckBox1Click();
    tblTitulo->bind(QStringLiteral("codrec"), cheque.codrec);
    tblTitulo->Open();
    if (tblTitulo->IsEmpty())
        return;
    // Must come before any exit step, as those assign to the title's fields.
    tblTitulo->Edit();
    const QVariant codcor = tblTitulo->FieldByName(QStringLiteral("codcor")).value();
    if (codcor.toLongLong() != 0)
        findHolder(codcor);
    if (!tblTitulo->FieldByName(QStringLiteral("numbanco")).AsString().trimmed().isEmpty())
        findBank();
}

// Reopens the holder query on the given code, which also refreshes the holder labels. Returns
// false when no row has that code, and the labels are then left without a holder.
bool TfrmDadosCheque::findHolder(const QVariant &codcor)
{
    qryCorrentista->Close();
    qryCorrentista->bind(QStringLiteral("codcor"), codcor);
    qryCorrentista->Open();
    return !qryCorrentista->IsEmpty();
}

bool TfrmDadosCheque::findBank()
{
    bool number = false;
    // The title's bank is held as text (contasreceber.numbanco), as the cheque names it.
    const int codbanco = tblTitulo->FieldByName(QStringLiteral("numbanco")).AsString().trimmed().toInt(&number);
    qryBanco->Close();
    // Text is turned into a number for the key: "001" looks up bank 1. Empty text or letters fail
    // the conversion and bind null, which equals no codbanco, so the query opens empty and the
    // bank counts as not found.
    qryBanco->bind(QStringLiteral("codbanco"), number ? QVariant(codbanco) : QVariant());
    qryBanco->Open();
    return !qryBanco->IsEmpty();
}

// Switches the document box between CPF and CNPJ. The text is cleared first, so digits typed under
// one mask are not carried into the other.
void TfrmDadosCheque::CheckBox1Click()
{
    MaskEdit1->clear();
    if (CheckBox1->isChecked()) {
        Label15->setText(QStringLiteral("Digite o CNPJ do(a) correntista desejado(a):"));
        MaskEdit1->setInputMask(QStringLiteral("00.000.000/0000-00;_"));
    } else {
        Label15->setText(QStringLiteral("Digite o CPF do(a) correntista desejado(a):"));
        MaskEdit1->setInputMask(QStringLiteral("000.000.000-00;_"));
    }
}

// Looks up the holder code just left. When found, the holder's CPF is copied to the document box;
// when not, the clerk may pick one from a list.
void TfrmDadosCheque::edtCodCorExit()
{
    if (tblTitulo->IsEmpty())
        return;
    // A blank code becomes 0, the value holderRegistered accepts as no holder.
    if (edtCodCor->text().trimmed().isEmpty())
        tblTitulo->FieldByName(QStringLiteral("codcor")).setValue(0);
    if (findHolder(tblTitulo->FieldByName(QStringLiteral("codcor")).value())) {
        const QString cpf = qryCorrentista->FieldByName(QStringLiteral("cpf")).AsString().trimmed();
        // A CPF under six characters counts as none, as with a holder who has no CPF filled in:
        // the focus then moves on to the cheque number.
        if (cpf.size() < 6)
            edtNumCheque->setFocus();
        else
            MaskEdit1->setText(cpf);
        return;
    }
    // The search receives this same step as its callback, so a code brought back goes through the
    // same look-up. Refusing leaves the code as typed, for holderRegistered to stop at writing
    // time.
    if (ask(this, QStringLiteral("Não foi encontrado esse correntista. Deseja pesquisá-lo em uma "
                                 "lista?")) == Button::Yes)
        openSearch(windows::TfrmPesqCorrentista, edtCodCor, [this] { edtCodCorExit(); });
}

// The holder whose CPF (or CNPJ) is the one typed becomes the cheque's.
bool TfrmDadosCheque::linkHolderByDocument()
{
    // Nothing typed finds nobody, not the holders registered without one.
    if (digitsOf(MaskEdit1->text()).isEmpty())
        return false;
    platform::Query holder(this);
    // The column name can't be a bound parameter, so it is put into the text from two fixed words;
    // what the clerk typed is only ever bound.
    holder.setSql(QString::fromLatin1(kHolderByDocument)
                      .arg(CheckBox1->isChecked() ? QStringLiteral("cnpj") : QStringLiteral("cpf")));
    // With an input mask, text() keeps the separators: 12345678901 typed is searched as
    // 123.456.789-01, so it matches documents stored with that punctuation. If holders 12 and 40
    // share it, the query's order and limit choose 12.
    holder.bind(QStringLiteral("documento"), MaskEdit1->text());
    holder.Open();
    if (holder.IsEmpty())
        return false;
    const QVariant codcor = holder.FieldByName(QStringLiteral("codcor")).value();
    tblTitulo->FieldByName(QStringLiteral("codcor")).setValue(codcor);
    // Setting the title's code doesn't reopen the holder query, so the labels are refreshed here.
    findHolder(codcor);
    return true;
}

// Tries to link the holder by document and offers to register one when that fails. Without an open
// title it stops before the look-up, which would assign to the title.
void TfrmDadosCheque::MaskEdit1Exit()
{
    if (tblTitulo->IsEmpty() || linkHolderByDocument())
        return;
    if (ask(this, QStringLiteral("Não foi encontrado este correntista. Deseja cadastrá-lo agora?")) !=
        Button::Yes)
        return;
    if (frmPincipal) {
        // The document typed goes with it, not to be typed twice.
        NewHolder holder;
        (CheckBox1->isChecked() ? holder.cnpj : holder.cpf) = MaskEdit1->text();
        // The look-up after this call finds the new holder only if it is stored by the time the
        // call returns. If nothing was registered, the look-up misses and the title keeps the code
        // it had.
        frmPincipal->CadCorrentistaExecute(holder);
        // The holder just registered is the cheque's.
        linkHolderByDocument();
    }
}

// Refreshes the bank label and, on a miss, offers the list, with this step again as its callback.
// Refusing keeps the number as typed; the input check covers the holder alone.
void TfrmDadosCheque::DBEdit4Exit()
{
    if (tblTitulo->IsEmpty() || findBank())
        return;
    if (ask(this, QStringLiteral("Nãi foi encontrado esse banco. Deseja procurá-lo em uma lista?")) ==
        Button::Yes)
        openSearch(windows::TfrmProcuraBanco, DBEdit4, [this] { DBEdit4Exit(); });
}

// Runs as the title's input check. A null or 0 code passes without a query; code 57 passes only if
// cadcorrentista has a row 57, otherwise the clerk is warned, the focus returns to the code and
// false refuses the write.
bool TfrmDadosCheque::holderRegistered()
{
    if (tblTitulo->IsEmpty())
        return true;
    const QVariant codcor = tblTitulo->FieldByName(QStringLiteral("codcor")).value();
    if (codcor.toLongLong() == 0 || platform::sql::any(kHolderExists, {{"codcor", codcor}}))
        return true;
    platform::Warn(this,
                   QStringLiteral("O correntista de código %1 não está cadastrado. Informe o código de um "
                                  "correntista cadastrado, ou 0 para nenhum.")
                       .arg(codcor.toLongLong()),
                   platform::titles::Atencao);
    edtCodCor->setFocus();
    return false;
}

void TfrmDadosCheque::btnSairClick()
{
    // Stay keeps the window open with the edits in place, so the clerk can correct them; any other
    // outcome closes it.
    if (leaving::writeOrAsk(this, {tblTitulo}) == leaving::Outcome::Stay)
        return;
    close();
}

TARVELO_REGISTER_WINDOW(TfrmDadosCheque)
