#pragma once

#include "tests/support/seed.h"
#include "tests/support/testsupport.h"

#include "app/logincontext.h"
#include "core/stock/stockwriter.h"

// The shop the counts and recalculations work on: four resale products (1 to
// 4, physical and fiscal stock 0 unless a test sets them), a product not for
// resale (5), two counters, a supplier and a customer; user 1 (JOAO).
namespace stockfixture {

inline void seed()
{
    tests::truncate({QStringLiteral("cadprod"), QStringLiteral("cadfunc"), QStringLiteral("cadfornec"),
                     QStringLiteral("cadcliente"), QStringLiteral("extratoitens"), QStringLiteral("cadinventario"),
                     QStringLiteral("itensinventario"), QStringLiteral("inventario"), QStringLiteral("inventarioitens"),
                     QStringLiteral("nfentradas"), QStringLiteral("nfentradasitens"), QStringLiteral("nfsaidas"),
                     QStringLiteral("nfsaidasitens"), QStringLiteral("pedido"), QStringLiteral("pedidoitens"),
                     QStringLiteral("estoque"), QStringLiteral("estoquedias"), QStringLiteral("cadempresa"),
                     QStringLiteral("producao"),
                     QStringLiteral("producaoitens"), QStringLiteral("extratomp"), QStringLiteral("movitens")});
    tests::seedCompany(1, QStringLiteral("LOJA"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, descricao, und, revenda, materiaprima, qtestoque, quota, pcusto, custocont,
                             Referencia, codfabricante, ean13)
        values (1, 'ANEL PRATA', 'UN', 'S', 'N', 0, 0, 4, 5, 'AN1', 'FAB-1', '7890000000011'),
               (2, 'BRINCO OURO', 'UN', 'S', 'N', 0, 0, 10, 12, 'BR2', 'FAB-2', '7890000000028'),
               (3, 'CORRENTE', 'UN', 'S', 'S', 0, 0, 2, 2.5, 'CO3', 'FAB-3', '7890000000035'),
               (4, 'DIVISORIA', 'UN', 'S', 'I', 0, 0, 1, 1, 'DI4', 'FAB-4', '7890000000042'),
               (5, 'CONSERTO', 'SV', 'N', 'N', 0, 0, 0, 0, 'SV5', 'FAB-5', null))"));
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome) values (7, 'MARIA CONTADORA'), (8, 'PEDRO')"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor, cgc) values "
                               "(12, 'DISTRIBUIDORA SUL LTDA', '11.222.333/0001-44')"));
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cpf) values (20, 'ANA CLIENTE', '111.222.333-44')"));
    CurrentLogin = QStringLiteral("JOAO");
    CurrentUserCode = QStringLiteral("1");
}

inline void clear()
{
    CurrentLogin.clear();
    CurrentUserCode.clear();
}

// The product's columns written as they are, with no movement behind them:
// a figure the recalculation must find out of step with the documents. A
// test that needs stock as the program moves it brings it there through
// tests/support/stockfigures.h.
inline void setStock(int codprod, double qtestoque, double quota = 0)
{
    tests::exec(QStringLiteral("update cadprod set qtestoque = ?, quota = ? where codprod = ?"),
                {qtestoque, quota, codprod});
}

inline double physical(int codprod)
{
    return tests::scalar(QStringLiteral("select qtestoque from cadprod where codprod = ?"), {codprod}).toDouble();
}

inline double fiscal(int codprod)
{
    return tests::scalar(QStringLiteral("select quota from cadprod where codprod = ?"), {codprod}).toDouble();
}

// What the movement rows of the product add to its stock.
inline double logged(int codprod)
{
    return tests::scalar(QStringLiteral("select ifnull(sum(") + stock::signedQuantitySql()
                             + QStringLiteral("), 0) from extratoitens where codprod = ?"),
                         {codprod})
        .toDouble();
}

// An incoming entry of supplier 12 dated `day`, with one line per product.
inline qint64 entry(const QString &tipo, const QDate &day, const QList<std::pair<int, double>> &lines,
                    bool stockUpdated = true)
{
    tests::exec(QStringLiteral("insert into nfentradas (codfornec, numnota, tipo, dtentrada, dtemissao, "
                               "dtatualizacao, QtItens) values (12, 900, ?, ?, ?, ?, ?)"),
                {tipo, day, day, stockUpdated ? QVariant(day) : QVariant(), lines.size()});
    const qint64 key = tests::scalar(QStringLiteral("select max(numtransent) from nfentradas")).toLongLong();
    for (const auto &[codprod, qt] : lines)
        tests::exec(QStringLiteral("insert into nfentradasitens (numtransent, numnota, codfornec, codprod, qtent, "
                                   "prcompra) values (?, 900, 12, ?, ?, 3)"),
                    {key, codprod, qt});
    return key;
}

// An outgoing invoice to customer 20 dated `day`.
inline qint64 invoice(const QDate &day, const QList<std::pair<int, double>> &lines, const QString &tipo = QStringLiteral("A"),
                      const QString &entSai = QStringLiteral("SAIDA"), const QVariant &cancelled = {},
                      const QVariant &finalidade = QStringLiteral("N"), const QVariant &serie = QStringLiteral("1"))
{
    static int number = 500;
    ++number;
    tests::exec(QStringLiteral("insert into nfsaidas (codcli, dtemissao, tipo, numnota, serie, dtcancel, EntSai, "
                               "Finalidade) values (20, ?, ?, ?, ?, ?, ?, ?)"),
                {day, tipo, number, serie, cancelled, entSai, finalidade});
    const qint64 key = tests::scalar(QStringLiteral("select max(numtranssaida) from nfsaidas")).toLongLong();
    for (const auto &[codprod, qt] : lines)
        tests::exec(QStringLiteral("insert into nfsaidasitens (numtranssaida, numnota, dtemissao, codprod, qtsaida, "
                                   "prvenda) values (?, ?, ?, ?, ?, 9)"),
                    {key, number, day, codprod, qt});
    return key;
}

// A production sheet dated `day`: made quantities positive, consumed negative.
// Saved moving both figures ('S'), the fiscal one only ('N'), or still open (null).
inline void productionSheet(const QDate &day, const QList<std::pair<int, double>> &lines,
                            const QVariant &estoqueFisico = QStringLiteral("S"))
{
    tests::exec(QStringLiteral("insert into producao (dtproducao, EstoqueFisico) values (?, ?)"), {day, estoqueFisico});
    for (const auto &[codprod, qt] : lines)
        tests::exec(QStringLiteral("insert into producaoitens (codproducao, codprod, qt) "
                                   "select max(codproducao), ?, ? from producao"),
                    {codprod, qt});
}

} // namespace stockfixture
