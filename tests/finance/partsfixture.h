#pragma once

// Helpers of the tests of the windows that turn payment parts into titles
// (the checkout split, the reconciliations, the species exchange).

#include "app/logincontext.h"
#include "tests/support/testsupport.h"

namespace partsfixture {

// One work row of an order's parts, in a species of cadmoeda.
inline void part(int numped, int species, const char *due, const char *value, const char *cheque = "0",
                 int bank = 0)
{
    tests::exec(QStringLiteral("insert into cadformapag (numped, parcela, forma, codmoeda, dtvencimento, valor, "
                               "txadministrativa, documento, autorizacao, numcheque, numbanco, tipo) "
                               "select ?, 9, moeda, codmoeda, ?, ?, txadministrativa, '0', '0', ?, ?, 1 "
                               "from cadmoeda where codmoeda = ?"),
                {numped, QString::fromLatin1(due), QString::fromLatin1(value), QString::fromLatin1(cheque), bank,
                 species});
}

// The server refuses the second title written: a failure half-way. Each test
// that uses it drops it in its cleanup (dropFailure).
inline void failOnSecondTitle()
{
    tests::exec(QStringLiteral("create trigger falha_na_segunda before insert on contasreceber for each row "
                               "begin if new.parcela = '2' then signal sqlstate '45000' set message_text = "
                               "'falha'; end if; end"));
}

inline void dropFailure()
{
    tests::exec(QStringLiteral("drop trigger if exists falha_na_segunda"));
}

// The cash desk user the tests work as.
inline void logIn(const QString &login, const QString &userCode, const QString &employeeCode = QString())
{
    CurrentLogin = login;
    CurrentUserCode = userCode;
    CurrentEmployeeCode = employeeCode;
    CurrentCashAccount = QStringLiteral("2");
    tests::registered(tests::Register::CashBox, {2});
    if (employeeCode.toLongLong() > 0)
        tests::registered(tests::Register::Employee, {employeeCode.toLongLong()});
}

// What every test of these windows leaves behind: the failure trigger and
// the login.
inline void cleanUp()
{
    dropFailure();
    ClearLoginContext();
}

} // namespace partsfixture
