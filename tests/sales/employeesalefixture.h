#pragma once

// Typing into the sale to an employee (TfrmVendaFunc) as the clerk does.

#include "tests/support/widgets.h"

#include "sales/entry/tfrmvendafunc.h"

namespace employeesalefixture {

// The employee's code typed and the field left.
inline void enterEmployee(TfrmVendaFunc &w, const QString &code)
{
    type(w.edtCodfunc, code);
    w.edtCodfuncExit();
}

// A line as typed: code, quantity, negotiated price (empty keeps the list
// price), then "Incluir Produto".
inline void addLine(TfrmVendaFunc &w, const QString &codprod, const QString &qt, const QString &price = {})
{
    type(w.edtCodigo, codprod);
    w.edtCodigoExit();
    type(w.edtQt, qt);
    w.edtQtExit();
    if (!price.isEmpty())
        type(w.edtPr, price);
    w.edtPrExit();
    w.btnIncluir->click();
}

} // namespace employeesalefixture
