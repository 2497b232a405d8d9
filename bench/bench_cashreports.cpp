// Times the cash reports on the shared database of a shop after years of use
// (bench_fill: 2,000,080 titles over three years, 509,600 payables, cheque and
// cash deposits, own cheques, and over the last year 100,000 movements of the
// cash boxes and bank accounts and 50,000 lines of the second bank's
// statement). Each report's search runs as the person sees it: the window
// shown, the search clicked and timed until what it left for the screen is
// drawn; beside it, the same statements sent raw (bench::measureSearch). The
// cash book and the cash report sum the balance before the period on
// connections of their own while the list is read; the raw side sends those
// sums one after the other after the list, so there the window may come out
// faster than raw. The cash book's and the cash report's footer figures are
// printed beside their times, to compare two builds on the same data. The
// cash book of a year is timed too, with the process's peak resident memory
// before and after it: a list read a page at a time and summed on the server
// leaves the peak where the month left it.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one), after the one fill:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_cashreports
//
// The database is TARVELO_BENCH_DB_NAME (default bench_loja), filled here too
// when it is missing; TARVELO_BENCH_DB_HOST defaults to 127.0.0.1;
// TARVELO_BENCH_ONLY keeps the searches whose name holds it.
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
#include <QFile>
#include <QTextStream>

#include <functional>

namespace {

const QDate kYearEnd(2026, 12, 31);

// The footer's figures, so that two versions of a report can be seen to
// agree on the same data.
QString figures(const QList<const QLabel *> &labels)
{
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    return QStringLiteral("  [") + texts.join(QStringLiteral(" | ")) + u']';
}

void month(platform::DateEdit *first, platform::DateEdit *last)
{
    first->setDate(QDate(2026, 12, 1));
    last->setDate(kYearEnd);
}

// The process's peak resident memory so far, in MB.
QString peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return QString::number(line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024) +
                   QStringLiteral(" MB");
    }
    return QStringLiteral("?");
}

// The window on the screen with nothing left to draw, so that a search's time
// holds its own drawing only.
void show(QWidget &window)
{
    window.show();
    bench::settle();
}

// A search as the person waits for it: clicked, and drawn.
std::function<void()> clicked(QPushButton *button)
{
    return [button] {
        button->click();
        bench::settle();
    };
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
        if (!bench::openShared(connection, "bench_cashreports", out))
            return 2;

        const QString only = qEnvironmentVariable("TARVELO_BENCH_ONLY");
        const auto measure = [&](const QString &name, QPushButton *search, const platform::Query *list,
                                 const std::function<QString()> &footer = {}) {
            if (!only.isEmpty() && !name.contains(only))
                return;
            bench::measureSearch(connection, out, name, clicked(search),
                                 [list] { return bench::shownRows(list); });
            if (footer)
                out << footer() << "\n";
        };

        TfrmLancExtratoBancario statement;
        statement.prepare({2, QStringLiteral("BANCO 2"), {}, {}});
        show(statement);
        measure(QStringLiteral("extrato bancário, últimos 30 dias"), statement.btnPesquisar, statement.qryLista);

        TfrmLivroCaixa book;
        show(book);
        const auto bookFigures = [&book] {
            return figures(
                {book.lblSaldoAnterior, book.lblEntradas, book.lblSaidas, book.lblSaldoAtual});
        };
        measure(QStringLiteral("livro caixa, hoje"), book.btnPesquisar, book.qryLista, bookFigures);
        month(book.dt1, book.dt2);
        measure(QStringLiteral("livro caixa, dezembro"), book.btnPesquisar, book.qryLista, bookFigures);
        out << "  memória de pico antes do ano: " << peakMemory() << "\n";
        bench::setYear(book.dt1, book.dt2, kYearEnd);
        measure(QStringLiteral("livro caixa, ano"), book.btnPesquisar, book.qryLista, bookFigures);
        out << "  memória de pico depois do ano: " << peakMemory() << "\n";
        month(book.dt1, book.dt2);
        book.CheckBox2->setChecked(true);
        book.DBLookupComboBox1->setCurrentIndex(book.DBLookupComboBox1->findData(2));
        measure(QStringLiteral("livro caixa, dezembro, um banco"), book.btnPesquisar, book.qryLista, bookFigures);

        TfrmRelCaixa cash;
        show(cash);
        const auto cashFigures = [&cash] {
            return figures({cash.lblSaldoInicial, cash.lblEntradas, cash.lblSaidas,
                            cash.lblSaldoFinal, cash.lblUltMov});
        };
        measure(QStringLiteral("relatório do caixa, hoje"), cash.btnPesquisar, cash.qryLista, cashFigures);
        month(cash.dt1, cash.dt2);
        measure(QStringLiteral("relatório do caixa, dezembro"), cash.btnPesquisar, cash.qryLista, cashFigures);

        TfrmFluxoCaixaReal flow;
        show(flow);
        measure(QStringLiteral("fluxo de caixa, hoje"), flow.btnPesquisar, flow.qryLista);
        month(flow.d1, flow.d2);
        measure(QStringLiteral("fluxo de caixa, dezembro"), flow.btnPesquisar, flow.qryLista);

        TfrmAnaliseLiqContPagar payables;
        show(payables);
        measure(QStringLiteral("liquidação de contas a pagar, últimos 30 dias"), payables.btnPesquisar,
                payables.qryLista);

        TfrmRelTitulosAbertos open;
        show(open);
        measure(QStringLiteral("títulos em aberto, 01/01/2000 até hoje"), open.btnPesquisar, open.qryLista);
        out.flush();
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_cashreports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
