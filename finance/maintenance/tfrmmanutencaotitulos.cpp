/*
 * Lists receivables and payables on two tabs, each filtered by the beginning of a customer's or
 * supplier's name, and offers corrections to the current title through the grid's context menu.
 * Edit1, DBGrid1, PopupMenu1 and qryReceber serve the receivables; Edit2, DBGrid2, PopupMenu2 and
 * qryPagar serve the payables. Deletions and reversals take the title from the current row and run
 * their statements through runOverRowAsRead, so that they apply to the title as it was listed.
 * Editing passes only the payable's code to another window. Once an action has been carried out or
 * refused, reread brings the list up to date.
 */
#include "finance/maintenance/tfrmmanutencaotitulos.h"

#include "app/charcase.h"
#include "app/formlayout.h"
#include "app/windownames.h"
#include "finance/maintenance/tfrmedicaocontpagar.h"
#include "finance/payables/chequepayment.h"
#include "platform/connection.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/dialogs.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using platform::Button;
using platform::Icon;

namespace {

// The customer and supplier codes are read as each title names them, which
// the comparison under an action's lock takes, and as the rows the list
// shows.
constexpr auto kReceivables = R"(
select contasreceber.codcli, cadcliente.cliente, contasreceber.vlliq, contasreceber.dtfaturamento,
       contasreceber.dtvencimento, contasreceber.dtquitacao, contasreceber.codrec, cadcliente.codcli
from cadcliente, contasreceber
where cadcliente.codcli = contasreceber.codcli
  and cadcliente.cliente like :texto
order by cadcliente.cliente, contasreceber.codrec)";

// The inner join leaves out a payable whose codfornec has no row in cadfornec, so such a title
// cannot be picked here. valor and coddebito have no grid column but must stay in the select:
// deletion compares the first with the stored row, and each payable action finds its title by the
// second.
constexpr auto kPayables = R"(
select contaspagar.codfornec, cadfornec.fornecedor, contaspagar.dtlancamento, contaspagar.dtvencimento,
       contaspagar.dtpagamento, contaspagar.valor, contaspagar.vlpago, contaspagar.coddebito, cadfornec.codfornec
from cadfornec, contaspagar
where cadfornec.codfornec = contaspagar.codfornec
  and cadfornec.fornecedor like :texto
order by cadfornec.fornecedor, contaspagar.coddebito)";

// Only while still open, and as the list shows it (deleted over the row as
// read).
constexpr auto kDeleteUses = "delete from pagtitulo where codrec = :codrec";
constexpr auto kDeleteReceivable = "delete from contasreceber where codrec = :codrec and dtquitacao is null";
constexpr auto kDeletePayable = "delete from contaspagar where coddebito = :coddebito and dtpagamento is null";
// Only the settlement date is cleared, since a null dtquitacao is what marks a receivable as open
// in this window.
constexpr auto kReverseReceivable = "update contasreceber set dtquitacao = null where codrec = :codrec";
// dtpagamento and quitado change together, because settling a payable by cheques sets both: the
// date to the current day and quitado to 'S'.
constexpr auto kReversePayable =
    "update contaspagar set dtpagamento = null, quitado = 'N' where coddebito = :coddebito";


// Turns typed text into a LIKE pattern for names that begin with it, taking wildcards literally:
// "A_50%" becomes "A\_50\%%", where only the last percent sign is a wildcard. Empty text gives
// "%", which matches every name that is not null, so an empty filter lists all the joined titles.
QString likePrefix(const QString &text)
{
    QString escaped = text;
    // The backslash goes first. Escaped last, it would also double the backslashes just put before
    // % and _, and those would act as wildcards again.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_',
                                                                                              QStringLiteral("\\_"));
    return escaped + u'%';
}

} // namespace

// The order matters: layOut places the widgets made by createControls and finds PageControl1,
// which is used right after. The two Change calls at the end do the first reading, as no text has
// changed yet to trigger it.
TfrmManutencaoTitulos::TfrmManutencaoTitulos(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmManutencaoTitulos"));
    setWindowTitle(QStringLiteral("Manutenção de Títulos"));
    createControls();
    layOut();
    connectHandlers();
    PageControl1->setCurrentIndex(0);
    Edit1Change();
    Edit2Change();
}

void TfrmManutencaoTitulos::createControls()
{
    qryReceber = dataset(QStringLiteral("qryReceber"), QString::fromLatin1(kReceivables));
    qryReceber->setShownRows(QStringLiteral("cadcliente"), QStringLiteral("codcli"));
    qryPagar = dataset(QStringLiteral("qryPagar"), QString::fromLatin1(kPayables));
    qryPagar->setShownRows(QStringLiteral("cadfornec"), QStringLiteral("codfornec"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    const auto filter = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        setCharCase(e, CharCase::Upper);
        e->setMinimumWidth(360);
        return e;
    };
    Edit1 = filter("Edit1");
    Edit2 = filter("Edit2");
    const auto grid = [this](const char *name) {
        auto *g = new platform::DBGrid(this);
        g->setObjectName(QString::fromLatin1(name));
        // Whole rows are selected because the menu actions work on a title, not on a cell.
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Without this policy Qt does not emit customContextMenuRequested, and the menus connected
        // in connectHandlers would not open.
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        return g;
    };
    DBGrid1 = grid("DBGrid1");
    DBGrid1->setDataset(qryReceber,
                        {gridColumn(QStringLiteral("codcli"), QStringLiteral("Código"), 60),
                         gridColumn(QStringLiteral("cliente"), QStringLiteral("Cliente"), 240),
                         gridColumn(QStringLiteral("vlliq"), QStringLiteral("Valor"), 90, QStringLiteral("##,##0.00")),
                         gridColumn(QStringLiteral("dtfaturamento"), QStringLiteral("Faturamento"), 90),
                         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
                         gridColumn(QStringLiteral("dtquitacao"), QStringLiteral("Quitação"), 90)});
    DBGrid2 = grid("DBGrid2");
    DBGrid2->setDataset(qryPagar,
                        {gridColumn(QStringLiteral("codfornec"), QStringLiteral("Código"), 60),
                         gridColumn(QStringLiteral("fornecedor"), QStringLiteral("Fornecedor"), 240),
                         gridColumn(QStringLiteral("dtlancamento"), QStringLiteral("Lançamento"), 90),
                         gridColumn(QStringLiteral("dtvencimento"), QStringLiteral("Vencimento"), 90),
                         gridColumn(QStringLiteral("dtpagamento"), QStringLiteral("Pagamento"), 90),
                         gridColumn(QStringLiteral("vlpago"), QStringLiteral("Vl. Pago"), 90,
                                    QStringLiteral("##,##0.00"))});
    const auto action = [](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // Each menu is a child of its grid and is destroyed with it; the actions belong to their menu.
    // Only the payables menu has an edit action.
    PopupMenu1 = new QMenu(DBGrid1);
    ExcluirLancamento1 = action(PopupMenu1, "ExcluirLancamento1", QStringLiteral("Excluir Lançamento"));
    EstornarBaixa1 = action(PopupMenu1, "EstornarBaixa1", QStringLiteral("Estornar Baixa"));
    PopupMenu2 = new QMenu(DBGrid2);
    ExcluirLancamento2 = action(PopupMenu2, "ExcluirLancamento2", QStringLiteral("Excluir Lançamento"));
    EstornarBaixa2 = action(PopupMenu2, "EstornarBaixa2", QStringLiteral("Estornar Baixa"));
    EditarLancamento1 = action(PopupMenu2, "EditarLancamento1", QStringLiteral("Editar Lançamento"));
}

void TfrmManutencaoTitulos::layOut()
{
    setClientSize(760, 480);
    LayOutHeaderButtons({btnSair});
    using namespace layout;
    // Each page is a widget of its own, so that its list takes all the room
    // the page has below the name.
    const auto page = [this](const QString &prompt, QLineEdit *edit, platform::DBGrid *grid) {
        auto *widget = new QWidget(this);
        // The cast gives access to setStretchFactor, which belongs to QBoxLayout. That call finds
        // a widget only when it sits directly in the box, so the grid must not be moved into a
        // nested layout.
        auto *box = static_cast<QBoxLayout *>(VBox{prompt, edit, Item(grid)}.attachTo(widget));
        box->setContentsMargins(0, 0, 0, 0);
        box->setStretchFactor(grid, 1);
        return widget;
    };
    VBox{Tabs{"PageControl1",
              {{QStringLiteral("Contas a Receber"),
                page(QStringLiteral("Digite o nome do cliente desejado:"), Edit1, DBGrid1)},
               {QStringLiteral("Contas a Pagar"),
                page(QStringLiteral("Digite o nome do fornecedor desejado:"), Edit2, DBGrid2)}}}}
        .attachTo(Panel2);
    // The tab widget is made by the layout description, so it can be looked up only after attachTo
    // has put it under Panel2. The name must equal the one given to Tabs, or findChild returns
    // null and the constructor would dereference it.
    PageControl1 = Panel2->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
}

void TfrmManutencaoTitulos::connectHandlers()
{
    onClick(btnSair, &TfrmManutencaoTitulos::btnSairClick);
    // Ties a menu action to a member function, run inside platform::guarded like the text handlers
    // below.
    const auto on = [this](QAction *a, void (TfrmManutencaoTitulos::*step)()) {
        connect(a, &QAction::triggered, this, [this, step] { platform::guarded([this, step] { (this->*step)(); }); });
    };
    on(ExcluirLancamento1, &TfrmManutencaoTitulos::ExcluirLancamento1Click);
    on(EstornarBaixa1, &TfrmManutencaoTitulos::EstornarBaixa1Click);
    on(ExcluirLancamento2, &TfrmManutencaoTitulos::ExcluirLancamento2Click);
    on(EstornarBaixa2, &TfrmManutencaoTitulos::EstornarBaixa2Click);
    on(EditarLancamento1, &TfrmManutencaoTitulos::EditarLancamento1Click);
    // textChanged fires at each change of the text, typed or set by code, so the query runs again
    // with every keystroke.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { Edit1Change(); }); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { platform::guarded([this] { Edit2Change(); }); });
    // For a scroll area the signal gives the position in viewport coordinates. Mapping from the
    // grid itself would shift the menu by the size of the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupMenu2->popup(DBGrid2->viewport()->mapToGlobal(at));
    });
    setKeyButtons({{Qt::Key_Escape, btnSair}});
}

void TfrmManutencaoTitulos::Edit1Change()
{
    reread(qryReceber, Edit1, nullptr, {});
}

void TfrmManutencaoTitulos::Edit2Change()
{
    reread(qryPagar, Edit2, nullptr, {});
}

// Reads a list again with the filter as it stands now, and returns to the row whose `key` column
// holds `at`. A null key skips that search and leaves `at` unused. A title that no longer matches
// the filter is not in the new list, so it cannot become current again.
void TfrmManutencaoTitulos::reread(platform::Query *list, QLineEdit *filter, const char *key, const QVariant &at)
{
    list->Close();
    list->bind(QStringLiteral("texto"), likePrefix(filter->text()));
    list->Open();
    if (key)
        list->Locate(QString::fromLatin1(key), at);
}

// A title changed at another workstation since it was listed is listed
// again as it now is, stays the current one, and the clerk is told what
// changed; nothing of the action is written.
bool TfrmManutencaoTitulos::actOnListed(const platform::sql::RowAsRead &title, platform::Query *list,
                                        QLineEdit *filter, const char *key, const std::function<void()> &work)
{
    // Only RowChanged is handled here; any other exception passes on to the caller. False means
    // that the list has already been read again and the clerk told, so the caller must stop. After
    // true, reading the list again is left to the caller.
    try {
        platform::sql::runOverRowAsRead(title, work);
    } catch (const platform::sql::RowChanged &changed) {
        // The list is refreshed before the warning, so the title's new state is already behind the
        // message when the clerk reads it.
        reread(list, filter, key, title.key);
        platform::Warn(this, changed.message(), platform::titles::Atencao);
        return false;
    }
    return true;
}

bool TfrmManutencaoTitulos::ask(const QString &question)
{
    // No is the preset answer, so that an action which changes a title needs a deliberate yes.
    return platform::Ask(this, question, platform::titles::Atencao, platform::Preset::No);
}

void TfrmManutencaoTitulos::refused()
{
    platform::Warn(this, QStringLiteral("Este título já está baixado."), platform::titles::Atencao);
}

void TfrmManutencaoTitulos::ExcluirLancamento1Click()
{
    // The empty list is tested first, so no question is asked when there is no title to act on.
    if (qryReceber->IsEmpty() || !ask(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    // Kept in a variable because the readings below close the dataset and its current row with it.
    const QVariant codrec = qryReceber->FieldByName(QStringLiteral("codrec")).value();
    // The list itself already shows the title as settled, so it is refused without trying the
    // delete. A settlement made since the list was read is caught later by runOverRowAsRead, and
    // tellAs gives that case the same wording.
    if (!qryReceber->FieldByName(QStringLiteral("dtquitacao")).IsNull()) {
        refused();
        reread(qryReceber, Edit1, "codrec", codrec);
        return;
    }
    // Only the title as the list shows it: one settled, changed or deleted
    // at another workstation meanwhile is told and listed as it now is. A
    // refused title stays the current one: reversing its settlement is what
    // the clerk does next, and it must not fall on another title.
    const platform::sql::RowAsRead title =
        platform::sql::RowAsRead::of(*qryReceber, QStringLiteral("contasreceber"), QStringLiteral("codrec"))
            .tellAs(QStringLiteral("dtquitacao"), QStringLiteral("Este título já está baixado."))
            .figure(QStringLiteral("vlliq"), QStringLiteral("O valor do título %1").arg(codrec.toString()));
    // The lines in pagtitulo that use this receivable as a cheque are removed along with it, as
    // they refer to it by codrec.
    if (!actOnListed(title, qryReceber, Edit1, "codrec", [&] {
            platform::sql::run(kDeleteReceivable, {{"codrec", codrec}});
            platform::sql::run(kDeleteUses, {{"codrec", codrec}});
        }))
        return;
    // The null key means that codrec is not searched for: the title has just been deleted.
    reread(qryReceber, Edit1, nullptr, codrec);
}

void TfrmManutencaoTitulos::ExcluirLancamento2Click()
{
    if (qryPagar->IsEmpty() || !ask(QStringLiteral("Deseja excluir este lançamento?")))
        return;
    const QVariant coddebito = qryPagar->FieldByName(QStringLiteral("coddebito")).value();
    if (!qryPagar->FieldByName(QStringLiteral("dtpagamento")).IsNull()) {
        refused();
        reread(qryPagar, Edit2, "coddebito", coddebito);
        return;
    }
    // Only the title as the list shows it. A cheque payment being built for
    // it paid nothing: its cheques are free again.
    const platform::sql::RowAsRead title =
        platform::sql::RowAsRead::of(*qryPagar, QStringLiteral("contaspagar"), QStringLiteral("coddebito"))
            .tellAs(QStringLiteral("dtpagamento"), QStringLiteral("Este título já está baixado."))
            .figure(QStringLiteral("valor"), QStringLiteral("O valor do título %1").arg(coddebito.toString()))
            .figure(QStringLiteral("vlpago"),
                    QStringLiteral("O valor pago do título %1").arg(coddebito.toString()));
    // dropLinesPayingNothing removes the payable's cash lines and the lines whose cheque was not
    // passed to the supplier. With a cash line, a cheque in hand and a cheque marked TransfFornec
    // 'S', the first two go and the third stays.
    if (!actOnListed(title, qryPagar, Edit2, "coddebito", [&] {
            platform::sql::run(kDeletePayable, {{"coddebito", coddebito}});
            finance::dropLinesPayingNothing(coddebito.toLongLong());
        }))
        return;
    reread(qryPagar, Edit2, nullptr, coddebito);
}

// A reversal undoes the settlement the list shows, and only that one: a
// title settled, changed or reversed at another workstation since it was
// listed is told so and listed again as it now is.
void TfrmManutencaoTitulos::EstornarBaixa1Click()
{
    if (qryReceber->IsEmpty() || !ask(QStringLiteral("Deseja estornar a baixa desse título?")))
        return;
    const platform::sql::RowAsRead title =
        platform::sql::RowAsRead::of(*qryReceber, QStringLiteral("contasreceber"), QStringLiteral("codrec"));
    // On a false result actOnListed has already refreshed the list. On success the reversed title
    // is made current again by title.key, which does not depend on the closed row.
    if (actOnListed(title, qryReceber, Edit1, "codrec",
                    [&] { platform::sql::run(kReverseReceivable, {{"codrec", title.key}}); }))
        reread(qryReceber, Edit1, "codrec", title.key);
}

// Does not use actOnListed because there are two ways to be refused: the row has changed, or the
// payable was settled together with others. Both end as text in `refusal`, and an empty text means
// the reversal was written.
void TfrmManutencaoTitulos::EstornarBaixa2Click()
{
    if (qryPagar->IsEmpty() || !ask(QStringLiteral("Deseja estornar a baixa desse título?")))
        return;
    const platform::sql::RowAsRead title =
        platform::sql::RowAsRead::of(*qryPagar, QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
    QString refusal;
    try {
        // reversalRefusal looks for other payables with the same coddebitobaixa. If titles 101 and
        // 105 were paid together, both carry 105, the higher code; reversing 101 finds 105,
        // returns a text naming it, and the update is skipped. The discount row has no valor and
        // does not count, so a title paid alone with a discount can still be reversed.
        platform::sql::runOverRowAsRead(title, [&] {
            // One title of a payment by cheques of several is not reopened
            // alone.
            refusal = finance::reversalRefusal(title.key.toLongLong());
            if (refusal.isEmpty())
                platform::sql::run(kReversePayable, {{"coddebito", title.key}});
        });
    } catch (const platform::sql::RowChanged &changed) {
        refusal = changed.message();
    }
    // Runs after success and refusal alike, so the list is current before a message appears.
    reread(qryPagar, Edit2, "coddebito", title.key);
    if (!refusal.isEmpty())
        platform::Warn(this, refusal, platform::titles::Atencao);
}

void TfrmManutencaoTitulos::EditarLancamento1Click()
{
    if (qryPagar->IsEmpty())
        return;
    // The code is read before the window opens, and used again afterwards to return to the same
    // payable. If the edit gave it a supplier whose name does not match the filter, it drops out
    // of the list.
    const QVariant coddebito = qryPagar->FieldByName(QStringLiteral("coddebito")).value();
    platform::OpenWindowWith(windows::TfrmEdicaoContPagar, this, PayableToEdit{coddebito.toLongLong()});
    reread(qryPagar, Edit2, "coddebito", coddebito);
}

void TfrmManutencaoTitulos::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmManutencaoTitulos)
