// Times the cash reports on the shared database of a shop after years of use
// (bench_fill: 2,000,080 titles over three years, 509,600 payables, cheque and
// cash deposits, own cheques, and over the last year 100,000 movements of the
// cash boxes and bank accounts and 50,000 lines of the second bank's
// statement). Each report's search runs as its window runs it, on the last
// day; the cash book's and the cash report's footer figures are printed
// beside their times, to compare two builds on the same data.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one), after the one fill:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_cashreports
//
// The database is TARVELO_BENCH_DB_NAME (default bench_loja), filled here too
// when it is missing; TARVELO_BENCH_DB_HOST defaults to 127.0.0.1.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/harness.h"
#include "finance/reports/listlookup.h"
#include "finance/reports/tfrmanaliseliqcontpagar.h"
#include "finance/reports/tfrmfluxocaixareal.h"
#include "finance/reports/tfrmlancextratobancario.h"
#include "finance/reports/tfrmlivrocaixa.h"
#include "finance/reports/tfrmrelcaixa.h"
#include "finance/reports/tfrmreltitulosabertos.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>

#include <functional>

namespace {

constexpr int kRounds = 5;
const QDate kYearEnd(2026, 12, 31);

// The footer's figures, so that two versions of a report can be seen to
// agree on the same data.
QString figures(const QList<const QLabel *> &labels)
{
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    return QStringLiteral(" [") + texts.join(QStringLiteral(" | ")) + u']';
}

void month(platform::DateEdit *first, platform::DateEdit *last)
{
    first->setDate(QDate(2026, 12, 1));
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
        if (!bench::openShared(connection, "bench_cashreports", out))
            return 2;

        TfrmLancExtratoBancario statement;
        statement.prepare({2, QStringLiteral("BANCO 2"), {}, {}});
        out << "extrato bancário, últimos 30 dias: "
            << bench::medianMilliseconds(kRounds, [&] { statement.btnPesquisarClick(); }) << " ms ("
            << statement.qryLista->RecordCount() << " linhas)\n";

        TfrmLivroCaixa book;
        const auto bookFigures = [&book] {
            return figures(
                {book.lblSaldoAnterior, book.lblEntradas, book.lblSaidas, book.lblSaldoAtual});
        };
        out << "livro caixa, hoje: "
            << bench::medianMilliseconds(kRounds, [&] { book.btnPesquisarClick(); }) << " ms ("
            << book.qryLista->RecordCount() << " linhas)" << bookFigures() << "\n";
        month(book.dt1, book.dt2);
        out << "livro caixa, dezembro: "
            << bench::medianMilliseconds(kRounds, [&] { book.btnPesquisarClick(); }) << " ms ("
            << book.qryLista->RecordCount() << " linhas)" << bookFigures() << "\n";
        book.CheckBox2->setChecked(true);
        book.DBLookupComboBox1->setCurrentIndex(book.DBLookupComboBox1->findData(2));
        out << "livro caixa, dezembro, um banco: "
            << bench::medianMilliseconds(kRounds, [&] { book.btnPesquisarClick(); }) << " ms ("
            << book.qryLista->RecordCount() << " linhas)" << bookFigures() << "\n";

        TfrmRelCaixa cash;
        const auto cashFigures = [&cash] {
            return figures({cash.lblSaldoInicial, cash.lblEntradas, cash.lblSaidas,
                            cash.lblSaldoFinal, cash.lblUltMov});
        };
        out << "relatório do caixa, hoje: "
            << bench::medianMilliseconds(kRounds, [&] { cash.btnPesquisarClick(); }) << " ms ("
            << cash.qryLista->RecordCount() << " linhas)" << cashFigures() << "\n";
        month(cash.dt1, cash.dt2);
        out << "relatório do caixa, dezembro: "
            << bench::medianMilliseconds(kRounds, [&] { cash.btnPesquisarClick(); }) << " ms ("
            << cash.qryLista->RecordCount() << " linhas)" << cashFigures() << "\n";

        TfrmFluxoCaixaReal flow;
        out << "fluxo de caixa, hoje: "
            << bench::medianMilliseconds(kRounds, [&] { flow.btnPesquisarClick(); }) << " ms ("
            << flow.qryLista->RecordCount() << " linhas)\n";
        month(flow.d1, flow.d2);
        out << "fluxo de caixa, dezembro: "
            << bench::medianMilliseconds(kRounds, [&] { flow.btnPesquisarClick(); }) << " ms ("
            << flow.qryLista->RecordCount() << " linhas)\n";

        TfrmAnaliseLiqContPagar payables;
        out << "liquidação de contas a pagar, últimos 30 dias: "
            << bench::medianMilliseconds(kRounds, [&] { payables.btnPesquisarClick(); }) << " ms ("
            << payables.qryLista->RecordCount() << " linhas)\n";

        TfrmRelTitulosAbertos open;
        out << "títulos em aberto, 01/01/2000 até hoje: "
            << bench::medianMilliseconds(kRounds, [&] { open.btnPesquisarClick(); }) << " ms ("
            << open.qryLista->RecordCount() << " linhas)\n";

    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_cashreports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
