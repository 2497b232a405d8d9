/*
 * Empties the cash tables, refills the small registers with fixed codes, and lets a test write
 * titles by setting just the fields it cares about. A test calls registers() first, because the
 * default account, cash box and species of Receivable and Payable are codes inserted there. After
 * that receivable(), payable() and movement() each write one row with plain SQL, with no window
 * involved. paperOf() runs the click that opens a report and returns the text of its preview, so
 * the test can compare the report with the rows it wrote.
 */
#pragma once

// The registers and helpers the cash report tests share: one customer (10
// JOAO, state SP), one employee (3 ANA), one supplier (4 FORNECEDOR X), the
// management account 1 VENDAS, the cash box 1 CAIXA and the bank account
// 2 BANCO ROXO, the bank list's 1 BANCO DO BRASIL and 341 ITAU, the cash
// species 1 DINHEIRO of the parameters and the species 2 CHEQUE, 3 DUPLICATA,
// 4 PROMISSORIA, 5 CARTAO.

#include "tests/support/paper.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QDialog>
#include <QFile>

namespace cashfixture {

// Truncating comes first, so the fixed codes below cannot collide with rows of an earlier test,
// and the title, deposit and cash movement tables start empty for the reports.
inline void registers()
{
    tests::truncate({QStringLiteral("contasreceber"), QStringLiteral("contaspagar"),
                     QStringLiteral("cadcliente"), QStringLiteral("cadfunc"), QStringLiteral("cadfornec"),
                     QStringLiteral("cadcontagerencial"), QStringLiteral("cadbanco"), QStringLiteral("bancos"),
                     QStringLiteral("MovCaixa"), QStringLiteral("deposito"), QStringLiteral("depositoitens"),
                     QStringLiteral("cadchequeproprio"), QStringLiteral("cadmoeda")});
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, uf) values (10, 'JOAO', 'SP'), "
                               "(11, 'MARIA', 'MG'), (12, 'PEDRO', 'SP')"));
    tests::exec(QStringLiteral("insert into cadfunc (codfunc, nome) values (3, 'ANA')"));
    tests::exec(QStringLiteral("insert into cadfornec (codfornec, fornecedor) values (4, 'FORNECEDOR X')"));
    tests::exec(QStringLiteral("insert into cadcontagerencial (codconta, descricao) values (1, 'VENDAS'), "
                               "(2, 'ALUGUEL')"));
    tests::exec(QStringLiteral("insert into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S'), "
                               "(2, 'BANCO ROXO', 'N')"));
    // The update clause overwrites the name where code 1 or 341 is already present, instead of
    // failing on a duplicate key.
    tests::exec(QStringLiteral("insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), "
                               "(341, 'ITAU') on duplicate key update banco = values(banco)"));
    tests::exec(QStringLiteral("insert into cadmoeda (codmoeda, moeda, tipo) values (1, 'DINHEIRO', 'D'), "
                               "(2, 'CHEQUE', 'CH'), (3, 'DUPLICATA', 'DS'), (4, 'PROMISSORIA', 'PR'), "
                               "(5, 'CARTAO', 'CC')"));
    // There is no where clause, so each parameter row gets species 1, the one inserted just above
    // with tipo 'D'.
    tests::exec(QStringLiteral("update cadparametos set moedadinheiro = 1"));
}

// Left at its defaults this is an unsettled title of value 0 in account 1, cash box 1 and species
// 1, with no customer or employee. Setting quitacao is what makes it a settled one.
struct Receivable
{
    QDate quitacao{};
    double vlliq = 0;
    QVariant codcli{};
    QVariant codfunc{};
    int codconta = 1;
    int codbanco = 1;
    int moeda = 1;
    QString historico{};
    QString contaN4{};
    QDate vencimento{};
    QString parcela = QStringLiteral("1");
    QDate encerrado{};
};

// A code its register does not have is one whose row was deleted after the
// title was written.
inline void receivable(const Receivable &r)
{
    using tests::Register;
    // The insert is handed over as a callback, so it runs under writtenBeforeGone's control for
    // the four listed codes. The species is not among them.
    tests::writtenBeforeGone({{Register::Customer, r.codcli}, {Register::Employee, r.codfunc},
                              {Register::Account, r.codconta}, {Register::CashBox, r.codbanco}}, [&] {
        // The fourteen values are bound by position, so a new column needs its placeholder and its
        // value in the same place. Invalid dates and empty texts become null. Billing date and
        // order number are fixed, so these titles all belong to order 900.
        tests::exec(QStringLiteral("insert into contasreceber (dtquitacao, vlliq, codcli, codfunc, codconta, "
                                   "codbanco, moeda, historico, CodContaN4, dtvencimento, parcela, cxencerrado, "
                                   "dtfaturamento, numped) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.quitacao.isValid() ? QVariant(r.quitacao) : QVariant(),
                     r.vlliq, r.codcli, r.codfunc, r.codconta, r.codbanco, r.moeda,
                     r.historico.isEmpty() ? QVariant() : QVariant(r.historico),
                     r.contaN4.isEmpty() ? QVariant() : QVariant(r.contaN4),
                     r.vencimento.isValid() ? QVariant(r.vencimento) : QVariant(), r.parcela,
                     r.encerrado.isValid() ? QVariant(r.encerrado) : QVariant(), QDate(2026, 1, 5), 900});
    });
}

struct Payable
{
    QDate pagamento{};
    double valor = 0;
    QVariant codfornec{};
    QVariant codfunc{};
    QVariant codcli{};
    int codconta = 2;
    int codbanco = 1;
    QString historico{};
    QString contaN4{};
    QDate vencimento{};
};

inline void payable(const Payable &p)
{
    using tests::Register;
    // The payment date alone decides three columns. With valor 50 and a date, the row gets
    // dtpagamento, quitado 'S' and vlpago 50; without one it gets null, 'N' and null. A missing
    // due date falls back to the payment date.
    const bool paid = p.pagamento.isValid();
    tests::writtenBeforeGone({{Register::Supplier, p.codfornec}, {Register::Employee, p.codfunc},
                              {Register::Customer, p.codcli}, {Register::Account, p.codconta},
                              {Register::CashBox, p.codbanco}}, [&] {
        tests::exec(QStringLiteral("insert into contaspagar (dtpagamento, quitado, valor, vlpago, vljuros, "
                                   "vldesconto, codfornec, codfunc, codcli, codconta, codbanco, historico, "
                                   "CodContaN4, dtvencimento, dtlancamento) "
                                   "values (?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {paid ? QVariant(p.pagamento) : QVariant(), paid ? QStringLiteral("S") : QStringLiteral("N"),
                     p.valor, paid ? QVariant(p.valor) : QVariant(), p.codfornec, p.codfunc, p.codcli,
                     p.codconta, p.codbanco, p.historico, p.contaN4.isEmpty() ? QVariant() : QVariant(p.contaN4),
                     p.vencimento.isValid() ? QVariant(p.vencimento) : QVariant(p.pagamento),
                     QDate(2026, 1, 2)});
    });
}

// The side goes into DebCred exactly as given and the value keeps its sign. The bank code is
// inserted directly, without the register handling the titles get.
inline void movement(const QDate &day, const char *side, double valor, int bank, const QString &history)
{
    tests::exec(QStringLiteral("insert into MovCaixa (DtMov, DebCred, Valor, CodBanco, Historico) "
                               "values (?, ?, ?, ?, ?)"),
                {day, QString::fromLatin1(side), valor, bank, history});
}

// What the character-mode preview of the window would put on paper.
template <typename Click> QString paperOf(Click click)
{
    QString paper;
    // The handler has to be registered before the click, because the preview is modal and is
    // answered while click() is still running. If no preview opens, the result stays an empty
    // string.
    tests::dialogs().onModal(QStringLiteral("platform::PrintPreview"), [&](QDialog *d) {
        paper = tests::paperText(tests::previewJob(d));
        return int(QDialog::Rejected);
    });
    click();
    // The variable holds a file path. Opening it for writing replaces its content, so after
    // several calls it has the last paper; a path that cannot be opened is skipped without failing
    // the test.
    if (qEnvironmentVariableIsSet("TARVELO_DUMP_PAPER")) {
        QFile f(qEnvironmentVariable("TARVELO_DUMP_PAPER"));
        if (f.open(QIODevice::WriteOnly))
            f.write(paper.toUtf8());
    }
    return paper;
}

} // namespace cashfixture
