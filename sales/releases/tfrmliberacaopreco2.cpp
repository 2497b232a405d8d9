/*
 * Asks for a supervisor's login and password and, when that user may release prices, writes the
 * waiting sale line into its order. BitBtn1Click checks the password, then the blocked status,
 * then the permission, and only then runs release, which does its writing in one transaction. The
 * line is taken from m_line, which must be filled before OK is pressed. The outcome goes to
 * m_released, which decides the dialog's result.
 */
#include "sales/releases/tfrmliberacaopreco2.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/password.h"
#include "app/windownames.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "sales/entry/ordersave.h"
#include "sales/entry/productsaleorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The password is never sent to the server: the rows of the login come back
// and the typed password is checked against their hashes here.
constexpr auto kUsers = R"(
select codusur, login, senha, status, LiberaPreco
from cadusuario
where login = :login
order by codusur)";

// The time and date are the database server's, not the workstation's. In release, pvenda receives
// the list price and pliberado the price the supervisor allowed.
constexpr auto kLog = R"(
insert into liberacaopreco
    (codusuario, usuario, hora, data, codprod, pvenda, pliberado, menorpreco, numped, qtde,
     codsupervisor, supervisor)
values
    (:codusuario, :usuario, current_time, current_date, :codprod, :pvenda, :pliberado, :menorpreco, :numped,
     :qtde, :codsupervisor, :supervisor))";

constexpr auto kOrderKind = R"(
select tipopedido
from pedido
where numped = :numped)";

void warn(const QString &text)
{
    platform::Warn(nullptr, text, platform::titles::Atencao);
}

} // namespace

TfrmLiberacaoPreco2::TfrmLiberacaoPreco2(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmLiberacaoPreco2"));
    setWindowTitle(QStringLiteral("Liberação de Preço"));
    auto *title = new QLabel(QStringLiteral("Liberação de Preço"), Panel1);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    auto *header = new QVBoxLayout(Panel1);
    header->addWidget(title, 0, Qt::AlignCenter);

    edtLogin = new QLineEdit(this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    setCharCase(edtLogin, CharCase::Upper);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    setCharCase(edtSenha, CharCase::Upper);
    BitBtn1 = button("BitBtn1", QStringLiteral("OK"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Cancelar"));

    setClientSize(320, 150);
    using namespace layout;
    VBox{Form{{u"Login:", edtLogin}, {u"Senha:", edtSenha}},
         HBox{Stretch{}, BitBtn1, BitBtn2}}
        .attachTo(Panel2);

    onClick(BitBtn1, &TfrmLiberacaoPreco2::BitBtn1Click);
    onClick(BitBtn2, &TfrmLiberacaoPreco2::BitBtn2Click);
    // Runs last, when the controls and their handlers are in place.
    FormCreate();
}

// Returns the first user with this login whose stored hash matches, lowest code first, as the
// query may bring back several rows. An unknown login and a wrong password both give nullopt, so
// the caller has one message for the two. The status and the permission are handed on, not judged
// here.
std::optional<TfrmLiberacaoPreco2::Supervisor>
TfrmLiberacaoPreco2::findSupervisor(const QString &login, const QString &typed) const
{
    platform::Query users(nullptr);
    users.setSql(QString::fromLatin1(kUsers));
    users.bind(QStringLiteral("login"), login).Open();
    for (users.First(); !users.Eof(); users.Next()) {
        const QString stored = users.FieldByName(QStringLiteral("senha")).AsString();
        if (!password::verify(stored, typed))
            continue;
        return Supervisor{users.FieldByName(QStringLiteral("codusur")).value(),
                          users.FieldByName(QStringLiteral("login")).AsString(),
                          users.FieldByName(QStringLiteral("status")).AsString(),
                          users.FieldByName(QStringLiteral("LiberaPreco")).AsString()};
    }
    return std::nullopt;
}

void TfrmLiberacaoPreco2::BitBtn1Click()
{
    // The dialog closes whatever was found; its result tells the opener
    // whether the line went into the order.
    const auto finish = qScopeGuard([this] { done(m_released ? Accepted : Rejected); });
    const std::optional<Supervisor> supervisor =
        findSupervisor(edtLogin->text().trimmed(), edtSenha->text().trimmed());
    if (!supervisor) {
        warn(QStringLiteral("Login ou Senha incorreta!"));
        return;
    }
    // Looked at only after the password matched, so a wrong password gets the general message
    // whatever the user's status.
    if (supervisor->status == u"N") {
        warn(QStringLiteral("Este usuário está bloqueado. Procure o administrador do sistema."));
        return;
    }
    // N is refused with a message. The release below asks for S, so another value releases nothing
    // and shows no message.
    if (supervisor->liberaPreco == u"N") {
        warn(QStringLiteral("Este usuário não tem permissão para liberação e preços."));
        return;
    }
    // Run again whole when another workstation's transaction took its place.
    if (supervisor->liberaPreco == u"S")
        m_released = platform::retryOnConflict(nullptr, [&] { return release(*supervisor); });
}

// The log, the dates, the line, the order's totals and the stock of an
// external sale: all of them, or none.
bool TfrmLiberacaoPreco2::release(const Supervisor &supervisor)
{
    using namespace productsale;
    // The order is locked before anything is written; if lockOpenOrder refuses, the method returns
    // false with no change made. The objects below are local and m_line is only read, so
    // retryOnConflict can run all of this again from the start.
    platform::Transaction transaction;
    if (!lockOpenOrder(m_line.numped))
        return false;
    platform::Query log(nullptr);
    log.setSql(QString::fromLatin1(kLog));
    // The seller at the workstation, whom the release analysis reads, and the
    // supervisor who released.
    log.bind(QStringLiteral("codusuario"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("usuario"), CurrentLogin)
        .bind(QStringLiteral("codsupervisor"), supervisor.codusur)
        .bind(QStringLiteral("supervisor"), supervisor.login)
        .bind(QStringLiteral("codprod"), m_line.codprod)
        .bind(QStringLiteral("pvenda"), m_line.listPrice.toDouble())
        .bind(QStringLiteral("pliberado"), m_line.price.toDouble())
        .bind(QStringLiteral("menorpreco"), m_line.minimumPrice.toDouble())
        .bind(QStringLiteral("numped"), m_line.numped)
        .bind(QStringLiteral("qtde"), m_line.quantity.toDouble());
    log.ExecSQL();
    ordersave::stampSaleDate(m_line.numped, m_line.codprod);
    ordersave::stampVisit(m_line.numped, m_line.codcli);

    // Filled from m_line. With a list price of 10.00 and a released price of 8.50 the discount is
    // 1.50, whatever the quantity. The subtotal and the profit figures are copied, not worked out
    // again; only the discount and the commission are calculated here.
    OrderLine line;
    line.numped = m_line.numped;
    line.codcli = m_line.codcli;
    line.codprod = m_line.codprod;
    line.price = m_line.price;
    line.quantity = m_line.quantity;
    // The amount taken off the list price, per unit.
    line.discount = m_line.listPrice - m_line.price;
    line.total = m_line.subtotal;
    line.cost = m_line.cost;
    line.listPrice = m_line.listPrice;
    line.profit.vllucro = m_line.vllucro;
    line.profit.perlucro = m_line.perlucro;
    line.profit.vllucroreal = m_line.vllucroreal;
    line.profit.perlucroreal = m_line.perlucroreal;
    line.commission =
        lineCommission(m_line.price, m_line.quantity, m_line.percomis, m_line.percomis);
    // The line goes in before the totals are rewritten, so that they take it into account.
    insertLine(line);
    rewriteTotals(m_line.numped);

    // The kind as stored: an external sale's stock goes down with the line.
    platform::Query kind(nullptr);
    // Read inside the transaction, after the order was locked, and compared before the stock is
    // touched.
    kind.setSql(QString::fromLatin1(kOrderKind));
    kind.bind(QStringLiteral("numped"), m_line.numped).Open();
    if (kind.FieldByName(QStringLiteral("tipopedido")).AsString() == External)
        lowerLineStock(m_line.codprod, m_line.quantity, m_line.numped, m_line.codcli);
    // True is returned only after the commit, so the dialog is accepted only for a line that is
    // stored.
    transaction.commit();
    return true;
}

void TfrmLiberacaoPreco2::BitBtn2Click()
{
    reject();
}

TARVELO_REGISTER_WINDOW(TfrmLiberacaoPreco2)
