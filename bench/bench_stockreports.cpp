// Times the stock, restocking, profitability and break-even analyses on the
// database of a shop after years of use (filled by bench/datagen: 100,000
// products, 50,000 customers, 1,000,000 orders of 3 to 8 lines over three
// years, 5,000,000 stock movements): each analysis's search as its window
// runs it, and the same statements sent raw (recorded from one run, sent
// again straight over the MariaDB client library), the median of the rounds
// of each. A section's pie is timed as the person sees it: the window shown,
// its search and the painting of the slices.
//
// The fill also gives what these analyses read beyond a shop's orders:
// departments over the sections, a minimum stock for one product in ten,
// the stored profit of the order lines and orders, a management account plan
// with a year and more of paid payables, purchases and an inventory count in
// the movement log, and the day's stock snapshot of every product on the
// first day of the periods timed.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_stockreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench/datagen fills (bench_fill), filled here too when it is missing. TARVELO_BENCH_ONLY
// names a part of the analyses' names to time only those.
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
#include "reports/finance/tfrmpontoequilibrio.h"
#include "reports/profit/tfrmanalisedelucratividadeporpedido.h"
#include "reports/profit/tfrmanaliselucratividadeporitens.h"
#include "reports/profit/tfrmanaliselucrosecao.h"
#include "reports/stock/tfrmanaliseestoque.h"
#include "reports/stock/tfrmanalisegiro.h"
#include "reports/stock/tfrmrelatorioreabastecimento.h"
#include "reports/stock/tfrmrelestoque.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    platform::DialogService::install(std::make_unique<bench::BenchDialogs>(bench::BenchDialogs::AnswerAsAClerk));
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    try {
        if (!bench::openShared(connection, "bench_stockreports", out))
            return 2;

        const QDate lastDay = bench::lastOrderDay(connection);
        const platform::FixedClock clock(lastDay, QTime(17, 0));
        const QDate firstOfMonth(lastDay.year(), lastDay.month(), 1);
        const QDate yearStart = lastDay.addYears(-1).addDays(1);
        const auto typed = [](const QDate &day) { return day.toString(QStringLiteral("dd/MM/yyyy")); };

        {
            TfrmAnaliseGiro w;
            w.edtDescricao->setText(QStringLiteral("PRODUTO 4"));
            bench::measureSearch(connection, out, QStringLiteral("giro: produtos pelo início da descrição"),
                    [&] { w.edtDescricaoChange(); },
                    [&] { return bench::shownRows(w.qryProdutos); });
            w.d1->setText(typed(yearStart));
            w.edtDescricao->setText(QStringLiteral("PRODUTO 42 "));
            bench::measureSearch(connection, out, QStringLiteral("giro de um produto, um ano"),
                    [&] { w.grdProdutosDblClick(); }, [&] { return bench::shownRows(w.qryMovimento); });
        }
        {
            TfrmAnaliseEstoque w;
            bench::measureSearch(connection, out, QStringLiteral("nível de estoque: produtos, departamentos, total"),
                    [&] { w.openLists(); }, [&] { return bench::shownRows(w.qryProdutos); });
            // The pie's slices are drawn as the window paints: the section is
            // timed shown, until its list and its pie are on the screen.
            w.show();
            bench::settle();
            w.cbSecao->setCurrentIndex(0);
            bench::measureSearch(connection, out, QStringLiteral("nível de estoque: uma seção e sua pizza, pintada"),
                    [&] {
                        w.cbSecaoCloseUp();
                        bench::settle();
                    },
                    [&] { return bench::shownRows(w.qrySecao); });
        }
        {
            TfrmRelEstoque w;
            bench::measureSearch(connection, out, QStringLiteral("relação de estoque, todos"), [&] { w.rgFiltrosClick(); },
                    [&] { return bench::shownRows(w.qryEstoque); });
            w.rgFiltros->setItemIndex(2);
            bench::measureSearch(connection, out, QStringLiteral("relação de estoque, sem estoque"),
                    [&] { w.rgFiltrosClick(); }, [&] { return bench::shownRows(w.qryEstoque); });
        }
        {
            TfrmRelatorioReabastecimento w;
            bench::measureSearch(connection, out, QStringLiteral("reabastecimento: a lista"), [&] { w.btnAtualizarClick(); },
                    [&] { return bench::shownRows(w.qryProdutos); });
            bench::measureSearch(connection, out, QStringLiteral("reabastecimento: a impressão por seção"),
                    [&] { w.btnImprimirClick(); }, [&] { return bench::shownRows(w.qryImpressao); });
        }
        {
            TfrmAnaliseDeLucratividadePorPedido w;
            w.d1->setText(typed(firstOfMonth));
            w.d2->setText(typed(lastDay));
            bench::measureSearch(connection, out, QStringLiteral("lucratividade por pedido, um mês"), [&] { w.Pesquisar(); },
                    [&] { return bench::shownRows(w.qryPedido); });
        }
        {
            TfrmAnaliseLucroSecao w;
            w.edtDt1->setText(typed(firstOfMonth));
            w.edtDt2->setText(typed(lastDay));
            bench::measureSearch(connection, out, QStringLiteral("lucratividade por seção, um mês"),
                    [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qrySecao); });
            bench::measureSearch(connection, out, QStringLiteral("lucratividade dos produtos de uma seção, um mês"),
                    [&] { w.grdSecaoDblClick(); }, [&] { return bench::shownRows(w.qryMedProd); });
        }
        {
            TfrmAnaliseLucratividadePorItens w;
            bench::measureSearch(connection, out, QStringLiteral("lucratividade por itens, um dia"),
                    [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryProdutos); });
            w.edtDt1->setText(typed(firstOfMonth));
            bench::measureSearch(connection, out, QStringLiteral("lucratividade por itens, um mês"),
                    [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryProdutos); });
        }
        {
            TfrmPontoEquilibrio w;
            w.dt1->setText(typed(firstOfMonth));
            w.dt2->setText(typed(lastDay));
            bench::measureSearch(connection, out, QStringLiteral("ponto de equilíbrio, um mês"),
                    [&] { w.btnPesquisarClick(); }, [&] { return bench::shownRows(w.qryVendas); });
        }
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_stockreports: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
    return 0;
}
