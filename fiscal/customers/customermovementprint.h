#pragma once

#include "platform/print/bands.h"

// The credit analysis of the customer about to be invoiced: the customer's
// header on every page, the open titles (overdue ones in red), the settled
// ones when asked for, and the summary.
struct CustomerMovementPrint
{
    // The customer: cliente, cpf, cnpj, endereco, numero, tel1, tel2, bairro, cidade, uf.
    platform::PrintContext customer{};
    // Titles: especie, comanda, data, dtvencimento, atraso, vlliq.
    const platform::ReportRows *open = nullptr;
    const platform::ReportRows *settled = nullptr; // none: only the open titles
    // One row: compras, aberto, atraso, quitado, maxatraso, qtatrasados, limcred, disponivel.
    const platform::ReportRows *figures = nullptr;
};

// Fills the job (not yet open); the caller closes it.
void printCustomerMovement(platform::PrintJob &job, const CustomerMovementPrint &data);
