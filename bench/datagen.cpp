#include "bench/datagen.h"

#include "bench/benchsupport.h"
#include "platform/connection.h"

#include <QElapsedTimer>
#include <QSqlQuery>

namespace bench {

namespace {

constexpr int kPart = 100000;

// A number in [0, 1) from the seed, a salt naming what it decides and the
// row's number: the same three always give the same number.
QString uniform(const DataSizes &sizes, const char *salt, const QString &row)
{
    return QStringLiteral("(crc32(concat('%1', '%2', %3)) / 4294967296)")
        .arg(sizes.seed)
        .arg(QLatin1String(salt), row);
}

// An integer in [low, high] from uniform numbers raised to `skew` (1: even;
// above 1: low values far more often, as a few customers and products make
// most of the sales).
QString pick(const DataSizes &sizes, const char *salt, const QString &row, qint64 low, qint64 high,
             int skew = 1)
{
    return QStringLiteral("(%1 + floor(%2 * pow(%3, %4)))")
        .arg(low)
        .arg(high - low + 1)
        .arg(uniform(sizes, salt, row))
        .arg(skew);
}

qint64 count(platform::Connection &c, const QString &table)
{
    QSqlQuery q(c.database_());
    q.exec(QStringLiteral("select count(*) from %1").arg(table));
    return q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

double generate(platform::Connection &c, const DataSizes &sizes, const Progress &progress)
{
    QElapsedTimer timer;
    timer.start();
    const auto told = [&](const QString &table) {
        if (progress)
            progress(table, count(c, table), timer.elapsed() / 1000.0);
    };
    const QString firstDay = sizes.lastDay.addYears(-3).addDays(1).toString(Qt::ISODate);
    const int days = int(sizes.lastDay.addYears(-3).daysTo(sizes.lastDay));
    const auto n = QStringLiteral("n");

    run(c, QStringLiteral("set session unique_checks = 0, foreign_key_checks = 0"));
    run(c, QStringLiteral("update cadparametos set GeraEstoque = 'S', moedadinheiro = 1"));
    // The salespeople the orders name (the administrator is number 1).
    run(c, QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, recebecomissao, ativo) "
                          "select seq, concat('VENDEDOR ', seq), concat('VEND ', seq), 'S', 'S' "
                          "from seq_2_to_20"));

    // Sections with two-letter abbreviations AA, AB, ... for the references.
    run(c, QStringLiteral(
        "insert into cadsecao (codsecao, secao, abreviacao, camada, vendaemouro, cormiudeza) "
        "select seq, concat('SECAO ', seq), concat(char(65 + (seq - 1) div 26), char(65 + (seq - 1) %% 26)), "
        "1 + seq %% 3, if(seq %% 4 = 0, 'S', 'N'), if(seq %% 2 = 0, 'M', 'C') from seq_1_to_%1")
               .replace(QStringLiteral("%%"), QStringLiteral("%"))
               .arg(sizes.sections));
    told(QStringLiteral("cadsecao"));

    run(c, QStringLiteral("insert into cadfornec (codfornec, fornecedor) "
                          "select seq, concat('FORNECEDOR ', seq) from seq_1_to_200"));

    // Products: a section each, its reference the section's abbreviation and
    // the product's number in the section (AB0042), costs spread as a
    // shop's are (many cheap, few dear), a barcode, stock, a twentieth not
    // for resale.
    for (int from = 0; from < sizes.products; from += kPart) {
        const QString row = QStringLiteral("(seq + %1)").arg(from);
        const QString cost = QStringLiteral("round(2 + 800 * pow(%1, 3), 2)")
                                 .arg(uniform(sizes, "custo", n));
        run(c, QStringLiteral(
            "insert into cadprod (codprod, Referencia, descricao, codsecao, codfornec, pcusto, pcompra, "
            "PRBRUTO, punit, custocont, quota, qtestoque, peso, ean13, revenda, vendaemouro, und, "
            "dtcadastro) "
            "select n, concat(s.abreviacao, lpad(1 + (n - 1) div %14, 4, '0')), concat('PRODUTO ', n, ' ', s.secao), "
            "s.codsecao, %1, %2, %2, round(%2 * 1.6, 2), round(%2 * (1.8 + %3), 2), %2, "
            "%4, %5, round(0.5 + 20 * %6, 2), concat('789', lpad(n, 10, '0')), "
            "if(%7 < 0.05, 'N', 'S'), 'S', 'UN', '%8' + interval floor(%9 * %10) day "
            "from (select %11 n, %12 sec from seq_1_to_%13) p "
            "join cadsecao s on s.codsecao = p.sec")
                   .arg(pick(sizes, "fornecedor", n, 1, 200), cost, uniform(sizes, "margem", n),
                        pick(sizes, "cota", n, 0, 20), pick(sizes, "estoque", n, 0, 60),
                        uniform(sizes, "peso", n), uniform(sizes, "revenda", n), firstDay,
                        uniform(sizes, "cadastro", n))
                   .arg(days)
                   .arg(row, QStringLiteral("(1 + (%1 - 1) %% %2)")
                                 .replace(QStringLiteral("%%"), QStringLiteral("%"))
                                 .arg(row)
                                 .arg(sizes.sections))
                   .arg(std::min(kPart, sizes.products - from))
                   .arg(sizes.sections));
        told(QStringLiteral("cadprod"));
    }

    for (int from = 0; from < sizes.customers; from += kPart) {
        const QString row = QStringLiteral("(seq + %1)").arg(from);
        run(c, QStringLiteral(
            "insert into cadcliente (codcli, cliente, fantasia, cpf, cidade, uf, tel1, dtcadastro) "
            "select n, concat(elt(1 + floor(%1 * 10), 'MARIA', 'JOSE', 'ANA', 'JOAO', 'ANTONIO', "
            "'FRANCISCA', 'CARLOS', 'PAULO', 'ADRIANA', 'LUCAS'), ' ', elt(1 + floor(%2 * 8), 'SILVA', "
            "'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES', 'PEREIRA'), ' ', n), "
            "concat('LOJA ', n), lpad(n * 7919 %% 100000000000, 11, '0'), "
            "elt(1 + floor(%3 * 5), 'SAO PAULO', 'BELO HORIZONTE', 'RIO DE JANEIRO', 'CURITIBA', "
            "'SALVADOR'), elt(1 + floor(%3 * 5), 'SP', 'MG', 'RJ', 'PR', 'BA'), "
            "concat('11', lpad(n, 8, '0')), '%4' + interval floor(%5 * %6) day "
            "from (select %7 n from seq_1_to_%8) c")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(uniform(sizes, "nome", n), uniform(sizes, "sobrenome", n),
                        uniform(sizes, "cidade", n), firstDay, uniform(sizes, "cliente", n))
                   .arg(days)
                   .arg(row)
                   .arg(std::min(kPart, sizes.customers - from)));
    }
    told(QStringLiteral("cadcliente"));

    // Orders in parts: the lines first (3 to 8 per order, the products the
    // popular ones more often), then the order with the sums of its lines,
    // its titles (1 to 3 installments, 30 days apart, settled once due but
    // for one in thirty) and a holder-log row per title.
    const int linesPerPart = kPart / 5;
    for (int from = 0; from < sizes.orders; from += linesPerPart) {
        const int size = std::min(linesPerPart, sizes.orders - from);
        const QString order = QStringLiteral("(o.seq + %1)").arg(from);
        const QString day = QStringLiteral("('%1' + interval floor(%2 * %3) day)")
                                .arg(firstDay, uniform(sizes, "dia", order))
                                .arg(days);
        const QString customer = pick(sizes, "cliente", order, 1, sizes.customers, 2);
        const QString line = QStringLiteral("(%1 * 8 + l.seq)").arg(order);
        run(c, QStringLiteral(
            "insert into pedidoitens (numped, codcli, codprod, qt, punit, ptabela, vldesc, vlliq, pcusto, "
            "vlcusto, dtpedido, status, numitem, codfunc, vendaemouro) "
            "select numped, codcli, p.codprod, qt, p.punit, p.punit, 0, round(qt * p.punit, 2), p.pcusto, "
            "round(qt * p.pcusto, 2), dia, 'F', item, codfunc, 'N' "
            "from (select %1 numped, %2 codcli, %3 dia, l.seq item, %4 codprod, %5 qt, %6 codfunc, "
            "3 + floor(%7 * 6) linhas "
            "from seq_1_to_%8 o join seq_1_to_8 l) i "
            "join cadprod p on p.codprod = i.codprod "
            "where item <= linhas")
                   .arg(order, customer, day, pick(sizes, "produto", line, 1, sizes.products, 3),
                        pick(sizes, "qt", line, 1, 4, 2), pick(sizes, "vendedor", order, 1, 20),
                        uniform(sizes, "linhas", order))
                   .arg(size));
        const QString range = QStringLiteral("between %1 and %2").arg(from + 1).arg(from + size);
        run(c, QStringLiteral(
            "insert into pedido (numped, tipopedido, status, faturado, Estatistica, codcli, cliente, codfunc, "
            "dtpedido, HrPedido, dtfatura, vltotal, vlliquido, vldesconto, vlcusto, vlprodutos) "
            "select i.numped, 'V', 'F', 'S', 'S', i.codcli, c.cliente, min(i.codfunc), min(i.dtpedido), "
            "sec_to_time(28800 + i.numped * 37 %% 36000), min(i.dtpedido), sum(i.vlliq), sum(i.vlliq), 0, "
            "sum(i.vlcusto), sum(i.vlliq) "
            "from pedidoitens i join cadcliente c on c.codcli = i.codcli "
            "where i.numped %1 group by i.numped")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(range));
        const QString parcels = QStringLiteral("(1 + floor(%1 * 3))").arg(uniform(sizes, "parcelas", QStringLiteral("o.numped")));
        const QString due = QStringLiteral("(o.dtfatura + interval 30 * t.seq day)");
        run(c, QStringLiteral(
            "insert into contasreceber (numped, parcela, codcli, codfunc, vlliq, dtfaturamento, dtvencimento, "
            "dtquitacao, moeda, codconta, codbanco, codcaixa, cxencerrado, acertado) "
            "select o.numped, t.seq, o.codcli, o.codfunc, round(o.vlliquido / %1, 2), o.dtfatura, %2, "
            "if(%2 <= '%3' and o.numped %% 30 <> 0, %2, null), 1 + o.numped %% 5, 1, 1 + o.numped %% 5, 1, "
            "o.dtfatura, 'S' from pedido o join seq_1_to_3 t on t.seq <= %1 where o.numped %4")
                   .replace(QStringLiteral("%%"), QStringLiteral("%"))
                   .arg(parcels, due, sizes.lastDay.toString(Qt::ISODate), range));
        run(c, QStringLiteral(
            "insert into portador (DtPorte, HrPorte, CodFunc, Historico, CodUsuario, Usuario, CodRec) "
            "select r.dtfaturamento, '10:00:00', 1, 'TITULO GERADO NO FATURAMENTO', 1, 'ADMIN', r.codrec "
            "from contasreceber r where r.numped %1").arg(range));
        told(QStringLiteral("pedido"));
    }
    told(QStringLiteral("pedidoitens"));
    told(QStringLiteral("contasreceber"));
    told(QStringLiteral("portador"));

    // The stock movements of the order lines, oldest first, up to the count asked.
    qint64 written = 0;
    for (qint64 from = 0; written < sizes.stockMovements; from += kPart * 5) {
        const qint64 wanted = std::min<qint64>(kPart * 5, sizes.stockMovements - written);
        QSqlQuery q = run(c, QStringLiteral(
            "insert into extratoitens (codprod, qt, tipo, numped, codcli, codusur, usuario, dtmov, hora) "
            "select codprod, -qt, 'EN', numped, codcli, 1, 'ADMIN', dtpedido, '10:00:00' "
            "from pedidoitens where coditem > %1 order by coditem limit %2")
                                  .arg(from)
                                  .arg(wanted));
        const qint64 added = q.numRowsAffected();
        if (added <= 0)
            break;
        written += added;
        told(QStringLiteral("extratoitens"));
    }
    run(c, QStringLiteral("analyze table cadprod, cadcliente, pedido, pedidoitens, contasreceber, "
                          "portador, extratoitens"));
    return timer.elapsed() / 1000.0;
}

} // namespace bench
