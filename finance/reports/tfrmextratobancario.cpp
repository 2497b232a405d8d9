/*
 * Lists bank accounts from cadbanco in a grid whose popup menu leads to the bank register or to
 * the picked account's statement. The constructor builds the controls, lays them out, connects
 * them and only then loads the list, since each step uses what an earlier one made. FormActivate()
 * is the one place that opens the query, and it runs again whenever the window becomes active. The
 * popup items borrow caption and enabled state from the main window's commands, while the
 * statement opens with the current row packed into a BankStatementAccount.
 */
#include "finance/reports/tfrmextratobancario.h"

#include "app/actionlist.h"
#include "app/formlayout.h"
#include "app/tfrmpincipal.h"
#include "app/windownames.h"
#include "finance/reports/reporthandoffs.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// The statement window's own queries also ask for caixa 'N', so an account listed here without
// that filter would open an empty statement.
constexpr auto kBancos = R"sql(select * from cadbanco where caixa='N' order by banco)sql";

} // namespace

TfrmExtratoBancario::TfrmExtratoBancario(QWidget *owner) : TfrmModelo(owner)
{
    setWindowTitle(QStringLiteral("Extrato Bancário"));
    createControls();
    layOut();
    connectHandlers();
    FormActivate();
}

void TfrmExtratoBancario::createControls()
{
    qryBanco = dataset(QStringLiteral("qryBanco"), QString::fromUtf8(kBancos));
    qryBanco->setShownRows(QStringLiteral("cadbanco"), QStringLiteral("codbanco"));
    lblCaption =
        label("lblCaption", QStringLiteral("Selecione o Banco desejado com o botão direito do mouse"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    btnSair = button("btnSair", QStringLiteral("Sair"), 6);
    DBGrid1 = new platform::DBGrid(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataset(qryBanco, {gridColumn(QStringLiteral("banco"), QStringLiteral("Banco"), 260),
                                   gridColumn(QStringLiteral("agencia"), QStringLiteral("Agencia"), 90),
                                   gridColumn(QStringLiteral("contacorrente"),
                                              QStringLiteral("Nº Conta Corrente"), 140),
                                   gridColumn(QStringLiteral("numbanco"), QStringLiteral("Nº Banco"), 80)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // With the policy above, Qt shows the grid's own actions as its popup, in the order they were
    // added: register, separator, statement. Moving these calls reorders the menu.
    CadBanco = mainWindowItem("CadBanco", QStringLiteral("Cadastro de Bancos"));
    auto *separator = new QAction(DBGrid1);
    separator->setSeparator(true);
    DBGrid1->addAction(separator);
    OpLancExtratoBancario = mainWindowItem("OpLancExtratoBancario",
                                           QStringLiteral("Lançamento de Extrato Bancário"));
}

// An item of the list's popup that follows the main window's command of that
// name, so the user's rights enable it.
QAction *TfrmExtratoBancario::mainWindowItem(const char *command, const QString &caption)
{
    QAction *main =
        frmPincipal ? frmPincipal->Action1->find(QString::fromLatin1(command)) : nullptr;
    auto *item = new QAction(main && !main->text().isEmpty() ? main->text() : caption, DBGrid1);
    item->setObjectName(QString::fromLatin1(command));
    // Without a main command the item keeps the fallback caption and stays disabled, as nothing is
    // connected that could enable it later.
    item->setEnabled(main && main->isEnabled());
    // Qt drops this connection when either action is destroyed, so the captured pointers are not
    // used after that. Only the enabled state follows; a caption changed later does not.
    if (main)
        connect(main, &QAction::changed, item, [item, main] { item->setEnabled(main->isEnabled()); });
    DBGrid1->addAction(item);
    return item;
}

void TfrmExtratoBancario::layOut()
{
    setClientSize(640, 380);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    VBox{lblCaption, DBGrid1}.attachTo(Panel2);
}

void TfrmExtratoBancario::connectHandlers()
{
    connect(CadBanco, &QAction::triggered, this, [this] {
        if (QAction *main = frmPincipal ? frmPincipal->Action1->find(QStringLiteral("CadBanco")) : nullptr)
            main->trigger();
        platform::guarded([this] { FormActivate(); });
    });
    // Unlike the register item, this one does not trigger the main window's command: it borrows
    // that command's caption and rights, but opens the statement itself because the account must
    // go with it.
    connect(OpLancExtratoBancario, &QAction::triggered, this,
            [this] { platform::guarded([this] { OpLancExtratoBancarioExecute(); }); });
    onClick(btnSair, &TfrmExtratoBancario::btnSairClick);
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

bool TfrmExtratoBancario::event(QEvent *e)
{
    // A bank added in the register shows up on return.
    if (e->type() == QEvent::WindowActivate)
        platform::guarded([this] { FormActivate(); });
    return TfrmModelo::event(e);
}

void TfrmExtratoBancario::FormActivate()
{
    // The code is remembered rather than the row number: the list is sorted by name, so a bank
    // added meanwhile can shift the rows. On the first load there is no current row, and the
    // invalid value skips the Locate below.
    const QVariant current =
        qryBanco->Active() && !qryBanco->IsEmpty() ? qryBanco->FieldByName(QStringLiteral("codbanco")).value()
                                                   : QVariant();
    qryBanco->Close();
    qryBanco->Open();
    if (current.isValid())
        qryBanco->Locate(QStringLiteral("codbanco"), current);
}

void TfrmExtratoBancario::OpLancExtratoBancarioExecute()
{
    if (!qryBanco->Active() || qryBanco->IsEmpty())
        return;
    // The initializers are positional, so their order must match the fields of
    // BankStatementAccount.
    BankStatementAccount account{
        qryBanco->FieldByName(QStringLiteral("codbanco")).value(),
        qryBanco->FieldByName(QStringLiteral("banco")).AsString(),
        qryBanco->FieldByName(QStringLiteral("agencia")).AsString(),
        qryBanco->FieldByName(QStringLiteral("contacorrente")).AsString(),
    };
    platform::OpenWindowWith(windows::TfrmLancExtratoBancario, this, account);
}

void TfrmExtratoBancario::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmExtratoBancario)
