#pragma once

// The sales of March 2026 the sales analysis tests share (today is 16/03/2026).
//
// Customers 10 JOAO (SAO PAULO), 11 MARIA (CAMPINAS), 12 PEDRO (no city),
// 99 CONSUMIDOR (SAO PAULO, the parameters' consumer). Salespeople 2 ANA and
// 4 CARLA, both nicknamed ANINHA, 3 BRUNO, 5 X (a one-letter name).
// Departments 1 JOIAS, 2 RELOGIOS; sections 1 ANEIS and 2 COLARES (JOIAS),
// 3 PULSO (RELOGIOS), 4 SOLTA (no department); suppliers 1 FORN A, 2 FORN B.
// Products 100 ANEL OURO (ANEIS, FORN A), 101 COLAR PRATA (COLARES, FORN B),
// 102 RELOGIO (PULSO, FORN A), 103 AVULSO (SOLTA, FORN B), 104 SEM FORNECEDOR
// (ANEIS, no supplier).
//
// Orders (net total = the sum of their lines):
//   1001 JOAO  ANA   taken 02/03 billed 02/03: 100 2x 200,00; 101 1x 50,00      = 250,00
//   1002 MARIA BRUNO taken 25/02 billed 05/03: 102 1x 300,00; 100 1x 100,00     = 400,00
//   1003 PEDRO CARLA taken 10/03 billed 10/03: 103 3x 30,00; 104 1x 20,00       =  50,00
//   1004 JOAO  ANA   taken 12/03 not billed:   100 1x 100,00                    = 100,00
//   1005 CONSUMIDOR, no salesperson, 14/03 billed 14/03: 101 2x 80,00           =  80,00
//   1006 MARIA BRUNO taken 15/03 billed 15/03, out of statistics: 102 1x 500,00 = 500,00
//   1007 JOAO  ANA   taken 01/02 billed 01/02: 100 1x 999,00                    = 999,00
//
// Titles (species 1 DINHEIRO, 2 CHEQUE, 3 DUPLICATA; account 1 VENDAS):
//   1001: 125,00 DINHEIRO billed 02/03 due 02/03; 125,00 DINHEIRO due 01/04
//   1002: 400,00 DUPLICATA billed 05/03 due 04/04
//   1003:  50,00 created DUPLICATA, now CHEQUE, billed 10/03, no due date
//   1005:  80,00 DINHEIRO billed 14/03 due 14/03
//   1006: 500,00 DUPLICATA billed 15/03 due 14/04
//   typed by hand for JOAO: 70,00 DINHEIRO billed 11/03 due 11/03, account 99 (none)

#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QDialog>
#include <QFile>

namespace salesfixture {

inline QDate march(int day)
{
    return QDate(2026, 3, day);
}

inline void clear()
{
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("contasreceber"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadfunc"), QStringLiteral("cadprod"),
                     QStringLiteral("cadsecao"), QStringLiteral("caddepartamento"), QStringLiteral("cadfornec"),
                     QStringLiteral("cadmoeda"), QStringLiteral("cadcontagerencial")});
}

inline void order(qint64 numped, int codcli, const QVariant &codfunc, const QDate &taken, const QDate &billed,
                  const QList<std::tuple<int, double, double>> &lines, const char *estatistica = "S")
{
    // A customer, salesperson or product not registered was deleted after
    // the order was written.
    double total = 0;
    for (const auto &line : lines) {
        const int codprod = std::get<0>(line);
        const double qt = std::get<1>(line);
        const double vlliq = std::get<2>(line);
        tests::writtenBeforeGone({{tests::Register::Customer, codcli}, {tests::Register::Product, codprod}}, [&] {
            tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, vlliq, dtpedido) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {numped, codcli, codprod, qt, vlliq, taken});
        });
        total += vlliq;
    }
    tests::writtenBeforeGone({{tests::Register::Customer, codcli}, {tests::Register::Employee, codfunc}}, [&] {
        tests::exec(QStringLiteral("insert into pedido (numped, tipopedido, status, codcli, codfunc, dtpedido, "
                                   "dtfatura, vlliquido, Estatistica) values (?, 'V', 'F', ?, ?, ?, ?, ?, ?)"),
                    {numped, codcli, codfunc, taken, billed.isValid() ? QVariant(billed) : QVariant(), total,
                     QString::fromLatin1(estatistica)});
    });
}

// An account its register does not have is one deleted after the title was
// written.
inline void title(const QVariant &numped, int codcli, double vlliq, int moeda, int moedaorig, const QDate &billed,
                  const QDate &due, int codconta = 1)
{
    tests::writtenBeforeGone({{tests::Register::Account, codconta}, {tests::Register::Species, moeda},
                              {tests::Register::Species, moedaorig}},
                             [&] {
        tests::exec(QStringLiteral("insert into contasreceber (numped, parcela, codcli, vlliq, moeda, moedaorig, "
                                   "dtfaturamento, dtvencimento, codconta) values (?, '1', ?, ?, ?, ?, ?, ?, ?)"),
                    {numped, codcli, vlliq, moeda, QString::number(moedaorig), billed,
                     due.isValid() ? QVariant(due) : QVariant(), codconta});
    });
}

inline void registers()
{
    clear();
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, cidade) values (10, 'JOAO', 'SAO PAULO'), "
                               "(11, 'MARIA', 'CAMPINAS'), (12, 'PEDRO', null), (99, 'CONSUMIDOR', 'SAO PAULO')"));
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, recebecomissao) values "
                               "(2, 'ANA', 'ANINHA', 'S'), (3, 'BRUNO', null, 'S'), (4, 'CARLA', 'ANINHA', 'S'), "
                               "(5, 'X', null, 'S')"));
    tests::exec(QStringLiteral("insert into caddepartamento (coddepto, departamento) values (1, 'JOIAS'), "
                               "(2, 'RELOGIOS')"));
    tests::exec(QStringLiteral("insert into cadsecao (codsecao, secao, coddepto) values (1, 'ANEIS', 1), "
                               "(2, 'COLARES', 1), (3, 'PULSO', 2), (4, 'SOLTA', null)"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (1, 'FORN A'), (2, 'FORN B')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao, codsecao, codfornec) values "
                               "(100, 'ANEL OURO', 1, 1), (101, 'COLAR PRATA', 2, 2), (102, 'RELOGIO', 3, 1), "
                               "(103, 'AVULSO', 4, 2), (104, 'SEM FORNECEDOR', 1, null)"));
    tests::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                               "(2, 'CHEQUE', 'CH'), (3, 'DUPLICATA', 'DS')"));
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values (1, 'VENDAS')"));
    tests::exec(QStringLiteral("update cadparametos set CodCliConsumidor = 99"));
}

inline void sales()
{
    registers();
    order(1001, 10, 2, march(2), march(2), {{100, 2, 200}, {101, 1, 50}});
    order(1002, 11, 3, QDate(2026, 2, 25), march(5), {{102, 1, 300}, {100, 1, 100}});
    order(1003, 12, 4, march(10), march(10), {{103, 3, 30}, {104, 1, 20}});
    order(1004, 10, 2, march(12), QDate(), {{100, 1, 100}});
    order(1005, 99, QVariant(), march(14), march(14), {{101, 2, 80}});
    order(1006, 11, 3, march(15), march(15), {{102, 1, 500}}, "N");
    order(1007, 10, 2, QDate(2026, 2, 1), QDate(2026, 2, 1), {{100, 1, 999}});
    title(1001, 10, 125, 1, 1, march(2), march(2));
    title(1001, 10, 125, 1, 1, march(2), QDate(2026, 4, 1));
    title(1002, 11, 400, 3, 3, march(5), QDate(2026, 4, 4));
    title(1003, 12, 50, 2, 3, march(10), QDate());
    title(1005, 99, 80, 1, 1, march(14), march(14));
    title(1006, 11, 500, 3, 3, march(15), QDate(2026, 4, 14));
    title(QVariant(), 10, 70, 1, 1, march(11), march(11), 99);
}

// What the character-mode preview of the window would put on paper.
template <typename Click> QString paperOf(Click click)
{
    QString paper;
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return int(QDialog::Rejected);
    });
    click();
    if (qEnvironmentVariableIsSet("TARVELO_DUMP_PAPER")) {
        QFile f(qEnvironmentVariable("TARVELO_DUMP_PAPER"));
        if (f.open(QIODevice::Append))
            f.write(paper.toUtf8());
    }
    return paper;
}

} // namespace salesfixture
