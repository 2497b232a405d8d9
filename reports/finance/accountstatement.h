#pragma once

#include "platform/numbers/money.h"

#include <QString>
#include <QVariantMap>

namespace platform {
class Query;
}

// The money that came in and went out booked by management account: the
// statement of every account (with own cheques and deposits) and the
// statement of one account, narrowed or not to one bank or cash box.
//
// Each payment and each receipt is one movement, counted once: a payable
// under its supplier, else its employee, else its customer; a receivable
// under its employee, else its customer. A title naming two of them (a
// supplier and an employee that both exist) is neither listed nor summed
// twice, so the totals are the sum of the movements, and the statements of
// the accounts add up to the statement of them all. The lines and the
// figures read the same rows: a payable is paid when it has a payment date
// in the period, a receivable received when it has a settlement date and an
// account that exists.
namespace accountstatement {

enum class Scope { AllAccounts, OneAccount, OneAccountOneBank };

// The movements of :d1..:d2 ordered by date: lanc, data, codigo,
// origem_destino, historico, entrada, saida, and "conta" for all accounts;
// one account reads :conta (and :banco).
QString linesSql(Scope scope);

// One row per kind of movement ("parte") with what it moved before :d1
// ("antes") and in :d1..:d2 ("periodo"); the binds as for the lines.
QString figuresSql(Scope scope);

struct Figures
{
    platform::Money anterior;
    platform::Money entradaClientes;    // with own cheques in the statement of every account
    platform::Money entradaFuncionarios;
    platform::Money saidaFornecedores;
    platform::Money saidaFuncionarios;
    platform::Money saidaClientes;
    platform::Money depositosCheque;
    platform::Money depositosDinheiro;

    platform::Money totalEntradas() const { return entradaClientes + entradaFuncionarios; }
    platform::Money totalSaidas() const
    {
        return depositosCheque + saidaFornecedores + saidaFuncionarios + saidaClientes + depositosDinheiro;
    }
    platform::Money saldoAtual() const { return totalEntradas() - totalSaidas() + anterior; }
};

// The figures from the open rows of figuresSql.
Figures figuresOf(const platform::Query &rows);

} // namespace accountstatement
