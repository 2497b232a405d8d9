// Times the stock, restocking, profitability and break-even analyses on the
// database of a shop after years of use (filled by bench/datagen: 100,000
// products, 50,000 customers, 1,000,000 orders of 3 to 8 lines over three
// years, 5,000,000 stock movements): each analysis's search as its window
// runs it, and the same statements sent raw (recorded from one run, sent
// again straight over the MariaDB client library), the median of the rounds
// of each.
//
// What the filling leaves empty and these analyses read is set first, set-
// based: departments over the sections, a minimum stock for one product in
// ten, the stored profit of the order lines and orders, a management account
// plan with a year and more of paid payables, purchases and an inventory
// count in the movement log, and the day's stock snapshot of every product
// on the first day of the periods timed.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_stockreports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench_screens fills, filled here too when it is missing. TARVELO_BENCH_ONLY
// names a part of the analyses' names to time only those.
#include "app/logincontext.h"
#include "bench/benchdatabase.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "core/stock/stockwriter.h"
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

namespace {

// What the filling leaves empty, each step only where it is still missing
// or, where other benchmarks add to the same tables, once by its own name.
void fillWhatTheAnalysesRead(platform::Connection &connection, const QDate &firstOfMonth, const QDate &yearStart)
{
    bench::run(connection, QStringLiteral(
        "insert into caddepartamento (coddepto, departamento) "
        "select seq, concat('DEPARTAMENTO ', seq) from seq_1_to_8 "
        "where not exists (select 1 from caddepartamento)"));
    bench::run(connection, QStringLiteral("update cadsecao set coddepto = codsecao % 8 + 1 where coddepto is null"));
    // One product in ten below or at its minimum, raw material, unfinished or final.
    bench::run(connection, QStringLiteral(
        "update cadprod set estoqueminimo = floor(qtestoque) + codprod % 7, "
        "materiaprima = elt(codprod % 3 + 1, 'S', 'I', 'N') "
        "where codprod % 10 = 0 and ifnull(estoqueminimo, 0) = 0"));
    // The profit the order screens store: a third of the line's value, less its commission.
    bench::run(connection, QStringLiteral(
        "update pedidoitens set vllucro = round(vlliq / 3, 2), perlucro = 33.333, "
        "vllucroreal = round(vlliq / 3 - ifnull(vlcomissao, 0), 2), "
        "perlucroreal = if(vlliq = 0, 0, round((vlliq / 3 - ifnull(vlcomissao, 0)) * 100 / vlliq, 3)), "
        "ptabela = ifnull(ptabela, punit) where vllucro is null"));
    bench::run(connection, QStringLiteral(
        "update pedido set perlucro = 33.333, perlucroreal = 30, vltotal = ifnull(vltotal, vlliquido), "
        "vlpcustovenda = round(vlliquido * 2 / 3, 2), vlpcustovendareal = round(vlliquido * 0.7, 2) "
        "where perlucro is null"));
    bench::addManagementAccounts(connection);
    // Two hundred payments a day over the year and a half before the last
    // day, under keys the table gives after those other benchmarks took.
    bench::fillOnce(connection, QStringLiteral("bench_stockreports: pagamentos"), [&] {
        bench::run(connection, QStringLiteral(
            "insert into contaspagar (codconta, valor, vlpago, dtvencimento, dtpagamento, quitado, historico) "
            "select d.seq % 19 + 2, 10 + n.seq * 3.5, 10 + n.seq * 3.5, '%1' + interval d.seq day, "
            "'%1' + interval d.seq day, 'S', 'PAGAMENTO' "
            "from seq_0_to_547 d join seq_1_to_200 n")
                                       .arg(yearStart.addMonths(-6).toString(Qt::ISODate)));
    });
    // A purchase a month of one product in a hundred, and an inventory count.
    bench::run(connection, QStringLiteral(
        "insert into cadinventario (codinvent) select 1 where not exists (select 1 from cadinventario)"));
    // Through the stock writer, as a receipt and a count would: each product's
    // stock stays its opening figure plus its movement rows.
    // Another benchmark's receipts or counts are not these: each of the two
    // is taken once, by its own name.
    QList<qint64> products;
    const auto readProducts = [&] {
        if (!products.isEmpty())
            return;
        platform::Query list(nullptr, &connection);
        list.setSql(QStringLiteral("select codprod from cadprod where codprod % 100 = 42 and revenda = 'S' order by codprod"));
        list.Open();
        for (; !list.Eof(); list.Next())
            products.append(list.FieldByName(QStringLiteral("codprod")).AsInteger());
    };
    bench::fillOnce(connection, QStringLiteral("bench_stockreports: compras"), [&] {
        readProducts();
        for (int month = 0; month < 12; ++month) {
            platform::FixedClock clock(yearStart.addMonths(month), QTime(8, 0));
            platform::Transaction transaction(&connection);
            for (const qint64 codprod : products)
                stock::move({codprod, stock::Quantity(20), stock::Received, {}, {}, month, codprod % 200 + 1, {}}, {},
                            &connection);
            transaction.commit();
        }
    });
    bench::fillOnce(connection, QStringLiteral("bench_stockreports: contagem"), [&] {
        readProducts();
        platform::FixedClock clock(firstOfMonth, QTime(7, 0));
        platform::Transaction transaction(&connection);
        for (const qint64 codprod : products) {
            const bool in = codprod % 2 == 0;
            stock::move({codprod, stock::Quantity(in ? 1 : -1), in ? stock::InventoryIn : stock::InventoryOut, {}, {}, {}, {}, 1},
                        {}, &connection);
        }
        transaction.commit();
    });
    for (const QDate &day : {firstOfMonth, yearStart})
        bench::run(connection, QStringLiteral(
            "insert into estoque (codprod, dtestoque, qt) select codprod, '%1', qtestoque from cadprod "
            "where not exists (select 1 from estoque where dtestoque = '%1')")
                                       .arg(day.toString(Qt::ISODate)));
}

} // namespace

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
        fillWhatTheAnalysesRead(connection, firstOfMonth, yearStart);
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
            w.cbSecao->setCurrentIndex(0);
            bench::measureSearch(connection, out, QStringLiteral("nível de estoque: uma seção e sua pizza"),
                    [&] { w.cbSecaoCloseUp(); }, [&] { return bench::shownRows(w.qrySecao); });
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
