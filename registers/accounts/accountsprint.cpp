#include "registers/accounts/accountsprint.h"

#include "app/tfrmmodelo.h"
#include "platform/print/bands.h"

using namespace platform;

namespace {

const QString kDay = QStringLiteral("dd/MM/yyyy");
const QString kTime = QStringLiteral("hh:mm:ss");

QList<Cell> accountsHeader(const QString &login)
{
    using namespace Style;
    return {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Relação de Contas Gerenciais")},
        {.line = 1, .column = 90, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) -> QVariant {
             return QStringLiteral("Página %1 de &page&").arg(c.page);
         }},
        {.line = 2, .column = 90, .align = Align::Right, .style = Cpi20,
         .value = [](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Impresso em: ") + c.now.toString(kDay + u' ' + kTime));
         }},
        {.line = 3, .column = 90, .align = Align::Right, .style = Cpi20,
         .text = QStringLiteral("Impresso por: ") + login},
        {.line = 4, .column = 1, .style = Cpi17, .text = QStringLiteral("Código")},
        {.line = 4, .column = 10, .style = Cpi17, .text = QStringLiteral("Descrição")},
        {.line = 4, .column = 50, .style = Cpi17, .text = QStringLiteral("Grupo")},
        {.line = 4, .column = 60, .style = Cpi17, .text = QStringLiteral("Despesa")},
        {.line = 4, .column = 70, .style = Cpi17, .text = QStringLiteral("Fixa")},
        {.line = 4, .column = 80, .style = Cpi17, .text = QStringLiteral("Conta Contábil")},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
}

QList<Cell> accountLine()
{
    using namespace Style;
    return {
        // Rooms at 17 cpi up to the next column (12 cpi columns), the last to
        // the page's last column; the accounting code smaller where it is
        // longer, never a row of '*'.
        {.column = 1, .style = Cpi17, .field = QStringLiteral("codconta"), .room = 11},
        {.column = 10, .style = Cpi17, .field = QStringLiteral("descricao"), .room = 56},
        {.column = 50, .style = Cpi17, .field = QStringLiteral("codgrupoconta"), .room = 13},
        {.column = 60, .style = Cpi17, .field = QStringLiteral("despesa"), .room = 13},
        {.column = 70, .style = Cpi17, .field = QStringLiteral("Fixa"), .room = 13},
        {.column = 80, .style = Cpi17, .field = QStringLiteral("CodContaN4"), .room = 24, .code = true},
    };
}

QList<Cell> planHeader(const QString &login)
{
    using namespace Style;
    return {
        {.line = 2, .column = 45, .align = Align::Centre, .style = Expanded,
         .text = QStringLiteral("Plano de Contas")},
        {.line = 3, .column = 45, .align = Align::Centre, .style = Cpi20,
         .value = [login](const PrintContext &c) -> QVariant {
             return QString(QStringLiteral("Emitido em ") + c.now.toString(kDay) +
                            QStringLiteral(" as ") + c.now.toString(kTime) +
                            QStringLiteral(" por ") + login);
         }},
        {.line = 3, .column = 90, .align = Align::Right, .style = Cpi17,
         .value = [](const PrintContext &c) -> QVariant {
             return QStringLiteral("Página: %1 de &page&").arg(c.page);
         }},
        {.line = 4, .column = 1, .text = SeparatorLine},
    };
}

// Where each level of the plan starts: the roots at 1, level 1 at 5, then
// five columns further a level.
int planColumn(int level)
{
    return level == 0 ? 1 : level * 5;
}

void printPlanAccount(PrintJob &job, const PlanAccount &account, int level)
{
    // To the page's edge (96 columns at 12 cpi); the code leads the line, so
    // a longer line prints smaller, and past 20 cpi its description is cut
    // with its mark.
    job.codeText(job.line(), planColumn(level), 97 - planColumn(level),
              account.code + QStringLiteral(" - ") + account.descricao,
              level == 0 ? Style::Cpi12 | Style::Bold : Style::Cpi12);
    if (!account.children.isEmpty()) {
        job.advance(2);
        for (const PlanAccount &child : account.children)
            printPlanAccount(job, child, level + 1);
    }
    job.advance();
}

} // namespace

void printManagementAccounts(PrintJob &job, const ReportRows &accounts, const QString &login)
{
    setPageHeader(job, accountsHeader(login));
    // The counter passing line 63 starts a new page, also after the last account.
    job.setBody(6, 63);
    job.open();
    job.setLine(6);
    const QList<Cell> line = accountLine();
    for (int row = 0; row < accounts.count(); ++row) {
        printCells(job, line, PrintContext(accounts, row), job.line());
        job.advance();
    }
}

void printAccountingPlan(PrintJob &job, const QList<PlanAccount> &roots, const QString &login)
{
    setPageHeader(job, planHeader(login));
    job.setBody(5, 62);
    job.open();
    job.setLine(5);
    for (const PlanAccount &root : roots)
        printPlanAccount(job, root, 0);
}
