#pragma once

// The login the tests that walk a day of the demo company through its
// windows work under.

#include "app/logincontext.h"

namespace demodesk {

// The demo's administrator at its cash desk, as his login leaves the context:
// user 1 ADMIN, employee 1, profile 1, company 1, cash box 1.
inline void logIn()
{
    CurrentLogin = QStringLiteral("ADMIN");
    CurrentUserCode = QStringLiteral("1");
    CurrentCashAccount = QStringLiteral("1");
    CurrentEmployeeCode = QStringLiteral("1");
    CurrentProfileCode = QStringLiteral("1");
    CurrentCompanyCode = QStringLiteral("1");
}

} // namespace demodesk
