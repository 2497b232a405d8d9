// Times the receivables and cheque reports over the shop's database that
// bench/datagen fills (1,000,000 orders over three years, 2,000,080 titles),
// to which it adds what those reports read and datagen leaves empty: each
// title's salesperson, original species and payment form, card fees and
// documents, the cheques' states with a custody batch and a deposit batch a
// day and the cheques returned by the bank, 200,000 payables of which the
// paid cheque ones name their settlement and the cheque that paid them, and
// supplier credits. Each report's search runs as its window runs it, over
// the last year of the history (the windows without a period over
// everything), beside the same statements sent raw; the medians of five
// rounds of each are printed with the rows the window read.
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_receivablereports
//
// The database (TARVELO_BENCH_DB_NAME, default bench_loja) is the one
// bench_screens fills, filled here too when it is missing; what these
// reports add is added on the first run that finds it missing.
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

#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

using bench::run;

// What the reports read beyond datagen's rows; each step set-based, taken
// once whichever benchmarks filled the database before, and with its own
// keys above those the other benchmarks' steps took.
void addReportData(platform::Connection &c)
{
    QTextStream out(stdout);
    bool added = false;
    const auto step = [&](const char *what, const std::function<void()> &fill) {
        added |= bench::fillOnce(c, QStringLiteral("bench_receivablereports: ") + QString::fromUtf8(what), [&] {
            QElapsedTimer t;
            t.start();
            fill();
            out << "  " << what << ": " << t.elapsed() / 1000.0 << " s\n";
            out.flush();
        });
    };
    step("bancos", [&] {
        run(c, QStringLiteral("insert ignore into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), "
                              "(237, 'BRADESCO'), (341, 'ITAU')"));
    });
    // Species 1 cash, 2 cheque, 3 and 4 cards, 5 duplicata (datagen's turns).
    step("títulos", [&] {
        run(c, QStringLiteral(
            "update contasreceber set CodVendedor = codfunc, moedaorig = moeda, "
            "FormaPag = if(moeda = 1, 'A', 'P'), comanda = numped % 1000, "
            "txadministrativa = if(moeda in (3, 4), 2 + codrec % 3 * 0.5, null), "
            "numerodocumento = if(moeda in (3, 4), concat('D', codrec), null), "
            "autorizacao = if(moeda in (3, 4), concat('A', codrec), null), "
            "numbanco = if(moeda = 2, elt(1 + codrec % 3, '001', '237', '341'), null), "
            "numcheque = if(moeda = 2, 100000 + codrec % 900000, null), "
            "StatusCH = if(moeda = 2, elt(1 + crc32(codrec) % 10, 'CA', 'CC', 'CDP', 'CD1', 'CD2', 'PF', 'RM', "
            "'CA', 'CA', 'CA'), null), "
            "DtDevolucao = if(moeda = 2 and crc32(codrec) % 10 in (3, 4), dtvencimento + interval 5 day, null), "
            "UsuarioDevolucao = if(moeda = 2 and crc32(codrec) % 10 in (3, 4), 'ADMIN', null)"));
    });
    // A custody and a deposit batch a day, numbered by the day from the
    // batches' first free key.
    step("lotes", [&] {
        const qint64 custody = bench::highestKey(c, QStringLiteral("custodia"), QStringLiteral("CodCustodia"));
        const qint64 deposit = bench::highestKey(c, QStringLiteral("deposito"), QStringLiteral("CodDeposito"));
        run(c, QStringLiteral(
            "insert into custodia (CodCustodia, DtCustodia, NumBanco, Agencia, ContaCorrente, Usuario) "
            "select %1 + seq, '2023-01-01' + interval seq day, elt(1 + seq % 3, 1, 237, 341), '1234', '5555-1', "
            "'ADMIN' from seq_1_to_1500").arg(custody));
        run(c, QStringLiteral(
            "insert into deposito (CodDeposito, DtDeposito, NumBanco, Agencia, ContaCorrente, Usuario) "
            "select %1 + seq, '2023-01-01' + interval seq day, elt(1 + seq % 3, 1, 237, 341), '1234', '5555-1', "
            "'ADMIN' from seq_1_to_1500").arg(deposit));
        run(c, QStringLiteral(
            "update contasreceber set "
            "CodCustodia = if(StatusCH = 'CC', %1 + datediff(dtfaturamento + interval 3 day, '2023-01-01'), null), "
            "CodDeposito = if(StatusCH = 'CDP', %2 + datediff(dtfaturamento + interval 5 day, '2023-01-01'), null) "
            "where moeda = 2").arg(custody).arg(deposit));
    });
    // The payables' keys, and the keys their settlements, cheques and the
    // suppliers' credits name, are counted from the payables' first free key.
    step("contas a pagar", [&] {
        const qint64 payables = bench::highestKey(c, QStringLiteral("contaspagar"), QStringLiteral("coddebito"));
        run(c, QStringLiteral(
            "insert into contaspagar (coddebito, codfornec, dtvencimento, dtpagamento, valor, vldesconto, vljuros, "
            "vlpago, moeda, coddebitobaixa, historico, quitado) "
            "select %1 + seq, 1 + seq % 200, '2024-01-01' + interval seq % 1095 day, "
            "if(seq % 4 = 0, null, '2024-01-01' + interval seq % 1095 day), 100 + seq % 900, 0, 0, "
            "if(seq % 4 = 0, null, 100 + seq % 900), if(seq % 2 = 0, '2', '1'), "
            "if(seq % 4 = 0, null, %1 + seq - seq % 2), concat('NF ', seq), if(seq % 4 = 0, 'N', 'S') "
            "from seq_1_to_200000").arg(payables));
        run(c, QStringLiteral(
            "insert into pagtitulo (codrec, valor, numcheque, numbanco, codusuario, usuario, dtlancamento, "
            "hrlancamento, coddebito) "
            "select r.codrec, r.vlliq, r.numcheque, r.numbanco, 1, 'ADMIN', r.dtfaturamento, '10:00:00', "
            "if((r.codrec div 10) % 200000 < 2, 0, "
            "%1 + (r.codrec div 10) % 200000 - (r.codrec div 10) % 200000 % 2) "
            "from contasreceber r where r.moeda = 2 and r.StatusCH = 'PF' and r.codrec <= 2000000").arg(payables));
        run(c, QStringLiteral(
            "insert into pagtitulocred (valor, codusuario, usuario, dtlancamento, hrlancamento, coddebito) "
            "select 10 + seq % 50, 1, 'ADMIN', '2024-01-01' + interval seq % 1095 day, '10:00:00', %1 + seq * 40 "
            "from seq_1_to_5000").arg(payables));
    });
    if (added)
        run(c, QStringLiteral("analyze table contasreceber, contaspagar, pagtitulo, custodia, deposito"));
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
        if (!bench::openShared(connection, "bench_receivablereports", out))
            return 2;
        addReportData(connection);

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
