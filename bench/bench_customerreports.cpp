// Times the customer reports on the database of a shop after years of use
// (filled by bench/datagen: 50,000 customers, 1,000,000 orders of 3 to 8
// lines over three years): each report's search as its window runs it, and
// the same statements sent raw (recorded from one run, sent again straight
// over the MariaDB client library), the median of the rounds of each.
//
// The fill gives each customer a salesperson, an activity branch (of
// twenty), a district, a birth date and a last visit, and every employee is
// a salesperson.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_customerreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. TARVELO_BENCH_ONLY
// names a part of the reports' names to time only those.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "bench/rawreplay.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "platform/radiogroup.h"
#include "reports/customers/tfrmanalisedepositivacaoclientes.h"
#include "reports/customers/tfrmconsumoclienteproduto.h"
#include "reports/customers/tfrmpositivacao.h"
#include "reports/customers/tfrmrelacaoaniversariantes.h"
#include "reports/customers/tfrmrelacaoclienteporramo.h"
#include "reports/customers/tfrmrelatorioclientessemmovimentacao.h"
#include "reports/customers/tfrmrelclivendedor.h"
#include "reports/customers/tfrmrelhistoricoclientes.h"
#include "reports/customers/tfrmrelpedidos.h"
#include "reports/customers/tfrmrelprodutosconsumidos.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <functional>

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    try {
        if (!bench::openShared(connection, "bench_customerreports", out))
            return 2;

        const QDate lastDay = bench::lastOrderDay(connection);
        const platform::FixedClock clock(lastDay, QTime(17, 0));

        const QString year = lastDay.addYears(-1).addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
        const QString month = QDate(lastDay.year(), lastDay.month(), 1).toString(QStringLiteral("dd/MM/yyyy"));
        const QString today = lastDay.toString(QStringLiteral("dd/MM/yyyy"));

        {
            TfrmRelCliVendedor w;
            bench::measureSearch(connection, out, QStringLiteral("clientes de um vendedor"), [&] { w.btnPesquisar->click(); },
                    [&] { return bench::shownRows(w.qryCliente); });
            w.chkVendedor->click();
            bench::measureSearch(connection, out, QStringLiteral("clientes de todos os vendedores"),
                    [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryCliente); });
        }
        {
            TfrmRelacaoClientePorRamo w;
            bench::measureSearch(connection, out, QStringLiteral("clientes por ramo, todos"), [&] { w.Pesquisar(); },
                    [&] { return bench::shownRows(w.qryCliente); });
        }
        {
            TfrmRelatorioClientesSemMovimentacao w;
            w.MaskEdit1->setText(year);
            w.MaskEdit2->setText(today);
            bench::measureSearch(connection, out, QStringLiteral("clientes sem movimentação, um ano"),
                    [&] { w.btnPesquisa->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelacaoAniversariantes w;
            w.MaskEdit1->setText(QStringLiteral("01/03/2026"));
            w.MaskEdit2->setText(QStringLiteral("31/03/2026"));
            bench::measureSearch(connection, out, QStringLiteral("aniversariantes de um mês"), [&] { w.btnPesquisar->click(); },
                    [&] { return bench::shownRows(w.qryLista); });
            w.MaskEdit1->setText(QStringLiteral("01/07/2026"));
            w.MaskEdit2->setText(QStringLiteral("30/06/2027"));
            bench::measureSearch(connection, out, QStringLiteral("aniversariantes do ano, da virada"),
                    [&] { w.btnPesquisar->click(); }, [&] { return bench::shownRows(w.qryLista); });
        }
        {
            TfrmRelHistoricoClientes w;
            bench::measureSearch(connection, out, QStringLiteral("histórico: a primeira página de clientes"),
                    [&] { w.edtNomeChange(); }, [&] { return bench::shownRows(w.qryCliente); });
            TfrmRelPedidos orders;
            bench::measureSearch(connection, out, QStringLiteral("histórico: os pedidos de um cliente"),
                    [&] { orders.prepare({4242}); }, [&] { return bench::shownRows(orders.qryPedidos); });
        }
        {
            TfrmConsumoClienteProduto picker;
            bench::measureSearch(connection, out, QStringLiteral("consumo: a primeira página de clientes"),
                    [&] { picker.edtNomeChange(); }, [&] { return bench::shownRows(picker.qryCliente); });
            TfrmRelProdutosConsumidos w;
            bench::measureSearch(connection, out, QStringLiteral("consumo de um cliente, desde 1900"),
                    [&] { w.prepare({4242, QStringLiteral("CLIENTE")}); }, [&] { return bench::shownRows(w.qryConsumo); });
        }
        {
            TfrmAnaliseDePositivacaoClientes w;
            w.D1->setText(month);
            w.D2->setText(today);
            bench::measureSearch(connection, out, QStringLiteral("positivação, um mês"), [&] { w.btnPesquisarClick(); },
                    [&] { return bench::shownRows(w.qryLista); });
            w.D1->setText(year);
            bench::measureSearch(connection, out, QStringLiteral("positivação, um ano"), [&] { w.btnPesquisarClick(); },
                    [&] { return bench::shownRows(w.qryLista); });
            TfrmPositivacao one;
            bench::measureSearch(connection, out, QStringLiteral("positivação de um vendedor, um ano"),
                    [&] { one.prepare({year, today, 2, QStringLiteral("VEND 2")}); },
                    [&] { return bench::shownRows(one.qryLista); });
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_customerreports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
