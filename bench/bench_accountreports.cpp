// Times the management-account statements, the expense analysis, the company
// result and the payables lists on the database of a shop after years of use
// (filled by bench/datagen: 1,000,000 orders over three years, 2,000,080
// titles spread over twenty management accounts, 509,600 payables, 21,500
// cheque deposits, 5,000 cash deposits and 5,000 own cheques). Each report's
// search runs as its window runs it over the last year of the history,
// beside the same statements sent raw (target: under 1 s).
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_accountreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. TARVELO_BENCH_ONLY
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
#include <QPushButton>
#include <QTextStream>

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
