// Times the product reports on the database of a shop after years of use
// (filled by bench/datagen: 100,000 products, 50,000 customers, 1,000,000
// orders of 3 to 8 lines over three years): each report's search as its
// window runs it, and the same statements sent raw (recorded from one run,
// sent again straight over the MariaDB client library), the median of the
// rounds of each.
//
// The fill gives each product its last sale and place in the price table,
// each supplier its state, and one order in ten a price release.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_productreports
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
#include "reports/products/tfrmanaliseliberacaopreco.h"
#include "reports/products/tfrmanaliseperformance.h"
#include "reports/products/tfrmanaliseperformanceproduto.h"
#include "reports/products/tfrmprodutossemvenda.h"
#include "reports/products/tfrmrelacaoprecos.h"
#include "reports/products/tfrmrelfornecedor.h"
#include "reports/products/tfrmrelprodfornecedor.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

#include <functional>

namespace {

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
        if (!bench::openShared(connection, "bench_productreports", out))
            return 2;

        const QDate lastDay = bench::lastOrderDay(connection);
        const platform::FixedClock clock(lastDay, QTime(17, 0));

        const QString year = lastDay.addYears(-1).addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
        const QString today = lastDay.toString(QStringLiteral("dd/MM/yyyy"));

        {
            TfrmProdutosSemVenda w;
            bench::measureSearch(connection, out, QStringLiteral("produtos sem vendas há 30 dias"), [&] { w.btnPesquisar->click(); },
                    [&] { return bench::shownRows(w.qryProdSem); });
        }
        {
            TfrmRelacaoPrecos w;
            bench::measureSearch(connection, out, QStringLiteral("tabela de preços, produtos com estoque"),
                    [&] { w.btnListar->click(); }, [&] { return bench::shownRows(w.qryTabelaPrecos); });
            w.rgEstoque->button(1)->click();
            w.rgTipo->button(2)->click();
            bench::measureSearch(connection, out, QStringLiteral("tabela de preços, todos os itens"), [&] { w.btnListar->click(); },
                    [&] { return bench::shownRows(w.qryTabelaPrecos); });
        }
        {
            TfrmRelFornecedor w;
            bench::measureSearch(connection, out, QStringLiteral("fornecedores, todos"), [&] { w.rgFiltrosClick(); },
                    [&] { return bench::shownRows(w.qryFornecedor); });
        }
        {
            TfrmRelProdFornecedor w;
            w.edtFornecedor->setText(QStringLiteral("F"));
            bench::measureSearch(connection, out, QStringLiteral("fornecedores pelo início do nome"),
                    [&] { w.edtFornecedorChange(); }, [&] { return bench::shownRows(w.qryFornecedor); });
            w.rgForaDeLinha->button(0)->click();
            w.grdFornecedorDblClick();
            bench::measureSearch(connection, out, QStringLiteral("produtos de um fornecedor"), [&] { w.loadProducts(); },
                    [&] { return bench::shownRows(w.qryProdFornec); });
        }
        {
            TfrmAnalisePerformanceProduto w;
            bench::measureSearch(connection, out, QStringLiteral("desempenho: a primeira página de produtos"), [&] { w.Listar(); },
                    [&] { return bench::shownRows(w.qryProduto); });
            w.rgFiltros->button(3)->click();
            w.edtDescricao->setText(QStringLiteral("4242"));
            bench::measureSearch(connection, out, QStringLiteral("desempenho: produtos por parte do código de barras"),
                    [&] { w.Listar(); }, [&] { return bench::shownRows(w.qryProduto); });
            TfrmAnalisePerformance p;
            p.D1->setText(year);
            p.D2->setText(today);
            bench::measureSearch(connection, out, QStringLiteral("desempenho de um produto, um ano"), [&] { p.prepare({42}); },
                    [&] { return bench::shownRows(p.qryPerformance); });
        }
        {
            TfrmAnaliseLiberacaoPreco w;
            w.d1->setText(QDate(lastDay.year(), lastDay.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
            w.d2->setText(today);
            bench::measureSearch(connection, out, QStringLiteral("liberações de preço, um mês"), [&] { w.btnPesquisarClick(); },
                    [&] { return bench::shownRows(w.qryLiberacao); });
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_productreports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
