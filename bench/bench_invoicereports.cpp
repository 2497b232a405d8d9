// Times the invoice and cash-statement reports over the last year of the
// shared database of a shop after years of use (bench_fill: the last year's
// outgoing invoices and coupons of two items, one in fifty cancelled, and
// incoming invoices of four items beside a busy month of invoices, the
// year's titles, payables and cash movements). Each report's search runs as
// the person sees it: the window shown, the search clicked (or the text
// typed) and timed until what it left for the screen is drawn; beside it, the
// same statements sent raw (bench::measureSearch), with the rows the window
// has read (a list read a page at a time shows its first page).
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one), after the one fill:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_invoicereports
//
// The database is TARVELO_BENCH_DB_NAME (default bench_loja), filled here too
// when it is missing; TARVELO_BENCH_ONLY keeps the searches whose name holds
// it.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/harness.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "reports/finance/tfrmcaixasimples.h"
#include "reports/finance/tfrmmovcaixa.h"
#include "reports/finance/tfrmmovperiodo.h"
#include "reports/invoices/tfrmanaliseentradassaidas.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <functional>

namespace {

const QDate kYearStart(2026, 1, 1);
const QDate kYearEnd(2026, 12, 31);

// The window on the screen, its period the year, nothing left to draw.
void shownOnTheYear(QWidget &window, platform::DateEdit *first, platform::DateEdit *last)
{
    first->setDate(kYearStart);
    last->setDate(kYearEnd);
    window.show();
    bench::settle();
}

// An action as the person waits for it: done, and drawn.
std::function<void()> drawn(const std::function<void()> &action)
{
    return [action] {
        action();
        bench::settle();
    };
}

std::function<void()> clicked(QPushButton *button)
{
    return drawn([button] { button->click(); });
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    platform::Clock::fix(QDateTime(kYearEnd, QTime(18, 0)));
    try {
        if (!bench::openShared(connection, "bench_invoicereports", out))
            return 2;
        const auto rows = [](const platform::Query *q) { return [q] { return bench::shownRows(q); }; };

        TfrmAnaliseEntradasSaidas analysis;
        shownOnTheYear(analysis, analysis.d1, analysis.d2);
        bench::measureSearch(connection, out, QStringLiteral("análise de entradas e saídas, ano"),
                             clicked(analysis.btnPesquisar), rows(analysis.qrySaidas));
        TfrmRelNFSaidas list;
        shownOnTheYear(list, list.d1, list.d2);
        bench::measureSearch(connection, out, QStringLiteral("relação de notas de saídas, ano"),
                             clicked(list.btnPesquisar), rows(list.qryLista));
        TfrmMovItensFiscal items;
        shownOnTheYear(items, items.D1, items.D2);
        bench::measureSearch(connection, out, QStringLiteral("movimentação de itens, ano"),
                             drawn([&] { items.Edit1Change(); }), rows(items.qryMovimento));
        // A description typed: the lines of one product in nine.
        items.Edit1->setText(QStringLiteral("PRODUTO 4"));
        bench::measureSearch(connection, out, QStringLiteral("movimentação de itens, ano, \"PRODUTO 4\""),
                             drawn([&] { items.Edit1Change(); }), rows(items.qryMovimento));
        TfrmMovCaixa cash;
        shownOnTheYear(cash, cash.D1, cash.D2);
        bench::measureSearch(connection, out, QStringLiteral("movimento do caixa, ano"),
                             clicked(cash.btnPesquisar), rows(cash.qryReceitas));
        TfrmCaixaSimples simple;
        shownOnTheYear(simple, simple.d1, simple.d2);
        bench::measureSearch(connection, out, QStringLiteral("caixa simples, ano"), clicked(simple.btnPesquisa),
                             rows(simple.qryReceitas));
        TfrmMovPeriodo period;
        shownOnTheYear(period, period.D1, period.D2);
        bench::measureSearch(connection, out, QStringLiteral("movimentações do período, ano"),
                             clicked(period.btnPesquisar), rows(period.qryFaturamento));
        out.flush();
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_invoicereports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
