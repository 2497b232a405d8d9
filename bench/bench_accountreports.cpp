// Times the management-account statements, the expense analysis, the company
// result and the payables lists on the database of a shop after years of use
// (filled by bench/datagen: 1,000,000 orders over three years, 2,000,080
// titles), to which the first run adds, set-based, what those reports read
// and the filling leaves empty: twenty management accounts (the titles spread
// over them, each title's original species), 200,000 payables over the three
// years to suppliers, employees and customers on two branches, 20,000 cheque
// deposits of three cheques, 5,000 cash deposits and 5,000 own cheques. Each
// report's search runs as its window runs it over the last year of the
// history, beside the same statements sent raw (target: under 1 s).
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_accountreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench_screens fills, filled here too when it is missing. TARVELO_BENCH_ONLY
// names a part of the reports' names to time only those.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/finance/tfrmanalisedespesas.h"
#include "reports/finance/tfrmextratoconta.h"
#include "reports/finance/tfrmextratocontasgerenciais.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"
#include "reports/finance/tfrmresultadoempresa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

// What these reports read beyond datagen's rows, each step set-based and
// taken once, with its own keys above those the other benchmarks' steps took.
void addAccountData(platform::Connection &c, QTextStream &out)
{
    bool added = false;
    const auto step = [&](const char *what, const std::function<void()> &fill) {
        added |= bench::fillOnce(c, QStringLiteral("bench_accountreports: ") + QString::fromUtf8(what), [&] {
            if (!added)
                out << "dados das contas gerenciais:\n";
            QElapsedTimer t;
            t.start();
            fill();
            out << "  " << what << ": " << t.elapsed() / 1000.0 << " s\n";
            out.flush();
        });
    };
    const auto sql = [&](const QString &statement) { return [&c, statement] { bench::run(c, statement); }; };
    bench::addManagementAccounts(c);
    step("bancos", sql(QStringLiteral("insert ignore into cadbanco (codbanco, banco, caixa) "
                                      "select seq, concat('BANCO ', seq), 'N' from seq_2_to_5")));
    step("empresas", sql(QStringLiteral("insert ignore into cadempresa (codempresa, fantasia) "
                                        "values (2, 'FILIAL NORTE')")));
    // The titles spread over the accounts, each with the species it was made with.
    step("títulos nas contas", sql(QStringLiteral(
        "update contasreceber set codconta = 1 + codrec % 20, moedaorig = moeda")));
    step("contas a pagar", [&] {
        bench::run(c, QStringLiteral(
            "insert into contaspagar (coddebito, codfornec, codfunc, codcli, valor, vlpago, vljuros, vldesconto, "
            "dtlancamento, dtvencimento, dtpagamento, quitado, codconta, codbanco, CodFilial, historico) "
            "select %1 + seq, if(seq % 10 < 8, 1 + seq % 200, null), if(seq % 10 = 8, 1 + seq % 20, null), "
            "if(seq % 10 = 9, 1 + seq % 50000, null), 50 + seq % 950, if(seq % 25 = 0, null, 50 + seq % 950), 0, 0, "
            "'2024-01-01' + interval (seq % 1096) day, '2024-01-01' + interval (seq % 1096) day, "
            "if(seq % 25 = 0, null, '2024-01-01' + interval (seq % 1096) day), if(seq % 25 = 0, 'N', 'S'), "
            "1 + seq % 20, 1 + seq % 5, 1 + seq % 2, concat('NF ', seq) from seq_1_to_200000")
                          .arg(bench::highestKey(c, QStringLiteral("contaspagar"), QStringLiteral("coddebito"))));
    });
    step("depósitos de cheques", [&] {
        const qint64 first = bench::highestKey(c, QStringLiteral("deposito"), QStringLiteral("CodDeposito"));
        bench::run(c, QStringLiteral(
            "insert into deposito (CodDeposito, NumBanco, Agencia, ContaCorrente, DtDeposito, DtReal) "
            "select %1 + seq, 1 + seq % 400, '0001', '12345', '2024-01-01' + interval (seq % 1096) day, "
            "'2024-01-01' + interval (seq % 1096) day from seq_1_to_20000").arg(first));
        bench::run(c, QStringLiteral(
            "insert into depositoitens (CodDeposito, CodRec, Valor) select %1 + 1 + seq div 3, seq, 100 "
            "from seq_0_to_59999").arg(first));
    });
    step("depósitos em dinheiro", sql(QStringLiteral(
        "insert into depositodinheiro (NumBanco, Agencia, ContaCorrente, DtDeposito, DtReal, Valor) "
        "select 1 + seq % 400, '0001', '12345', '2024-01-01' + interval (seq % 1096) day, "
        "'2024-01-01' + interval (seq % 1096) day, 500 from seq_1_to_5000")));
    step("cheques próprios", sql(QStringLiteral(
        "insert into cadchequeproprio (CodBanco, NumCheque, Valor, DtPagamento, Favorecido, Historico) "
        "select 1, seq, 300, '2024-01-01' + interval (seq % 1096) day, 'FAVORECIDO', 'CHEQUE PROPRIO' "
        "from seq_1_to_5000")));
    if (added)
        bench::run(c, QStringLiteral("analyze table contasreceber, contaspagar, deposito, depositoitens, "
                                     "depositodinheiro, cadchequeproprio, cadcontagerencial"));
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
    try {
        if (!bench::openShared(connection, "bench_accountreports", out))
            return 2;
        addAccountData(connection, out);

        const QDate lastDay = bench::lastOrderDay(connection);
        const platform::FixedClock clock(lastDay, QTime(17, 0));
        out << "carga da máquina: " << bench::machineLoad(3) << "\n";

        {
            TfrmExtratoContasGerenciais w;
            bench::setYear(w.d1, w.d2, lastDay);
            bench::measureSearch(connection, out, QStringLiteral("extrato de contas gerenciais, um ano"),
                                 [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryLista); });
            w.d1->setDate(QDate(lastDay.year(), lastDay.month(), 1));
            bench::measureSearch(connection, out, QStringLiteral("extrato de contas gerenciais: linhas de um mês"),
                                 [&] { w.readLines(); }, [&] { return bench::shownRows(w.qryLivro); });
        }
        {
            TfrmExtratoConta w;
            w.prepare({7, QStringLiteral("CONTA 07"), lastDay.addYears(-1).addDays(1).toString(QStringLiteral("dd/MM/yyyy")),
                       lastDay.toString(QStringLiteral("dd/MM/yyyy"))});
            bench::measureSearch(connection, out, QStringLiteral("extrato de uma conta, um ano"),
                                 [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryLivro); });
            w.CheckBox2->click();
            w.DBLookupComboBox1->setCurrentIndex(w.DBLookupComboBox1->findData(2));
            bench::measureSearch(connection, out, QStringLiteral("extrato de uma conta num banco, um ano"),
                                 [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryLivro); });
        }
        {
            TfrmAnaliseDespesas w;
            bench::setYear(w.edtPeriodo1, w.edtPeriodo2, lastDay);
            w.RadioGroup1->setItemIndex(2);
            bench::measureSearch(connection, out, QStringLiteral("análise de despesas, todas, um ano"),
                                 [&] { w.btnPesquisaClick(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmResultadoEmpresa w;
            bench::setYear(w.edtDt1, w.edtDt2, lastDay);
            bench::measureSearch(connection, out, QStringLiteral("resultado da empresa, um ano"),
                                 [&] { w.btnPesquisarClick(); },
                                 [&] { return bench::shownRows(w.qryReceitas) + bench::shownRows(w.qryDespesas); });
        }
        {
            TfrmRelacaoContasPagas w;
            bench::setYear(w.edtDt1, w.edtDt2, lastDay);
            bench::measureSearch(connection, out, QStringLiteral("contas pagas, um ano"),
                                 [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryAnalitica); });
        }
        {
            TfrmRelacaoContasAPagar w;
            bench::setYear(w.edtDt1, w.edtDt2, lastDay);
            bench::measureSearch(connection, out, QStringLiteral("contas a pagar, um ano"),
                                 [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        out << "carga da máquina: " << bench::machineLoad(3) << "\n";
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_accountreports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
