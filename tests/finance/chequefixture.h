#pragma once

// The customers, account holders, banks and cheques the cheque tests share,
// and a batch put together as the clerk does it.

#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "finance/cheques/chequebatchwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace chequefixture {

using namespace Qt::StringLiterals;

inline void seed()
{
    tests::truncate({u"contasreceber"_s, u"cadcliente"_s, u"cadcorrentista"_s, u"bancos"_s,
                     u"portador"_s, u"extratocheque"_s, u"custodia"_s, u"custodiaitens"_s,
                     u"deposito"_s, u"depositoitens"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente) values (1, 'JOAO DA SILVA'), "
                "(2, 'MARIA SOUZA'), (3, 'JOSE PEREIRA')"_s);
    tests::exec(u"insert into cadcorrentista (codcor, correntista, cpf, cnpj) values "
                "(1, 'JOAO DA SILVA', '123.456.789-09', null), "
                "(2, 'SOUZA COMERCIO LTDA', null, '11.222.333/0001-81')"_s);
    tests::exec(u"insert into bancos (codbanco, banco) values (1, 'BANCO DO BRASIL'), "
                "(341, 'ITAU'), (237, 'BRADESCO') on duplicate key update banco = values(banco)"_s);
    tests::exec(u"update cadparametos set moedadinheiro = 1, contavendamerc = 30, "
                "BaixaCHCustodia = 'S', BaixaCHDeposito = 'S'"_s);
    tests::registered(tests::Register::Account, {30});
    tests::registered(tests::Register::Employee, {12});
    tests::registered(tests::Register::CashBox, {1});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"7"_s;
    CurrentEmployeeCode = u"12"_s;
    CurrentCashAccount = u"1"_s;
}

// A cheque title of species 2 (CHEQUE), billed on 10/03/2026.
inline void cheque(int codrec, int codcli, int codcor, const char *due, const char *value,
                   const char *numcheque, const QVariant &state = {})
{
    tests::exec(
        u"insert into contasreceber (codrec, numped, parcela, codcli, vlliq, "
        "dtfaturamento, dtvencimento, moeda, moedaorig, numcheque, numbanco, codcor, "
        "StatusCH, historico) values (?, ?, '1', ?, ?, '2026-03-10', ?, 2, '2', ?, '341', ?, "
        "?, 'CHEQUE DO PEDIDO')"_s,
        {codrec, 500 + codrec, codcli, QString::fromLatin1(value), QString::fromLatin1(due),
         QString::fromLatin1(numcheque), codcor, state});
}

// The holder log, a row per line: CodRec|holder|Historico (holder "F12" an
// employee, "B341" a bank).
// A cheque as a step of the test takes it, no screen having shown it: as it
// is now.
inline platform::sql::RowAsRead asNow(qint64 codrec)
{
    return platform::sql::RowAsRead::byKey(QStringLiteral("contasreceber"), QStringLiteral("codrec"), codrec);
}

// A batch's total as stored: what a batch window would show of it now.
inline platform::Money storedTotal(const finance::cheques::BatchKind &kind, qint64 batch)
{
    return platform::Money::fromDouble(
        tests::scalar(QStringLiteral("select coalesce(sum(Valor), 0) from %1 where %2 = ?").arg(kind.items, kind.key),
                      {batch})
            .toDouble());
}

inline QString holderRows()
{
    return tests::scalar(u"select group_concat(concat_ws('|', CodRec, concat(case when CodFunc "
                         "is not null then 'F' when CodBanco is not null then 'B' else '?' end, "
                         "coalesce(CodFunc, CodBanco)), Historico) order by CodPortador "
                         "separator '\\n') from portador"_s)
        .toString();
}

// The cheque history: codrec|valor|historico per line.
inline QString chequeRows()
{
    return tests::scalar(u"select group_concat(concat_ws('|', codrec, valor, historico) order by "
                         "codextr separator '\\n') from extratocheque"_s)
        .toString();
}

// A title's cheque state: StatusCH|QtDevolucao|dtquitacao|CodCustodia|CodDeposito.
inline QString titleState(int codrec)
{
    return tests::scalar(u"select concat_ws('|', coalesce(StatusCH, '-'), coalesce(QtDevolucao, "
                         "'-'), coalesce(dtquitacao, '-'), coalesce(CodCustodia, '-'), "
                         "coalesce(CodDeposito, '-')) from contasreceber where codrec = ?"_s,
                         {codrec})
        .toString();
}

// Leaves the field for the next one, as the clerk's Tab does.
inline void leave(QWidget *field, QWidget *next)
{
    field->setFocus();
    next->setFocus();
}

// "Novo", the bank, branch and account typed, the cheques added one by one.
inline void fillBatch(ChequeBatchWindow &w, const QString &bank, const QList<int> &codrecs)
{
    QApplication::setActiveWindow(&w);
    w.btnNovo->click();
    w.edtNumBanco->setFocus();
    type(w.edtNumBanco, bank);
    w.edtAgencia->setFocus();
    type(w.edtAgencia, u"1234-x"_s);
    type(w.edtContaCorrente, u"99887-1"_s);
    for (const int codrec : codrecs) {
        w.edtCodigo->setFocus();
        type(w.edtCodigo, QString::number(codrec));
        w.DBGrid1->setFocus(); // the cheque is looked up
        w.btnInserir->click();
    }
}

} // namespace chequefixture
