/*
 * Lists the root accounts of the accounting plan, opens the level-1 window for the chosen one and
 * prints the whole plan. The constructor builds the controls, lays them out and connects them
 * before it opens qryContas, which feeds both the grid and the printed roots. For printing, plan()
 * reads the four level tables, links them into a tree in memory and hands it to
 * printAccountingPlan.
 */
#include "registers/accounts/tfrmcadcontacontabil.h"

#include "app/formlayout.h"
#include "app/handoffs.h"
#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "app/windownames.h"
#include "platform/data/query.h"

#include <QHash>
#include <QPushButton>

#include <memory>

namespace {

constexpr auto kRoots = R"(
select *
from CadContaContabil
order by CodConta)";

// Each level below the roots: its table, its code and its parent's code.
struct PlanLevel
{
    const char *table;
    const char *code;
    const char *parent;
};
// The order matters: plan() links the entries by position, so each entry's parent column must hold
// the code of the entry before it, and the first one's the code of a root.
constexpr PlanLevel kLevels[] = {
    {"cadcontacontabilnv1", "CodContaN1", "CodConta"},
    {"cadcontacontabilnv2", "CodContaN2", "CodContaN1"},
    {"cadcontacontabilnv3", "CodContaN3", "CodContaN2"},
    {"cadcontacontabilnv4", "codcontan4", "CodContaN3"},
};

} // namespace

TfrmCadContaContabil::TfrmCadContaContabil(QWidget *owner) : TfrmModelo(owner)
{
    setObjectName(QStringLiteral("frmCadContaContabil"));
    setWindowTitle(QStringLiteral("Cadastro de Conta Contábil"));
    createControls();
    layOut();
    connectHandlers();
    qryContas->Open();
}

void TfrmCadContaContabil::createControls()
{
    qryContas = dataset(QStringLiteral("qryContas"), QString::fromLatin1(kRoots));
    qryContas->setShownRows(QStringLiteral("CadContaContabil"), QStringLiteral("CodConta"));
    btnSair = HeaderButton("btnSair", QStringLiteral("Sair"), 6);
    btnImprimir = HeaderButton("btnImprimir", QStringLiteral("Plano de Contas"), 5);
    DBGrid1 = new platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataset(qryContas,
                        {gridColumn(QStringLiteral("CodConta"), QStringLiteral("Código"), 70),
                         gridColumn(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 300)});
}

void TfrmCadContaContabil::layOut()
{
    setClientSize(460, 360);
    LayOutHeaderButtons({btnImprimir, btnSair});
    layout::VBox{DBGrid1}.attachTo(Panel2);
}

void TfrmCadContaContabil::connectHandlers()
{
    onClick(btnSair, &TfrmCadContaContabil::btnSairClick);
    onClick(btnImprimir, &TfrmCadContaContabil::btnImprimirClick);
    // A double click and Enter on a row do the same thing, so both signals share one handler.
    for (auto signal : {&platform::DBGrid::rowDoubleClicked, &platform::DBGrid::enterPressed})
        connect(DBGrid1, signal, this,
                [this] { platform::guarded([this] { DBGrid1DblClick(); }); });
}

void TfrmCadContaContabil::DBGrid1DblClick()
{
    if (!qryContas->Active() || qryContas->IsEmpty())
        return;
    // The root's code and name are copied from the current row and handed to the level-1 window,
    // which needs to know whose accounts it lists.
    const AccountingParent root{qryContas->FieldByName(QStringLiteral("CodConta")).value(),
                                qryContas->FieldByName(QStringLiteral("Descricao")).AsString()};
    platform::OpenWindowWith(windows::TfrmCadContaContabilN1, this, root);
}

QList<PlanAccount> TfrmCadContaContabil::plan()
{
    // Every level is read once; the children of each account in code order.
    QList<QHash<QString, QList<PlanAccount>>> childrenOf;
    for (const PlanLevel &level : kLevels) {
        // The query has this window as its parent, but the unique_ptr deletes it at the end of
        // each pass, so none stay behind until the window closes.
        auto query = std::make_unique<platform::Query>(this);
        query->setSql(QStringLiteral("select * from %1 order by %2")
                          .arg(QString::fromLatin1(level.table), QString::fromLatin1(level.code)));
        query->Open();
        // Accounts are grouped under their parent's code as text. Rows arrive sorted by their own
        // code and are appended, so each group keeps that order.
        QHash<QString, QList<PlanAccount>> level_;
        for (query->First(); !query->Eof(); query->Next())
            level_[query->FieldByName(QString::fromLatin1(level.parent)).AsString()].append(
                {query->FieldByName(QString::fromLatin1(level.code)).AsString(),
                 query->FieldByName(QStringLiteral("Descricao")).AsString()});
        childrenOf.append(level_);
    }
    // From the last level up, each account takes its children.
    for (qsizetype l = childrenOf.size() - 2; l >= 0; --l) {
        // With four levels, l runs 2, 1, 0: level 3 takes level 4, then level 2 takes the finished
        // level 3, then level 1 takes level 2. value() returns a copy, so going downwards would
        // copy accounts whose children were not yet filled in.
        for (QList<PlanAccount> &accounts : childrenOf[l]) {
            for (PlanAccount &account : accounts)
                account.children = childrenOf.at(l + 1).value(account.code);
        }
    }
    QList<PlanAccount> roots;
    // This walks the grid's own dataset, so its current row moves along. A root with no accounts
    // gets an empty list, and an account whose parent code matches nothing does not reach the
    // plan.
    for (qryContas->First(); !qryContas->Eof(); qryContas->Next()) {
        const QString code = qryContas->FieldByName(QStringLiteral("CodConta")).AsString();
        roots.append({code, qryContas->FieldByName(QStringLiteral("Descricao")).AsString(),
                      childrenOf.value(0).value(code)});
    }
    return roots;
}

void TfrmCadContaContabil::btnImprimirClick()
{
    // The plan's rule line is one character longer; it stays so until the
    // next window is created.
    SeparatorLine = QString(96, u'-');
    // The tree is complete before the print job is created, so an error thrown while reading
    // leaves no job begun.
    const QList<PlanAccount> roots = plan();
    platform::PrintJob job(MatrixPrintProfile(QStringLiteral("Plano de Contas")));
    printAccountingPlan(job, roots, CurrentLogin);
    job.close(this);
}

void TfrmCadContaContabil::btnSairClick()
{
    close();
}

TARVELO_REGISTER_WINDOW(TfrmCadContaContabil)
