// Times the sales analyses on a database of a shop after years of use (filled
// by bench/datagen: 100,000 products, 50,000 customers, 1,000,000 orders of 3
// to 8 lines over three years, their titles): each analysis's search over the
// last month, over the last year and over the twelve months up to the 14th of
// the last month, as its window runs it, and the same statements sent raw
// (recorded from one run, sent again straight over the MariaDB client
// library), the median of the rounds of each. The analyses by product read
// the sales totals kept per day, month and year (resumovendas), which the
// fill sums once the orders are written; the sections are shared out among
// eight departments.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_salesreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. TARVELO_BENCH_ONLY
// names a part of the analyses' names to time only those.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/datagen.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/sales/saleskit.h"
#include "reports/sales/tfrmabcclientes.h"
#include "reports/sales/tfrmabcprodutos.h"
#include "reports/sales/tfrmanaliseprazo.h"
#include "reports/sales/tfrmanalisevendaporcidade.h"
#include "reports/sales/tfrmgrafevolutivo.h"
#include "reports/sales/tfrmprojecaovendas.h"
#include "reports/sales/tfrmrelacaovendas.h"
#include "reports/sales/tfrmrelatoriovendastipopagamento.h"
#include "reports/sales/tfrmvendaporfornecedor.h"
#include "reports/sales/tfrmvendaspordepartamento.h"
#include "reports/sales/tfrmvendassecao.h"
#include "reports/sales/tfrmvendasvendedor.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <functional>

namespace {

template <typename Window> void periods(platform::Connection &connection, QTextStream &out, const QString &name,
                                        Window &w, platform::DateEdit *first, platform::DateEdit *second,
                                        QPushButton *search, const QDate &lastDay)
{
    const QString only = qEnvironmentVariable("TARVELO_BENCH_ONLY");
    if (!only.isEmpty() && !name.contains(only))
        return;
    second->setDate(lastDay);
    first->setDate(QDate(lastDay.year(), lastDay.month(), 1));
    bench::measureSearch(connection, out, name + QStringLiteral(", um mês"), [&] { search->click(); });
    first->setDate(lastDay.addYears(-1).addDays(1));
    bench::measureSearch(connection, out, name + QStringLiteral(", um ano"), [&] { search->click(); });
    // Twelve months up to a day in the middle of the month: eleven whole
    // months and two parts of one, not a calendar year.
    const QDate midMonth(lastDay.year(), lastDay.month(), 14);
    second->setDate(midMonth);
    first->setDate(midMonth.addYears(-1).addDays(1));
    bench::measureSearch(connection, out, name + QStringLiteral(", doze meses até o dia 14"), [&] { search->click(); });
    Q_UNUSED(w);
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
        if (!bench::openShared(connection, "bench_salesreports", out))
            return 2;

        QSqlQuery last = bench::run(connection, QStringLiteral("select max(dtfatura) from pedido"));
        last.next();
        const QDate lastDay = last.value(0).toDate();
        const platform::FixedClock clock(lastDay, QTime(17, 0));

        {
            TfrmVendasVendedor w;
            periods(connection, out, QStringLiteral("vendas por vendedor (faturamento)"), w, w.D1, w.D2,
                    w.btnPesquisar, lastDay);
            w.RadioGroup1->setItemIndex(1);
            periods(connection, out, QStringLiteral("vendas por vendedor (pedido)"), w, w.D1, w.D2, w.btnPesquisar,
                    lastDay);
        }
        {
            TfrmGrafEvolutivo w;
            w.prepare({lastDay.toString(QStringLiteral("dd/MM/yyyy")), lastDay.toString(QStringLiteral("dd/MM/yyyy")),
                       2, QStringLiteral("VEND 2")});
            periods(connection, out, QStringLiteral("gráfico evolutivo de um vendedor"), w, w.D1, w.D2,
                    w.btnPesquisar, lastDay);
        }
        {
            TfrmABCProdutos w;
            periods(connection, out, QStringLiteral("ABC de produtos"), w, w.dt1, w.dt2, w.btnPesquisa, lastDay);
        }
        {
            TfrmABCClientes w;
            periods(connection, out, QStringLiteral("ABC de clientes"), w, w.dt1, w.dt2, w.btnPesquisar, lastDay);
        }
        {
            TfrmRelacaoVendas w;
            periods(connection, out, QStringLiteral("relação de vendas (três listas)"), w, w.dt1, w.dt2,
                    w.btnPesquisar, lastDay);
        }
        {
            TfrmRelatorioVendasTipoPagamento w;
            periods(connection, out, QStringLiteral("vendas por tipo de pagamento"), w, w.dt1, w.dt2,
                    w.btnPesquisar, lastDay);
        }
        {
            TfrmAnalisePrazo w;
            periods(connection, out, QStringLiteral("vendas por prazo"), w, w.dt1, w.dt2, w.btnPesquisar, lastDay);
        }
        {
            TfrmProjecaoVendas w;
            periods(connection, out, QStringLiteral("projeção de vendas"), w, w.d1, w.d2, w.btnPesquisar, lastDay);
        }
        {
            TfrmVendasPorDepartamento w;
            periods(connection, out, QStringLiteral("vendas por departamento"), w, w.dt1, w.dt2, w.btnPesquisar,
                    lastDay);
        }
        {
            TfrmVendasSecao w;
            periods(connection, out, QStringLiteral("vendas por seção"), w, w.dt1, w.dt2, w.btnPesquisar, lastDay);
        }
        {
            TfrmVendaPorFornecedor w;
            periods(connection, out, QStringLiteral("vendas por fornecedor"), w, w.dt1, w.dt2, w.btnPesquisar,
                    lastDay);
        }
        {
            TfrmAnaliseVendaPorCidade w;
            periods(connection, out, QStringLiteral("vendas por cidade"), w, w.dt1, w.dt2, w.btnPesquisar, lastDay);
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_salesreports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
