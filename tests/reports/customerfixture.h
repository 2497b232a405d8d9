#pragma once

// The customers and orders the customer report tests share (today is
// 16/03/2026).
//
// Salespeople 2 ANA (nickname ANINHA) and 3 BRUNO earn commission; 4 Z (a
// one-letter name) and 5 CARLOS (no commission) are left out of the lists.
// Branches 1 COMERCIO, 2 INDUSTRIA.
//
// Customers (salesperson, city, district, document, branch, registered,
// born, last visit):
//   10 JOAO      ANA   SÃO PAULO CENTRO  CPF 111.222.333-44      1    05/03/2026 10/03/1980 10/01/2026
//   11 MARIA     ANA   CAMPINAS  BOSQUE  CNPJ 12.345.678/0001-99 2    01/06/2025 25/12/1975 15/03/2026
//   12 PEDRO     ANA   SÃO PAULO CENTRO  CPF 11122233344 (bare)  9 *  02/03/2026 05/01/1990 -
//   13 ANA LUCIA BRUNO RECIFE    BOA VISTA CPF 555.666.777-88    1    -          29/02/2000 01/10/2025
//   14 BETO      BRUNO CAMPINAS  CENTRO  -                       -    -          01/04/1985 01/12/2025
// (* no such branch)
//
// Products 100 ANEL, 101 COLAR; 999 is not registered.
// Orders (taken, billed, in statistics, lines as product x quantity x value):
//   1000 JOAO  ANA   15/01 15/01 S  100 1 x 120,00; 999 1 x 80,00            = 200,00
//   1001 JOAO  ANA   03/03 03/03 S  100 2 x 80,00 (40,00 each); 101 1 x 20,00 = 100,00
//   1002 JOAO  ANA   10/03 10/03 S  101 1 x 50,00                              =  50,00
//   1003 JOAO  BRUNO 12/03 -     S  101 1 x 30,00                              =  30,00
//   1004 MARIA ANA   05/03 06/03 N  100 1 x 999,00                             = 999,00
//   1005 BETO  9 (no such salesperson) 07/03 07/03 S  100 1 x 70,00            =  70,00
//   1007 MARIA BRUNO 08/03 08/03 S  101 2 x 40,00 (20,00 each)                 =  40,00

#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QDialog>
#include <QFile>

namespace customerfixture {

inline void order(qint64 numped, int codcli, int codfunc, const QDate &taken, const QDate &billed,
                  const char *estatistica, const QList<std::tuple<int, double, double>> &lines)
{
    double total = 0;
    // A customer, product or salesperson not registered was deleted after
    // the order was written.
    for (const auto &line : lines) {
        const int codprod = std::get<0>(line);
        const double qt = std::get<1>(line);
        const double vlliq = std::get<2>(line);
        tests::writtenBeforeGone({{tests::Register::Customer, codcli}, {tests::Register::Product, codprod}}, [&] {
            tests::exec(QStringLiteral("insert into pedidoitens (numped, codcli, codprod, qt, punit, vlliq, dtpedido) "
                                       "values (?, ?, ?, ?, ?, ?, ?)"),
                        {numped, codcli, codprod, qt, vlliq / qt, vlliq, taken});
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

inline void seed()
{
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadfunc"), QStringLiteral("cadprod"), QStringLiteral("cadramosativ")});
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome, Apelido, recebecomissao) values "
                               "(2, 'ANA', 'ANINHA', 'S'), (3, 'BRUNO', null, 'S'), (4, 'Z', null, 'S'), "
                               "(5, 'CARLOS', null, 'N')"));
    tests::exec(QStringLiteral("insert into cadramosativ (CodRamo, Ramo) values (1, 'COMERCIO'), (2, 'INDUSTRIA')"));
    tests::exec(QStringLiteral(
        "insert into cadcliente (codcli, cliente, fantasia, endereco, numero, bairro, cidade, uf, cep, tel1, tel2, "
        "cpf, cnpj, ie, CodFunc, CodRamo, dtcadastro, dtnascimento, dtultvisita) values "
        "(10, 'JOAO', 'JOAO ME', 'RUA A', '10', 'CENTRO', 'SÃO PAULO', 'SP', '01000-000', '1111-1111', null, "
        " '111.222.333-44', null, null, 2, 1, '2026-03-05', '1980-03-10', '2026-01-10'), "
        "(11, 'MARIA', 'MARIA LTDA', 'AV B', '200', 'BOSQUE', 'CAMPINAS', 'SP', '13000-000', '2222-2222', "
        " '3333-3333', null, '12.345.678/0001-99', '123.456', 2, 2, '2025-06-01', '1975-12-25', '2026-03-15'), "
        "(12, 'PEDRO', null, 'RUA C', '5', 'CENTRO', 'SÃO PAULO', 'SP', null, null, null, '11122233344', null, "
        " null, 2, 9, '2026-03-02', '1990-01-05', null), "
        "(13, 'ANA LUCIA', null, 'RUA D', '1', 'BOA VISTA', 'RECIFE', 'PE', null, '4444-4444', null, "
        " '555.666.777-88', null, null, 3, 1, null, '2000-02-29', '2025-10-01'), "
        "(14, 'BETO', null, 'RUA E', '2', 'CENTRO', 'CAMPINAS', 'SP', null, null, null, null, null, null, 3, null, "
        " null, '1985-04-01', '2025-12-01')"));
    tests::exec(QStringLiteral("insert into cadprod (codprod, descricao) values (100, 'ANEL'), (101, 'COLAR')"));
    order(1000, 10, 2, QDate(2026, 1, 15), QDate(2026, 1, 15), "S", {{100, 1, 120}, {999, 1, 80}});
    order(1001, 10, 2, QDate(2026, 3, 3), QDate(2026, 3, 3), "S", {{100, 2, 80}, {101, 1, 20}});
    order(1002, 10, 2, QDate(2026, 3, 10), QDate(2026, 3, 10), "S", {{101, 1, 50}});
    order(1003, 10, 3, QDate(2026, 3, 12), QDate(), "S", {{101, 1, 30}});
    order(1004, 11, 2, QDate(2026, 3, 5), QDate(2026, 3, 6), "N", {{100, 1, 999}});
    order(1005, 14, 9, QDate(2026, 3, 7), QDate(2026, 3, 7), "S", {{100, 1, 70}});
    order(1007, 11, 3, QDate(2026, 3, 8), QDate(2026, 3, 8), "S", {{101, 2, 40}});
}

// What the character-mode preview the click opens would put on paper.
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
            f.write(paper.toUtf8() + "@@@\n");
    }
    return paper;
}

} // namespace customerfixture
