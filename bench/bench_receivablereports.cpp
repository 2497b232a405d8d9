// Times the receivables and cheque reports over the shop's database that
// bench/datagen fills (1,000,000 orders over three years, 2,000,080 titles,
// each with its salesperson, original species and payment form, card fees
// and documents, the cheques' states with a custody batch and a deposit
// batch a day and the cheques returned by the bank; payables of which the
// paid cheque ones name their settlement and the cheque that paid them, and
// supplier credits). Each report's search runs as its window runs it, over
// the last year of the history (the windows without a period over
// everything), beside the same statements sent raw; the medians of five
// rounds of each are printed with the rows the window read.
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_receivablereports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing.
// TARVELO_BENCH_ONLY names a part of the reports' names to time only those.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/datagen.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/receivables/reportparts.h"
#include "reports/receivables/tfrmanalisecontasrecebervendedor.h"
#include "reports/receivables/tfrmdevolucaocheques.h"
#include "reports/receivables/tfrmespeciepagamento.h"
#include "reports/receivables/tfrmrelacaocartaocredito.h"
#include "reports/receivables/tfrmrelacaoinadimplencia.h"
#include "reports/receivables/tfrmrelacaorecebimentocaixa.h"
#include "reports/receivables/tfrmrelchequespagfornece.h"
#include "reports/receivables/tfrmrelcredfornec.h"
#include "reports/receivables/tfrmrelcustodia.h"
#include "reports/receivables/tfrmreldepositoch.h"
#include "reports/receivables/tfrmtitulosliquidadosperiodo.h"

#include <QPushButton>
#include <QRadioButton>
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
        if (!bench::openShared(connection, "bench_receivablereports", out))
            return 2;

        // The reports run on the last day of the history.
        const platform::FixedClock clock(bench::lastOrderDay(connection), QTime(17, 0));
        const QDate today = platform::Clock::today();

        {
            TfrmRelCustodia w;
            bench::setYear(w.dt1, w.dt2, today);
            bench::measureSearch(connection, out, QStringLiteral("custódias, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelDepositoCH w;
            bench::setYear(w.dt1, w.dt2, today);
            bench::measureSearch(connection, out, QStringLiteral("depósitos de cheques, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmDevolucaoCheques w;
            bench::setYear(w.d1, w.d2, today);
            bench::measureSearch(connection, out, QStringLiteral("cheques devolvidos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelChequesPagFornece w;
            bench::measureSearch(connection, out, QStringLiteral("títulos pagos com cheques, todos"),
                                 [&] { w.edtFornecedorChange(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelCredFornec w;
            bench::measureSearch(connection, out, QStringLiteral("créditos de fornecedores, todos"),
                                 [&] { w.qryLista->Refresh(); w.qryTotal->Refresh(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelacaoInadimplencia w;
            bench::measureSearch(connection, out, QStringLiteral("inadimplência, todos os clientes"),
                                 [&] { w.edtClienteChange(); }, [&] { return bench::shownRows(w.qryInadimplencia); });
        }
        {
            TfrmAnaliseContasReceberVendedor w;
            bench::setYear(w.D1, w.D2, today);
            w.RadioGroup1->setItemIndex(2);
            bench::measureSearch(connection, out, QStringLiteral("contas a receber por vendedor, vencimento, todos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
            w.RadioGroup2->setItemIndex(1);
            bench::measureSearch(connection, out, QStringLiteral("contas a receber por vendedor, faturamento, todos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmEspeciePagamento w;
            bench::setYear(w.d1, w.d2, today);
            bench::measureSearch(connection, out, QStringLiteral("espécie de pagamento, todos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelacaoCartaoCredito w;
            bench::setYear(w.edtPeriodo1, w.edtPeriodo2, today);
            bench::measureSearch(connection, out, QStringLiteral("cartões de crédito, faturamento, todos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryAnalitico); });
            w.RadioGroup1->setItemIndex(1);
            bench::measureSearch(connection, out, QStringLiteral("cartões de crédito, vencimento, todos, um ano"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryAnalitico); });
        }
        {
            TfrmTitulosLiquidadosPeriodo w;
            bench::setYear(w.edtDt1, w.edtDt2, today);
            bench::measureSearch(connection, out, QStringLiteral("títulos liquidados, um ano"),
                                 [&] { w.btnPesquisa->click(); }, [&] { return bench::shownRows(w.qryAnalitico); });
        }
        {
            TfrmRelacaoRecebimentoCaixa w;
            w.dt->setDate(today.addDays(-1));
            bench::measureSearch(connection, out, QStringLiteral("recebimentos do caixa, um dia"),
                                 [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryAnalitico); });
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_receivablereports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
