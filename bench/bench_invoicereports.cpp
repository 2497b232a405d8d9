// Times the invoice and cash-statement reports over the last year of the
// shared database of a shop after years of use (bench_fill: some 55,000
// outgoing invoices and coupons of two items, one in fifty cancelled, and
// 5,500 incoming invoices of four items beside a busy month of invoices,
// the year's titles, payables and cash movements). Each report's search runs
// as its window runs it, over the whole year, five rounds; the median is
// printed with the rows found.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one), after the one fill:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_invoicereports
//
// The database is TARVELO_BENCH_DB_NAME (default bench_loja), filled here too
// when it is missing.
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

constexpr int kRounds = 5;
const QDate kYearStart(2026, 1, 1);
const QDate kYearEnd(2026, 12, 31);

void year(platform::DateEdit *first, platform::DateEdit *last)
{
    first->setDate(kYearStart);
    last->setDate(kYearEnd);
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    platform::DialogService::install(std::make_unique<platform::WidgetDialogService>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    platform::Clock::fix(QDateTime(kYearEnd, QTime(18, 0)));
    try {
        if (!bench::openShared(connection, "bench_invoicereports", out))
            return 2;
        const auto rows = [](const platform::Query *q) {
            return QStringLiteral(" (%1 linhas)\n").arg(q->RecordCount());
        };

        TfrmAnaliseEntradasSaidas analysis;
        year(analysis.d1, analysis.d2);
        out << "análise de entradas e saídas, ano: "
            << bench::medianMilliseconds(kRounds, [&] { analysis.btnPesquisarClick(); }) << " ms"
            << rows(analysis.qrySaidas);
        TfrmRelNFSaidas list;
        year(list.d1, list.d2);
        out << "relação de notas de saídas, ano: "
            << bench::medianMilliseconds(kRounds, [&] { list.btnPesquisarClick(); }) << " ms"
            << rows(list.qryLista);
        TfrmMovItensFiscal items;
        year(items.D1, items.D2);
        out << "movimentação de itens, ano: "
            << bench::medianMilliseconds(kRounds, [&] { items.Edit1Change(); }) << " ms"
            << rows(items.qryMovimento);
        TfrmMovCaixa cash;
        year(cash.D1, cash.D2);
        out << "movimento do caixa, ano: "
            << bench::medianMilliseconds(kRounds, [&] { cash.btnPesquisarClick(); }) << " ms"
            << rows(cash.qryReceitas);
        TfrmCaixaSimples simple;
        year(simple.d1, simple.d2);
        out << "caixa simples, ano: "
            << bench::medianMilliseconds(kRounds, [&] { simple.btnPesquisaClick(); }) << " ms"
            << rows(simple.qryReceitas);
        TfrmMovPeriodo period;
        year(period.D1, period.D2);
        out << "movimentações do período, ano: "
            << bench::medianMilliseconds(kRounds, [&] { period.btnPesquisarClick(); }) << " ms"
            << rows(period.qryFaturamento);

    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_invoicereports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
