// Times the invoice and cash-statement reports over a year of business:
// 60,000 outgoing invoices of two items (one in fifty cancelled, coupons and
// invoices by turns), 6,000 incoming invoices of four items, 120,000
// receivable installments and 40,000 payables, filled with set-based
// INSERT ... SELECT. Each report's search runs as its window runs it, over
// the whole year, five rounds; the median is printed with the rows found.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it fills the database bench_invoicereports on its
// first run and keeps it for the next (TARVELO_BENCH_FRESH=1 fills it again):
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_invoicereports
#include "app/logincontext.h"
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "db/schema.h"
#include "platform/application.h"
#include "platform/connection.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/dialogs.h"
#include "platform/numbers/clock.h"
#include "reports/finance/tfrmcaixasimples.h"
#include "reports/finance/tfrmmovcaixa.h"
#include "reports/finance/tfrmmovperiodo.h"
#include "reports/invoices/tfrmanaliseentradassaidas.h"
#include "reports/invoices/tfrmmovitensfiscal.h"
#include "reports/invoices/tfrmrelnfsaidas.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>

#include <functional>

namespace {

using bench::median;
using bench::run;

constexpr int kRounds = 5;
const QDate kYearStart(2026, 1, 1);
const QDate kYearEnd(2026, 12, 31);

void seed(platform::Connection &c)
{
    run(c, QStringLiteral(
               "insert into cadcliente (codcli, cliente) select seq, concat('CLIENTE ', seq) "
               "from seq_1_to_20000"));
    run(c, QStringLiteral("insert into cadfornec (codfornec, fornecedor, fantasia) select seq, "
                          "concat('FORNECEDOR ', seq), concat('F', seq) from seq_1_to_300"));
    run(c, QStringLiteral(
               "insert into cadfunc (codfunc, nome) select seq, concat('FUNCIONARIO ', seq) "
               "from seq_2_to_30"));
    run(c, QStringLiteral("insert into cadprod (codprod, descricao) select seq, concat('PRODUTO ', "
                          "lpad(seq, 5, '0')) "
                          "from seq_1_to_5000"));
    run(c, QStringLiteral(
               "insert into cadcfop (cfop, Descricao) values (5102, 'VENDA'), (5405, 'VENDA ST'), "
               "(6102, 'VENDA FORA'), (1102, 'COMPRA')"));
    run(c,
        QStringLiteral("insert into cadcontagerencial (codconta, descricao, despesa) select seq, "
                       "concat('CONTA ', seq), if(seq % 2 = 0, 'S', 'N') from seq_2_to_20"));
    run(c, QStringLiteral("delete from cadmoeda"));
    run(c, QStringLiteral(
               "insert into cadmoeda (codmoeda, moeda) values (1, 'DINHEIRO'), (2, 'CHEQUE'), "
               "(3, 'CARTAO')"));
    run(c, QStringLiteral("insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, "
                          "codcli, vlprod, vlnota, EntSai, "
                          "dtcancel, tipo, TipoSaida, COO) "
                          "select seq, seq, '1', elt(1 + seq % 3, '5102', '5405', '6102'), "
                          "'2026-01-01' + interval (seq % 365) day, "
                          "1 + seq % 20000, 50 + seq % 500, 55 + seq % 500, if(seq % 40 = 0, "
                          "'ENTRADA', 'SAIDA'), "
                          "if(seq % 50 = 0, '2026-12-31', null), if(seq % 30 = 0, 'S', 'A'), "
                          "if(seq % 2 = 0, 'NF', 'CF'), "
                          "if(seq % 2 = 0, null, seq) from seq_1_to_60000"));
    run(c,
        QStringLiteral("insert into nfsaidasitens (numtranssaida, numnota, codprod, und, qtsaida, "
                       "prvenda, vltotalnf, dtsaida, cfop) "
                       "select n.numtranssaida, n.numnota, 1 + (n.numtranssaida * 7 + k.seq) % "
                       "5000, 'UN', 1 + k.seq, 25, "
                       "25 * (1 + k.seq), n.dtemissao, n.cfop from nfsaidas n join seq_0_to_1 k"));
    run(c, QStringLiteral("insert into nfentradas (numtransent, numnota, serie, cfop, dtentrada, "
                          "codfornec, vlitens, vltotalnf, tipo) "
                          "select seq, seq, '1', '1102', '2026-01-01' + interval (seq % 365) day, "
                          "1 + seq % 300, 400, 420, "
                          "if(seq % 5 = 0, 'B', 'A') from seq_1_to_6000"));
    run(c, QStringLiteral("insert into nfentradasitens (numtransent, numnota, codprod, und, qtent, "
                          "prcompra, vltotalnf, dtentrada) "
                          "select e.numtransent, e.numnota, 1 + (e.numtransent * 11 + k.seq) % "
                          "5000, 'CX', 10, 10, 100, e.dtentrada "
                          "from nfentradas e join seq_0_to_3 k"));
    // In parts, so that no statement outlasts the connection's read timeout.
    for (int from = 0; from < 120000; from += 30000) {
        run(c, QStringLiteral("insert into contasreceber (codrec, numped, parcela, codcli, vlliq, "
                              "dtfaturamento, dtvencimento, "
                              "moeda, avulso, historico) select n, n div 2, 1 + n % 2, 1 + n % "
                              "20000, 10 + n % 990, "
                              "'2026-01-01' + interval (n % 365) day, '2026-01-01' + interval (n % "
                              "365 + 30) day, 1 + n % 3, "
                              "if(n % 20 = 0, 'S', 'N'), 'PARCELA' from (select seq + %1 n from "
                              "seq_1_to_30000) s")
                   .arg(from));
    }
    run(c, QStringLiteral(
               "insert into contaspagar (coddebito, codfornec, codfunc, valor, vlpago, "
               "dtlancamento, dtvencimento, "
               "dtpagamento, codconta, tipo, historico) "
               "select seq, if(seq % 10 = 0, null, 1 + seq % 300), if(seq % 10 = 0, 2 + seq % 29, "
               "null), 50 + seq % 950, "
               "if(seq % 25 = 0, null, 50 + seq % 950), '2026-01-01' + interval (seq % 365) day, "
               "'2026-01-01' + interval (seq % 365) day, if(seq % 25 = 0, null, '2026-01-01' + "
               "interval (seq % 365) day), "
               "2 + seq % 19, if(seq % 3 = 0, 'B', 'A'), concat('NF ', seq) from seq_1_to_40000"));
    run(c, QStringLiteral(
               "analyze table nfsaidas, nfsaidasitens, nfentradas, nfentradasitens, contasreceber, "
               "contaspagar"));
}

void year(platform::DateEdit *first, platform::DateEdit *last)
{
    first->setDate(kYearStart);
    last->setDate(kYearEnd);
}

} // namespace

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_invoicereports"))
        return 2;
    platform::Connection::setDefaultConnection(&connection);
    platform::DialogService::install(std::make_unique<platform::WidgetDialogService>());
    CurrentUserCode = QStringLiteral("1");
    CurrentLogin = QStringLiteral("ADMIN");
    platform::Clock::fix(QDateTime(kYearEnd, QTime(18, 0)));
    const QString database = QStringLiteral("bench_invoicereports");
    try {
        bench::openKeptOrSeeded(connection, database, seed, out);
        const auto rows = [](const platform::Query *q) {
            return QStringLiteral(" (%1 linhas)\n").arg(q->RecordCount());
        };

        TfrmAnaliseEntradasSaidas analysis;
        year(analysis.d1, analysis.d2);
        out << "análise de entradas e saídas, ano: "
            << bench::medianMilliseconds(kRounds, [&] { analysis.btnPesquisarClick(); }) << " ms"
            << rows(analysis.qrySaidas);
        TfrmRelNFSaidas list;
        year(list.d1, list.d2);
        out << "relação de notas de saídas, ano: "
            << bench::medianMilliseconds(kRounds, [&] { list.btnPesquisarClick(); }) << " ms"
            << rows(list.qryLista);
        TfrmMovItensFiscal items;
        year(items.D1, items.D2);
        out << "movimentação de itens, ano: "
            << bench::medianMilliseconds(kRounds, [&] { items.Edit1Change(); }) << " ms"
            << rows(items.qryMovimento);
        TfrmMovCaixa cash;
        year(cash.D1, cash.D2);
        out << "movimento do caixa, ano: "
            << bench::medianMilliseconds(kRounds, [&] { cash.btnPesquisarClick(); }) << " ms"
            << rows(cash.qryReceitas);
        TfrmCaixaSimples simple;
        year(simple.d1, simple.d2);
        out << "caixa simples, ano: "
            << bench::medianMilliseconds(kRounds, [&] { simple.btnPesquisaClick(); }) << " ms"
            << rows(simple.qryReceitas);
        TfrmMovPeriodo period;
        year(period.D1, period.D2);
        out << "movimentações do período, ano: "
            << bench::medianMilliseconds(kRounds, [&] { period.btnPesquisarClick(); }) << " ms"
            << rows(period.qryFaturamento);

    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_invoicereports: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
