/*
 * Lets a user release one order's credit by storing a row in liberacoes. The constructor builds
 * the datasets, binds the controls to them and appends the empty row that the typing fills.
 * Leaving the order or the customer field looks its code up and sets m_orderFound or
 * m_customerFound, and OK is enabled only while both are true. OK repeats both lookups, asks for a
 * justification and posts the row, while Cancel drops it.
 */
#include "sales/releases/tfrmliberacoes.h"

#include "app/fieldsteps.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/windownames.h"
#include "platform/data/binders.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/numbers/format.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using platform::Button;
using platform::Icon;

namespace {

// The release being typed: a new row, stored only by OK.
constexpr auto kRelease = R"(
select *
from liberacoes
where CodLib = 0)";

// Only tells whether the order exists: checkOrder looks at whether a row came back and reads no
// column of it.
constexpr auto kOrder = R"(
select numped
from pedido
where numped = :numped)";

constexpr auto kCustomer = R"(
select codcli, cliente, endereco, cidade, uf, tel1, tel2, limcred
from cadcliente
where codcli = :codcli)";

// Open titles 5 or more days past due, the most overdue first.
constexpr auto kOverdue = R"(
select contasreceber.dtvencimento, cadmoeda.moeda, contasreceber.vlliq,
       datediff(current_date, contasreceber.dtvencimento) atz
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null
  and datediff(current_date, contasreceber.dtvencimento) >= 5
order by contasreceber.dtvencimento)";

// Sums all the customer's open titles, not just the overdue ones of kOverdue. Without any, the sum
// still comes back as one row, holding null, which checkCustomer has to test before subtracting.
// The join leaves out titles whose currency is not in cadmoeda, as kOverdue does.
constexpr auto kOpenTotal = R"(
select sum(contasreceber.vlliq) total
from contasreceber
join cadmoeda on cadmoeda.codmoeda = contasreceber.moeda
where contasreceber.codcli = :codcli
  and contasreceber.dtquitacao is null)";

const QString kMoney = QStringLiteral("##,##0.00");

// The typed code; an empty field reads as 0, text that is no number as -1.
qint64 codeIn(QLineEdit *edit)
{
    // Blanks around the code are ignored. An empty field also gets the 0 written into it, so the
    // user sees the code that is looked up; "12a" gives -1 and goes through the same lookup as a
    // number would.
    QString code = edit->text().trimmed();
    if (code.isEmpty()) {
        code = QStringLiteral("0");
        edit->setText(code);
    }
    bool number = false;
    const qint64 value = code.toLongLong(&number);
    return number ? value : -1;
}

} // namespace

// The order of the steps matters: the controls are bound to datasets that must already exist, the
// layout places controls already made, and FormShow needs the release dataset created. FormShow is
// called here, so the row is ready as soon as the window is constructed.
TfrmLiberacoes::TfrmLiberacoes(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLiberacoes"));
    setWindowTitle(QStringLiteral("Liberação de Crédito"));
    createDatasets();
    createControls();
    layOut();
    connectHandlers();
    FormShow();
}

void TfrmLiberacoes::createDatasets()
{
    tblLiberacoes = dataset(QStringLiteral("tblLiberacoes"), QString::fromLatin1(kRelease));
    tblLiberacoes->setUpdateTable(QStringLiteral("liberacoes"));
    qryPedido = dataset(QStringLiteral("qryPedido"), QString::fromLatin1(kOrder));
    qryPedido->setShownRows(QStringLiteral("pedido"), QStringLiteral("numped"));
    qryCliente = dataset(QStringLiteral("qryCliente"), QString::fromLatin1(kCustomer));
    qryCliente->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryCliente->setDisplayFormat(QStringLiteral("limcred"), kMoney);
    qryAtraso = dataset(QStringLiteral("qryAtraso"), QString::fromLatin1(kOverdue));
    qryAtraso->setShownRows(QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    qryAtraso->setDisplayFormat(QStringLiteral("vlliq"), kMoney);
    qryAtraso->setDisplayFormat(QStringLiteral("atz"), QStringLiteral("00"));
}

void TfrmLiberacoes::createControls()
{
    lblUsuario = new QLabel(CurrentLogin, Panel1);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    QFont big = lblUsuario->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblUsuario->setFont(big);

    // The two code fields and the justification write into the new release row, while the customer
    // labels below are bound to qryCliente and show whatever its last lookup found.
    DBEdit2 = boundEdit("DBEdit2", tblLiberacoes, QStringLiteral("Pedido"));
    QPalette yellow = DBEdit2->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    DBEdit2->setPalette(yellow);
    DBEdit3 = boundEdit("DBEdit3", tblLiberacoes, QStringLiteral("CodCli"));
    for (QLineEdit *edit : {DBEdit2, DBEdit3})
        edit->setFixedWidth(140);
    DBText1 = boundLabel("DBText1", qryCliente, QStringLiteral("cliente"));
    DBText2 = boundLabel("DBText2", qryCliente, QStringLiteral("endereco"));
    DBText3 = boundLabel("DBText3", qryCliente, QStringLiteral("cidade"));
    DBText4 = boundLabel("DBText4", qryCliente, QStringLiteral("uf"));
    DBText5 = boundLabel("DBText5", qryCliente, QStringLiteral("tel1"));
    DBText6 = boundLabel("DBText6", qryCliente, QStringLiteral("tel2"));
    DBText1->setMinimumWidth(320);
    lblLimite = boundLabel("lblLimite", qryCliente, QStringLiteral("limcred"));
    // Bound to no field, since the available credit is in no column: checkCustomer works it out
    // and sets the text.
    lblDisponivel = label("lblDisponivel");
    for (QLabel *l : {lblLimite, lblDisponivel}) {
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
    }
    dbmmo1 = boundMemo("dbmmo1", tblLiberacoes, QStringLiteral("Justificativa"));
    dbmmo1->setMaximumHeight(70);

    dbgrd1 = new platform::DBGrid(Panel2);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataset(qryAtraso, {gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 100),
                                   gridColumn(QStringLiteral("moeda"), QStringLiteral("Moeda"), 200),
                                   gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 100, kMoney),
                                   gridColumn(QStringLiteral("atz"), QStringLiteral("Atraso"), 70,
                                              QStringLiteral("00"))});

    btn1 = button("btn1", QStringLiteral("OK <F2>"));
    // Starts disabled, in step with the two found flags, which start false; setOkState enables it
    // later.
    btn1->setEnabled(false);
    btn2 = button("btn2", QStringLiteral("Cancelar <ESC>"));
}

void TfrmLiberacoes::layOut()
{
    setClientSize(640, 520);
    auto *header = new QHBoxLayout(Panel1);
    header->addWidget(new QLabel(QStringLiteral("Usuário:"), Panel1));
    header->addWidget(lblUsuario);
    header->addStretch(1);
    using namespace layout;
    VBox{Form{{u"PEDIDO", DBEdit2},
              {u"CÓDIGO CLIENTE", HBox{DBEdit3, DBText1, Stretch{}}},
              {u"Endereço:", DBText2},
              {u"Cidade:", HBox{DBText3, u"UF:", DBText4, Stretch{}}},
              {u"Telefones:", HBox{DBText5, DBText6, Stretch{}}},
              {u"Limite Crédito..:", HBox{lblLimite, u"Disponível......:", lblDisponivel, Stretch{}}},
              {u"Justificativa...:", dbmmo1}},
         u"Títulos em Atraso:",
         dbgrd1,
         HBox{Stretch{}, btn1, btn2}}
        .attachTo(Panel2);
}

void TfrmLiberacoes::connectHandlers()
{
    onClick(btn1, &TfrmLiberacoes::btn1Click);
    onClick(btn2, &TfrmLiberacoes::btn2Click);
    setKeyButtons({{Qt::Key_F2, btn1}, {Qt::Key_Escape, btn2}});
    // The filter sees these two fields lose the focus, which is what starts their lookups in
    // eventFilter.
    DBEdit2->installEventFilter(this);
    DBEdit3->installEventFilter(this);
}

// Fills what the user does not type: who makes the release and when.
void TfrmLiberacoes::FormShow()
{
    tblLiberacoes->Open();
    // The row has to be appended before the values below are set, as the query brings none to hold
    // them.
    tblLiberacoes->Append();
    // The day and time the screen was shown, by the server's clock.
    const QDateTime now = platform::ServerClock::now();
    tblLiberacoes->FieldByName(QStringLiteral("Usuario")).setValue(CurrentLogin);
    tblLiberacoes->FieldByName(QStringLiteral("CodUsur")).setValue(CurrentUserCode.toLongLong());
    // Date and time come from a single clock reading, so a release opened around midnight cannot
    // pair one day with the hour of the next.
    tblLiberacoes->FieldByName(QStringLiteral("Data")).setValue(now.date());
    tblLiberacoes->FieldByName(QStringLiteral("Hora")).setValue(now.time());
}

// Only F2 and Esc: the base window's tools are not offered here.
void TfrmLiberacoes::FormKeyDown(QKeyEvent *event)
{
    clickKeyButton(event);
}

bool TfrmLiberacoes::eventFilter(QObject *watched, QEvent *event)
{
    // A box or another window taking the focus is no exit.
    if (event->type() == QEvent::FocusOut && !m_inExitStep &&
        (watched == DBEdit2 || watched == DBEdit3)) {
        // The cast is valid because the condition above lets only FocusOut events through.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // A lookup may open a warning, and that moves the focus again. While the flag is set
            // such events start no second lookup.
            m_inExitStep = true;
            if (watched == DBEdit2)
                runExitStep(DBEdit2, [this] { DBEdit2Exit(); });
            else
                runExitStep(DBEdit3, [this] { DBEdit3Exit(); });
            m_inExitStep = false;
        }
    }
    // The event goes on to the base window whether or not a lookup ran.
    return TfrmModelo::eventFilter(watched, event);
}

// The result is kept in m_orderFound for setOkState. With tell false only the warning is left out;
// the flag is updated all the same.
bool TfrmLiberacoes::checkOrder(bool tell)
{
    qryPedido->Close();
    qryPedido->bind(QStringLiteral("numped"), codeIn(DBEdit2));
    qryPedido->Open();
    m_orderFound = !qryPedido->IsEmpty();
    if (!m_orderFound && tell)
        platform::Warn(this, QStringLiteral("Não foi encontrado o pedido."), platform::titles::Atencao);
    return m_orderFound;
}

// Refreshes the overdue titles, the customer's data and the available credit from one reading of
// the field, even when the customer does not exist, so nothing of the previous customer stays on
// the screen.
bool TfrmLiberacoes::checkCustomer(bool tell)
{
    const qint64 codcli = codeIn(DBEdit3);
    qryAtraso->Close();
    qryAtraso->bind(QStringLiteral("codcli"), codcli);
    qryAtraso->Open();
    qryCliente->Close();
    qryCliente->bind(QStringLiteral("codcli"), codcli);
    qryCliente->Open();

    platform::Query open(nullptr);
    open.setSql(QString::fromLatin1(kOpenTotal));
    open.bind(QStringLiteral("codcli"), codcli);
    open.Open();
    // The credit limit less the open titles, or zero less them for an unknown customer. The result
    // may be negative: a limit of 1,000.00 with 1,250.00 open shows -250.00.
    platform::Money available = qryCliente->IsEmpty()
                                    ? platform::Money()
                                    : qryCliente->FieldByName(QStringLiteral("limcred")).AsMoney();
    if (!open.FieldByName(QStringLiteral("total")).IsNull())
        available -= open.FieldByName(QStringLiteral("total")).AsMoney();
    lblDisponivel->setText(platform::FormatFloat(kMoney, available));

    m_customerFound = !qryCliente->IsEmpty();
    if (!m_customerFound && tell)
        platform::Warn(this, QStringLiteral("Cliente não encontrado."), platform::titles::Atencao);
    return m_customerFound;
}

void TfrmLiberacoes::setOkState()
{
    // Uses the last result of each lookup, so a found order alone leaves OK disabled until a
    // customer is found too.
    btn1->setEnabled(m_orderFound && m_customerFound);
}

void TfrmLiberacoes::DBEdit2Exit()
{
    checkOrder(true);
    setOkState();
}

void TfrmLiberacoes::DBEdit3Exit()
{
    checkCustomer(true);
    setOkState();
}

void TfrmLiberacoes::btn1Click()
{
    // F2 may come while a field is still being typed: what is in the fields now
    // is what gets stored, so it is checked again.
    const bool found = checkOrder(true) && checkCustomer(true);
    // Done before leaving, so that the button follows the new results. When the order is not found
    // the customer is not looked up again, and m_customerFound keeps its earlier value.
    setOkState();
    if (!found)
        return;
    // Blanks at the ends do not count: "urgente" has 7 characters and passes, "ok" padded with
    // spaces does not.
    if (dbmmo1->toPlainText().trimmed().size() < 7) {
        platform::Warn(this, QStringLiteral("Por favor, digite uma justificativa válida."), platform::titles::Atencao);
        return;
    }
    // When the row is not stored the window stays open and no success is told.
    if (!tblLiberacoes->Post())
        return;
    platform::Inform(this, QStringLiteral("Liberação feita com sucesso!!!"), platform::titles::Atencao);
    close();
}

void TfrmLiberacoes::btn2Click()
{
    // Gives up the row appended by FormShow before the window closes.
    tblLiberacoes->Cancel();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmLiberacoes)
