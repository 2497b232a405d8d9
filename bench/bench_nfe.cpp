// Times the NF-e TXT import file of one invoice of 150 lines (its query, every
// record and the file written whole under a temporary name), the median of
// nine rounds; the issuer program needs it at once, and a peer that validates
// such an invoice on the web already takes minutes. Fails above 100 ms.
//
// Run it against a MariaDB server of the project's settings (scripts/dbserver
// start DIR PORT starts one); it makes a small database of its own, bench_nfe:
//
//   export TARVELO_BENCH_DB_PORT=PORT TARVELO_BENCH_DB_PASSWORD="$(cat DIR/root-password)"
//   QT_QPA_PLATFORM=offscreen build/bin/bench_nfe
#include "bench/benchsupport.h"
#include "bench/harness.h"
#include "core/fiscal/fixedrecord.h"
#include "db/schema.h"
#include "fiscal/nfe/nfetxtfile.h"
#include "platform/application.h"
#include "platform/connection.h"

#include <QTemporaryDir>
#include <QTextStream>

namespace {

// An odd count leaves one middle round, so a single slow round cannot become the printed median.
constexpr int kRounds = 9;
// Sets both the number of products and the number of invoice items in fill(), so every item finds
// its product. The invoice totals there are written out by hand and do not follow it.
constexpr int kLines = 150;

// Needs the schema and start rows that createDatabase lays down in main. The rows hang together by
// literal keys: customer 5000, transaction 1, note 1234, CFOP 5102 and product codes from 100001
// up, so a key changed in one statement must change in the others.
void fill(platform::Connection &c)
{
    // With replace, a company row already holding the same key gives way instead of failing the
    // insert.
    bench::run(c, QStringLiteral("replace into cadempresa (codempresa, razaosocial, fantasia, ie, cnpj, endereco, "
                                 "numero, bairro, codmuni_ibge_cont, cidade, uf, cep, codpais, telefone) values "
                                 "(1, 'JÓIAS NORVIK LTDA', 'NORVIK', '06.123.456-7', '11.222.333/0001-81', "
                                 "'RUA SÃO JOÃO', '100', 'CENTRO', 2304400, 'FORTALEZA', 'CE', '60.000-000', 1058, "
                                 "'(85)3222-1111')"));
    // There is no where clause, so the settings land on whatever rows the table already has; an
    // empty table would stay empty.
    bench::run(c, QStringLiteral("update cadparametos set versao_nfe = '1.10', CodUFEmpresa = 23, "
                                 "ModelDocFiscal = '55', TipoPISCofins = '02', OperacaoPISCofins = '01'"));
    // Clears any 5102 row among the start rows, so the insert below leaves exactly one, with the
    // description given here.
    bench::run(c, QStringLiteral("delete from cadcfop where cfop = 5102"));
    bench::run(c, QStringLiteral("insert into cadcfop (cfop, Descricao, tipo) values (5102, 'VENDA DE MERCADORIA "
                                 "ADQUIRIDA OU RECEBIDA DE TERCEIROS, EM OPERAÇÃO INTERNA', 'S')"));
    bench::run(c, QStringLiteral("insert into cadcliente (codcli, cliente, ie, cnpj, endereco, numero, bairro, "
                                 "codmunicipio, cidade, uf, cep, codpais, pais, tel1) values (5000, 'CONFECÇÕES "
                                 "ÁGUA LTDA', '06.987.654-3', '12.345.678/0001-95', 'AV. BEIRA MAR', '50', "
                                 "'MEIRELES', 2304400, 'FORTALEZA', 'CE', '60.165-121', 1058, 'BRASIL', "
                                 "'(85)3111-2222')"));
    // seq_1_to_150 is a virtual table of MariaDB's Sequence engine, giving codes 100001 to 100150
    // in one statement.
    bench::run(c, QStringLiteral("insert into cadprod (codprod, descricao, ean13, NomenclaturaMercosul, codgenero) "
                                 "select 100000 + seq, concat('PRODUTO DE AÇO Nº ', seq), '7891234567895', "
                                 "'7117.19.00', '71' from seq_1_to_%1").arg(kLines));
    // The totals of 1500 are 150 items at 10 each; a different kLines needs new totals here.
    bench::run(c, QStringLiteral("insert into nfsaidas (numtranssaida, numnota, serie, cfop, dtemissao, codcli, "
                                 "ChaveNFe, DvNFe, CodNumericoNFe, vlprod, vlnota, ModFrete, OBS) values (1, 1234, "
                                 "'1', '5102', current_date, 5000, '2326031122233300018155001000001234123456789', "
                                 "7, '123456789', 1500, 1500, 'EMITENTE', 'Pedido nº 55')"));
    // The CST rotates with seq mod 3: item 1 gets '10', item 2 '60', item 3 '00', so 150 items
    // hold 50 of each. The taxes follow from the base of 10: 18% gives 1.8, 0.65% gives 0.065 and
    // 3% gives 0.3.
    bench::run(c, QStringLiteral("insert into nfsaidasitens (numtranssaida, numnota, codprod, cfop, und, qtsaida, "
                                 "prvenda, vltotalnf, CST, bsicms, aliqicms, vlicms, VlBasePIS, AliqPIS, VlPIS, "
                                 "VlBaseCofins, AliqCofins, VlCofins) select 1, 1234, 100000 + seq, '5102', 'UN', "
                                 "1, 10, 10, elt(1 + seq mod 3, '00', '10', '60'), 10, 18, 1.8, 10, 0.65, 0.065, "
                                 "10, 3, 0.3 from seq_1_to_%1").arg(kLines));
    // The station must equal run.station in main.
    bench::run(c, QStringLiteral("insert into notas_nfe (numnota, numtranssaida, estacao) values (1234, 1, 'BENCH')"));
}

} // namespace

// Exits with 0 when the median is under the limit, 1 when it is not or an error was caught, and 2
// when the connection could not be configured.
int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    QTextStream out(stdout);
    platform::Connection connection;
    if (!bench::configure(connection, "bench_nfe"))
        return 2;
    platform::Connection::setDefaultConnection(&connection);
    // Deletes the folder and the written file when main returns, on the error path too.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("NOTAFISCAL.txt"));
    try {
        db::createDatabase(connection, QStringLiteral("bench_nfe"), db::Contents::StartRows, true);
        fill(connection);
        nfe::FileRun run;
        run.station = QStringLiteral("BENCH");
        run.runDate = QDate::currentDate();
        QList<qint64> rounds;
        int lines = 0;
        // Every round builds the records again and writes to the same path, so rounds after the
        // first find the file already there.
        for (int round = 0; round < kRounds; ++round)
            rounds << bench::timed([&] {
                const QStringList file = nfe::buildFile(run);
                lines = int(file.size());
                // A failed write borrows DatabaseError, with the path in place of the statement,
                // so the one catch below reports it and the run ends without a median.
                if (!fixedrecord::writeWhole(path, file))
                    throw platform::DatabaseError(QStringLiteral("arquivo não gravado"), path);
            });
        // The rounds are in microseconds: a median of 42000 prints as 42 ms.
        const double ms = bench::median(rounds) / 1000.0;
        out << "arquivo TXT da NF-e de " << kLines << " itens (" << lines << " linhas): mediana " << ms
            << " ms (limite 100 ms)\n";
        // Exactly 100 ms already counts as a failure.
        return ms < 100 ? 0 : 1;
    } catch (const platform::DatabaseError &e) {
        QTextStream(stderr) << "bench_nfe: " << e.message() << " " << e.statement() << "\n";
        return 1;
    }
}
