/*
 * Lists the open vouchers and settles the chosen one by booking its repayment as a received amount
 * and marking the voucher as paid. The list query drives the window: its current row decides which
 * voucher and employee the details page reads. Settling takes the row as the list showed it, asks,
 * checks the parameters and the user's cash box, then writes both changes in one transaction that
 * is repeated on a conflict. Afterwards the list is read again, whether the voucher was settled
 * here, had been settled elsewhere or had changed.
 */
#include "finance/payroll/tfrmbaixavales.h"

#include "app/formlayout.h"
#include "app/logincontext.h"
#include "app/parameters.h"
#include "app/windownames.h"
#include "core/finance/moneyplaces.h"
#include "finance/payroll/employeepayments.h"
#include "platform/connection.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using platform::Button;
using platform::Icon;

namespace {

// Vouchers still to settle, the latest due first.
constexpr auto kList = R"(
select v.codvale, v.codfunc, v.dtvale, f.nome, v.dtvenc, v.valor, v.historico,
       v.dtvenc < current_date atrasado
from vale v
join cadfunc f on f.codfunc = v.codfunc
where coalesce(v.quitado, 'N') <> 'S'
order by v.dtvenc desc, v.codvale desc)";
constexpr auto kVoucher = "select * from vale where codvale = :codvale";
constexpr auto kEmployee = "select * from cadfunc where codfunc = :codfunc";
// Another workstation may be settling the same voucher.
constexpr auto kLockVoucher = R"(
select v.codfunc, v.valor, v.quitado, f.nome
from vale v
left join cadfunc f on f.codfunc = v.codfunc
where v.codvale = :codvale
for update)";
// The cash it comes back in is also the species it is made with: the
// company result shows its receipts by that species.
constexpr auto kRepayment = R"(
insert into contasreceber
    (codfunc, dtfaturamento, dtvencimento, dtquitacao, vltotal, vlliq, moeda, moedaorig, historico,
     codconta, acertado, codusur, nomeusur, codbanco, codusurbaixa)
values
    (:codfunc, :hoje, :hoje, :hoje, :valor, :valor, :moeda, cast(:moeda as char), :historico,
     :codconta, 'S', :codusur, :nomeusur, :codbanco, :codusur))";
// Does not test quitado itself: settleOnce has locked the row and checked it before this runs.
constexpr auto kClose = R"(
update vale
set dtpagamento = :hoje, quitado = 'S', codusurbaixa = :codusur, nomeusurbaixa = :nomeusur
where codvale = :codvale)";

const QString kMoney = QStringLiteral("##,##0.00");

} // namespace

TfrmBaixaVales::TfrmBaixaVales(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmBaixaVales"));
    setWindowTitle(QStringLiteral("Baixa de Vales"));
    createControls();
    // The order matters: layOut places the controls made above and creates PageControl1, which
    // connectHandlers needs. Connecting last also keeps the adding of the first tab, which makes
    // Qt emit currentChanged, from running PageControl1Change too early.
    layOut();
    connectHandlers();
    // Detalhes is current until here, being the first tab added, so this already runs
    // PageControl1Change. The list is not open yet, a case its Active() test covers.
    PageControl1->setCurrentWidget(tsListagem);
    openTables();
}

void TfrmBaixaVales::createControls()
{
    // The datasets come first, as the labels and the grid below are bound to them.
    qryVales = dataset(QStringLiteral("qryVales"), QString::fromLatin1(kList));
    // The "v" is the alias kList gives the table vale; renaming it in the SQL means changing it
    // here and in btnQuitarClick.
    qryVales->setShownRows(QStringLiteral("vale"), QStringLiteral("codvale"), QStringLiteral("v"));
    qryVales->setDisplayFormat(QStringLiteral("valor"), kMoney);
    tblVale = dataset(QStringLiteral("tblVale"), QString::fromLatin1(kVoucher));
    tblVale->setShownRows(QStringLiteral("vale"), QStringLiteral("codvale"));
    tblVale->setDisplayFormat(QStringLiteral("valor"), kMoney);
    tblFuncionario = dataset(QStringLiteral("tblFuncionario"), QString::fromLatin1(kEmployee));
    tblFuncionario->setShownRows(QStringLiteral("cadfunc"), QStringLiteral("codfunc"));
    qryParametros = ParametersRow(this);

    btnQuitar = HeaderButton("btnQuitar", QStringLiteral("Quitar"), 2);
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);

    // Shown only: sky blue, as the details of a voucher are never typed here.
    const auto shown = [this](const char *name, platform::Query *query, const char *field) {
        QLabel *l = boundLabel(name, query, QString::fromLatin1(field));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A label paints no background of its own by default, so without this the palette's colour
        // would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(166, 202, 240));
        l->setPalette(p);
        l->setMinimumWidth(100);
        return l;
    };
    lblCodVale = shown("lblCodVale", tblVale, "codvale");
    lblCodFunc = shown("lblCodFunc", tblVale, "codfunc");
    lblFuncionario = shown("lblFuncionario", tblFuncionario, "nome");
    lblDtVale = shown("lblDtVale", tblVale, "dtvale");
    lblDtVenc = shown("lblDtVenc", tblVale, "dtvenc");
    lblValor = shown("lblValor", tblVale, "valor");
    lblHistorico = shown("lblHistorico", tblVale, "historico");
    lblHistorico->setWordWrap(true);
    lblHistorico->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHistorico->setMinimumSize(420, 80);
    lblFuncionario->setMinimumWidth(320);
    for (QLabel *l : {lblCodVale, lblCodFunc, lblDtVale, lblDtVenc, lblValor})
        l->setMaximumWidth(120);

    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryVales,
                        {gridColumn(QStringLiteral("codvale"), QStringLiteral("Cód.Vale"), 70),
                         gridColumn(QStringLiteral("dtvale"), QStringLiteral("Dt.Vale"), 80),
                         gridColumn(QStringLiteral("codfunc"), QStringLiteral("Cód.Func."), 70),
                         gridColumn(QStringLiteral("nome"), QStringLiteral("Funcionário"), 240),
                         gridColumn(QStringLiteral("dtvenc"), QStringLiteral("Vencimento"), 80),
                         gridColumn(QStringLiteral("valor"), QStringLiteral("Valor"), 90, kMoney)});
    // The colour comes from atrasado, which kList selects but the grid has no column for. A
    // voucher due on the 10th has 0 there on the 10th and 1 from the 11th on, when its row turns
    // red.
    finance::paintPastDue(DBGrid1);
    // With this policy Qt builds the context menu from the grid's own actions, so adding Quitar1
    // below is enough to have it on the right click.
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Quitar1 = new QAction(QStringLiteral("Quitar"), DBGrid1);
    Quitar1->setObjectName(QStringLiteral("Quitar1"));
    DBGrid1->addAction(Quitar1);
}

void TfrmBaixaVales::layOut()
{
    setClientSize(640, 400);
    LayOutHeaderButtons({btnQuitar, btnSair});
    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsListagem = new QWidget;
    tsListagem->setObjectName(QStringLiteral("tsListagem"));
    PageControl1->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    PageControl1->addTab(tsListagem, QStringLiteral("Listagem"));
    using namespace layout;
    VBox{PageControl1}.attachTo(Panel2);
    VBox{HBox{Form{{u"Número do Vale:", HBox{lblCodVale, Stretch{}}},
                   {u"Código Funcionário:", HBox{lblCodFunc, Stretch{}}},
                   {u"Funcionário:", lblFuncionario},
                   {u"Dt. Vale:", HBox{lblDtVale, Stretch{}}},
                   {u"Dt. Vencimento:", HBox{lblDtVenc, Stretch{}}},
                   {u"Valor:", HBox{lblValor, Stretch{}}},
                   {u"Histórico:", lblHistorico}},
              Stretch{}},
         Stretch{}}
        .attachTo(tsDetalhes);
    // The history's caption stands by its first line.
    for (QLabel *caption : tsDetalhes->findChildren<QLabel *>()) {
        // The form makes its caption labels itself and hands back no pointer, so this one is found
        // by its text. The text has to stay the same as in the form above, or the caption keeps
        // its default alignment.
        if (caption->text() != u"Histórico:")
            continue;
        // The caption sits in one of these grids; setAlignment does nothing on a layout that does
        // not hold it.
        for (QGridLayout *form : tsDetalhes->findChildren<QGridLayout *>())
            form->setAlignment(caption, Qt::AlignLeft | Qt::AlignTop);
    }
    VBox{DBGrid1}.attachTo(tsListagem);
}

void TfrmBaixaVales::connectHandlers()
{
    onClick(btnQuitar, &TfrmBaixaVales::btnQuitarClick);
    onClick(btnSair, &TfrmBaixaVales::btnSairClick);
    // Wraps a handler so that it runs inside platform::guarded. The window and the member pointer
    // are captured by value, since the closure outlives this call.
    const auto guard = [this](void (TfrmBaixaVales::*handler)()) {
        return [this, handler] { platform::guarded([&] { (this->*handler)(); }); };
    };
    connect(Quitar1, &QAction::triggered, this, guard(&TfrmBaixaVales::btnQuitarClick));
    connect(PageControl1, &QTabWidget::currentChanged, this,
            guard(&TfrmBaixaVales::PageControl1Change));
    connect(DBGrid1, &platform::DBGrid::rowDoubleClicked, this,
            guard(&TfrmBaixaVales::DBGrid1DblClick));
    connect(DBGrid1, &platform::DBGrid::enterPressed, this,
            guard(&TfrmBaixaVales::DBGrid1DblClick));
}

void TfrmBaixaVales::tell(const QString &text, const platform::Title &title)
{
    platform::Inform(this, text, title);
}

void TfrmBaixaVales::openTables()
{
    qryVales->Close();
    qryVales->Open();
    followList();
}

// The details show the list's current voucher.
void TfrmBaixaVales::followList()
{
    // An empty list gives a null key, which matches no voucher, so the details come out empty
    // instead of keeping the last voucher shown.
    const QVariant codvale = qryVales->IsEmpty()
                                 ? QVariant()
                                 : qryVales->FieldByName(QStringLiteral("codvale")).value();
    tblVale->Close();
    tblVale->bind(QStringLiteral("codvale"), codvale);
    tblVale->Open();
    // Comes after tblVale is open because the employee's code is taken from the voucher just read,
    // not from the list.
    tblFuncionario->Close();
    tblFuncionario->bind(QStringLiteral("codfunc"),
                         tblVale->IsEmpty() ? QVariant()
                                            : tblVale->FieldByName(QStringLiteral("codfunc")).value());
    tblFuncionario->Open();
}

void TfrmBaixaVales::PageControl1Change()
{
    if (PageControl1->currentWidget() == tsListagem) {
        // Remembered before the list is read again, so that coming back to it keeps the user's
        // place.
        const QVariant current = qryVales->Active() && !qryVales->IsEmpty()
                                     ? qryVales->FieldByName(QStringLiteral("codvale")).value()
                                     : QVariant();
        qryVales->Close();
        qryVales->Open();
        if (current.isValid())
            qryVales->Locate(QStringLiteral("codvale"), current);
    }
    followList();
}

void TfrmBaixaVales::DBGrid1DblClick()
{
    if (qryVales->IsEmpty())
        return;
    // Needed for the case where Detalhes is already the current page: no currentChanged comes
    // then, and the details would not be read again.
    followList();
    PageControl1->setCurrentWidget(tsDetalhes);
}

void TfrmBaixaVales::btnQuitarClick()
{
    // Only a listed voucher is settled.
    if (!qryVales->Active() || qryVales->IsEmpty())
        return;
    // Settled as the list shows it: changed at another workstation, it is
    // told and listed again as it now is.
    const platform::sql::RowAsRead shown =
        platform::sql::RowAsRead::of(*qryVales, QStringLiteral("vale"), QStringLiteral("codvale"), QStringLiteral("v"));
    // Done after the row is captured and before the question, so the details match the voucher
    // asked about while the comparison still rests on what the list showed.
    followList();
    if (!platform::Ask(this, QStringLiteral("Deseja quitar esse vale?"), platform::titles::Atencao)) {
        tell(QStringLiteral("A operação foi cancelada com sucesso."), platform::titles::Informacao);
        return;
    }
    // The checks from here on come before any writing, so a missing account, cash box or cash
    // species ends the click with nothing booked.
    if (!finance::voucherAccountRegistered(*qryParametros)) {
        platform::Warn(this, finance::voucherAccountMissing(), platform::titles::Atencao);
        return;
    }
    const std::optional<qint64> cashBox = finance::userCashBoxOrTell(this);
    if (!cashBox)
        return;
    // Settled in the cash species: one naming none settles nothing.
    if (!finance::parameterSpeciesOrTell(this, finance::parameterNow(*qryParametros, "moedadinheiro"),
                                         finance::kCashSpeciesField))
        return;
    // Three outcomes are kept apart: true is settled here, false is gone or already settled, and a
    // RowChanged exception means the voucher is no longer as listed.
    bool settled = false;
    try {
        settled = settle(shown, *cashBox);
    } catch (const platform::sql::RowChanged &changed) {
        // Read again before the warning, so the message stands over the list as it now is.
        openTables();
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return;
    }
    openTables();
    if (!settled) {
        platform::Warn(this, QStringLiteral("Este vale já foi quitado por outro usuário."), platform::titles::Atencao);
        return;
    }
    tell(QStringLiteral("Vale quitado com sucesso."), platform::titles::Informacao);
}

bool TfrmBaixaVales::settle(const platform::sql::RowAsRead &shown, qint64 cashBox)
{
    // Species and account are read once, outside the retried part, so a repeated attempt books
    // with the same values as the first.
    const QVariant moeda = finance::parameterNow(*qryParametros, "moedadinheiro");
    const QVariant account = finance::parameterNow(*qryParametros, "contavale");
    // Run again whole when another workstation's transaction took its place.
    return platform::retryOnConflict(nullptr, [&] { return settleOnce(shown, moeda, account, cashBox); });
}

bool TfrmBaixaVales::settleOnce(platform::sql::RowAsRead shown, const QVariant &moeda,
                                const QVariant &account, qint64 cashBox)
{
    // The row comes in by value, so each attempt starts from its own copy of what the list showed.
    const QVariant codvale = shown.key;
    platform::Transaction transaction;
    // Placed inside the transaction and ahead of the writes, so a voucher that no longer matches
    // the list stops the settling before anything is booked.
    platform::sql::holdAsRead({shown.figure(QStringLiteral("valor"), QStringLiteral("O valor do vale"))});
    platform::Query voucher(this);
    voucher.setSql(QString::fromLatin1(kLockVoucher));
    voucher.bind(QStringLiteral("codvale"), codvale);
    voucher.Open();
    // The lock makes a second workstation wait at the query above; once the first has committed,
    // it reads 'S' here and leaves without booking a second repayment.
    if (voucher.IsEmpty() || voucher.FieldByName(QStringLiteral("quitado")).AsString() == u"S")
        return false;
    // Read once and used for both writes, so the receipt and the voucher carry the same day even
    // around midnight, and it is the server's day, not the workstation's.
    const QDate today = platform::ServerClock::today();
    // Employee, amount and name come from the locked row, not from the list. A voucher of 150.00
    // settled on 10 March becomes a receivable issued, due and paid on 10 March, with 150.00 as
    // both total and net amount.
    platform::Query repayment(this);
    repayment.setSql(QString::fromLatin1(kRepayment));
    repayment.bind(QStringLiteral("codfunc"), voucher.FieldByName(QStringLiteral("codfunc")).value())
        .bind(QStringLiteral("hoje"), today)
        .bind(QStringLiteral("valor"),
              voucher.FieldByName(QStringLiteral("valor")).AsMoney().toDouble())
        .bind(QStringLiteral("moeda"), moeda)
        .bind(QStringLiteral("historico"),
              finance::voucherHistory(voucher.FieldByName(QStringLiteral("nome")).AsString()))
        .bind(QStringLiteral("codconta"), account)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("nomeusur"), CurrentLogin)
        .bind(QStringLiteral("codbanco"), cashBox);
    repayment.ExecSQL();
    // This local name hides the window's own close() for the rest of the method.
    platform::Query close(this);
    close.setSql(QString::fromLatin1(kClose));
    close.bind(QStringLiteral("hoje"), today)
        .bind(QStringLiteral("codusur"), CurrentUserCode.toLongLong())
        .bind(QStringLiteral("nomeusur"), CurrentLogin)
        .bind(QStringLiteral("codvale"), codvale);
    close.ExecSQL();
    // Both writes become visible together here, so no other workstation sees a repayment beside a
    // voucher still open, or a closed voucher without its repayment.
    transaction.commit();
    return true;
}

void TfrmBaixaVales::btnSairClick()
{
    qryVales->Close();
    close();
}

TARVELO_REGISTER_WINDOW(TfrmBaixaVales)
