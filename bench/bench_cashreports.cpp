// Times the cash reports over a year of business: 1,000,000 sales orders, one
// receivable title each (cash, cheque, duplicata, promissory note and card by
// turns, due 30 to 90 days after billing and nearly all settled once due),
// 200,000 payables, 100,000 cash movements, 20,000 cheque deposits of three
// cheques, 5,000 own cheques and 50,000 bank statement lines, filled with
// set-based INSERT ... SELECT. Each report's search runs as its window runs it,
// on the year's last day; the cash book's and the cash report's footer figures
// are printed beside their times, to compare two versions on the same data.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it fills the database bench_cashreports on its
// first run and keeps it for the next (TARVELO_BENCH_FRESH=1 fills it again):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_cashreports
//
// TARVELO_BENCH_DB_HOST defaults to 127.0.0.1.
#include "app/logincontext.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "db/schema.h"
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
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

using bench::median;
using bench::run;

constexpr int kOrders = 1000000;
constexpr int kRounds = 5;
const QDate kYearEnd(2026, 12, 31);

void seed(platform::Connection &c)
{
    run(c, QStringLiteral(
               "insert into cadcliente (codcli, cliente, uf) select seq, concat('CLIENTE ', seq), "
               "elt(1 + seq % 5, 'SP', 'MG', 'RJ', 'PR', 'BA') from seq_1_to_50000"));
    run(c,
        QStringLiteral(
            "insert into cadfornec (codfornec, fornecedor) select seq, concat('FORNECEDOR ', seq) "
            "from seq_1_to_500"));
    run(c, QStringLiteral(
               "insert into cadfunc (codfunc, nome) select seq, concat('FUNCIONARIO ', seq) "
               "from seq_2_to_50"));
    run(c, QStringLiteral(
               "insert into cadcontagerencial (codconta, descricao, CodContaN4) select seq, "
               "concat('CONTA ', seq), concat('1.1.', seq) from seq_2_to_20"));
    run(c,
        QStringLiteral(
            "insert into cadbanco (codbanco, banco, caixa) select seq, concat('BANCO ', seq), 'N' "
            "from seq_2_to_5"));
    // The start rows carry the country's bank list: the codes it lacks.
    run(c, QStringLiteral("insert into bancos (codbanco, banco) select seq, concat('BANCO ', seq) "
                          "from seq_1_to_400 where seq not in (select codbanco from bancos)"));
    run(c, QStringLiteral("delete from cadmoeda"));
    run(c,
        QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                       "(2, 'CHEQUE', 'CH'), (3, 'DUPLICATA', 'DS'), (4, 'PROMISSORIA', 'PR'), (5, "
                       "'CARTAO', 'CC')"));
    run(c, QStringLiteral("update cadparametos set moedadinheiro = 1"));
    // One title per order, billed through the year; settled when due, but
    // for one in thirty. In parts, so that no statement outlasts the
    // connection's read timeout.
    for (int from = 0; from < kOrders; from += 100000) {
        run(c,
            QStringLiteral(
                "insert into contasreceber (codrec, numped, parcela, codcli, codfunc, vlliq, "
                "dtfaturamento, "
                "dtvencimento, dtquitacao, moeda, codconta, CodContaN4, codbanco, cxencerrado, "
                "historico) "
                "select n, n, '1', 1 + n % 50000, if(n % 200 = 0, 2 + n % 49, null), 10 + n % 990, "
                "'2026-01-01' + interval (n % 365) day, "
                "'2026-01-01' + interval (n % 365 + 30 * (1 + n % 3)) day, "
                "if('2026-01-01' + interval (n % 365 + 30 * (1 + n % 3)) day <= '2026-12-31' and n "
                "% 30 <> 0, "
                "'2026-01-01' + interval (n % 365 + 30 * (1 + n % 3)) day, null), "
                "1 + n % 5, 1 + n % 20, concat('1.1.', 1 + n % 20), 1 + n % 5, "
                "'2026-01-01' + interval (n % 365) day, null "
                "from (select seq + %1 n from seq_1_to_100000) s")
                .arg(from));
    }
    run(c, QStringLiteral(
               "insert into contaspagar (coddebito, codfornec, codfunc, valor, vlpago, vljuros, "
               "vldesconto, "
               "dtlancamento, dtvencimento, dtpagamento, quitado, codconta, CodContaN4, codbanco, "
               "historico) "
               "select seq, if(seq % 10 = 0, null, 1 + seq % 500), if(seq % 10 = 0, 2 + seq % 49, "
               "null), "
               "50 + seq % 950, if(seq % 25 = 0, null, 50 + seq % 950), 0, 0, "
               "'2026-01-01' + interval (seq % 365) day, '2026-01-01' + interval (seq % 365) day, "
               "if(seq % 25 = 0, null, '2026-01-01' + interval (seq % 365) day), if(seq % 25 = 0, "
               "'N', 'S'), "
               "1 + seq % 20, concat('1.1.', 1 + seq % 20), 1 + seq % 5, concat('NF ', seq) from "
               "seq_1_to_200000"));
    run(c, QStringLiteral("insert into MovCaixa (DtMov, DebCred, Valor, CodBanco, Historico) "
                          "select '2026-01-01' + interval (seq % 365) day, if(seq % 2 = 0, 'C', "
                          "'D'), 100 + seq % 400, "
                          "1 + seq % 5, 'TRANSFERENCIA' from seq_1_to_100000"));
    run(c,
        QStringLiteral(
            "insert into deposito (CodDeposito, NumBanco, Agencia, ContaCorrente, DtReal) "
            "select seq, 1 + seq % 400, '0001', '12345', '2026-01-01' + interval (seq % 365) day "
            "from seq_1_to_20000"));
    run(c, QStringLiteral("insert into depositoitens (CodDeposito, CodRec, Valor) "
                          "select 1 + seq div 3, seq, 100 from seq_0_to_59999"));
    run(c, QStringLiteral("insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, "
                          "Favorecido, Historico) "
                          "select 1, seq, 300, '2026-01-01' + interval (seq % 365) day, "
                          "'FAVORECIDO', 'CHEQUE PROPRIO' "
                          "from seq_1_to_5000"));
    run(c, QStringLiteral("insert into extratobancario (CodBanco, DtMov, Tipo, Valor, Historico) "
                          "select 2, '2026-01-01' + interval (seq % 365) day, if(seq % 3 = 0, 'D', "
                          "'C'), 10 + seq % 500, "
                          "'LANCAMENTO' from seq_1_to_50000"));
    run(c, QStringLiteral(
               "analyze table contasreceber, contaspagar, MovCaixa, deposito, depositoitens, "
               "cadchequeproprio, extratobancario"));
}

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
    if (!bench::configure(connection, "bench_cashreports"))
        return 2;
    platform::Connection::setDefaultConnection(&connection);
    platform::DialogService::install(std::make_unique<platform::WidgetDialogService>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    platform::Clock::fix(QDateTime(kYearEnd, QTime(18, 0)));
    const QString database = QStringLiteral("bench_cashreports");
    try {
        bench::openKeptOrSeeded(connection, database, seed, out);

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
