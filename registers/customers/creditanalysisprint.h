#pragma once

#include "platform/print/bands.h"

// The credit analysis of one customer, printed on a job: the customer's
// header on every page, the open titles, the settled ones when asked for, and
// the summary.
struct CreditAnalysisPrint
{
    // The customer's record: cliente, cpf, cnpj, endereco, numero, tel1, tel2,
    // bairro, cidade, uf.
    platform::PrintContext customer{};
    // Titles: moeda, dtfaturamento, dtvencimento, dias, vlliq.
    const platform::ReportRows *open = nullptr;
    const platform::ReportRows *settled = nullptr; // none: only the open titles
    bool withoutPostDated = false;                 // "Não Colocar o Cheque Pré-datado"
    // One row: compras, aberto, atraso, quitado, maxatraso, qtatrasados,
    // limcred, disponivel.
    const platform::ReportRows *figures = nullptr;
};

// Fills the job (not yet open); the caller closes it.
void printCreditAnalysis(platform::PrintJob &job, const CreditAnalysisPrint &data);
