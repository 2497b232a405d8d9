#pragma once

#include <QString>
#include <QVariant>

// The login context: written only by the login, read by every screen for the
// whole run. Each value is the text of a column of the logged-in user's row
// joined with its profile; an SQL null gives the empty text.
extern QString CurrentLogin;          // login
extern QString CurrentUserCode;       // codusur; "1" is the administrator
extern QString CurrentCashAccount;    // codcaixa: the user's cash box in cadbanco
extern QString CurrentEmployeeCode;   // codfunc: required by every cash movement
extern QString CurrentMensagensFinanc; // the profile's mensagensfinanc
extern QString CurrentAlteraJuros;    // may reopen sales orders and quotes
extern QString CurrentAlteraCompra;   // may reopen service orders
extern QString CurrentExcluiPedido;   // may delete orders
extern QString CurrentProfileCode;    // codperfil; "1" is the administrator profile
extern QString CurrentAlterarLimCred;
extern QString CurrentCompanyCode;    // the branch of this login

// The user's code as the rows written record it (codusur): null without a
// login.
QVariant CurrentUserCodeOrNull();

// This workstation's name: the setting estacao/nome (TARVELO_ESTACAO_NOME),
// else the machine's host name, at most 64 characters. Rows kept per
// workstation (the label work table, a new sales order) carry it.
QString CurrentWorkstation();

// Empties every value (the end of the program, and the tests).
void ClearLoginContext();
