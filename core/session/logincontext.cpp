/*
 * Holds the login's values as program-wide text and gives the user code and workstation name in
 * the form that stored rows take.
 */
#include "core/session/logincontext.h"

#include "platform/data/columntext.h"
#include "platform/settings.h"

#include <QSysInfo>

QString CurrentLogin;
QString CurrentUserCode;
QString CurrentCashAccount;
QString CurrentEmployeeCode;
QString CurrentMensagensFinanc;
QString CurrentAlteraJuros;
QString CurrentAlteraCompra;
QString CurrentExcluiPedido;
QString CurrentProfileCode;
QString CurrentAlterarLimCred;
QString CurrentCompanyCode;

void ClearLoginContext()
{
    // A value added to the globals must be added here too, or it outlives the clearing.
    for (QString *value : {&CurrentLogin, &CurrentUserCode, &CurrentCashAccount,
                           &CurrentEmployeeCode, &CurrentMensagensFinanc, &CurrentAlteraJuros,
                           &CurrentAlteraCompra, &CurrentExcluiPedido, &CurrentProfileCode,
                           &CurrentAlterarLimCred, &CurrentCompanyCode})
        value->clear();
}

QVariant CurrentUserCodeOrNull()
{
    // Empty text fails the conversion and gives null, while "0" converts and gives 0.
    bool ok = false;
    const int code = CurrentUserCode.toInt(&ok);
    return ok ? QVariant(code) : QVariant();
}

QString CurrentWorkstation()
{
    return platform::cutToChars(platform::setting(QStringLiteral("estacao/nome"), QSysInfo::machineHostName()), 64);
}
