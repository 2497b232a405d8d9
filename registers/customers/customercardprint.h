#pragma once

#include "platform/print/bands.h"

#include <QDate>

// The customer's record card: the customer at the top of the first page, then
// a line per item bought, "Continua" at the foot of a full page, and the total.
struct CustomerCardPrint
{
    // cliente, endereco, cep, cidade, bairro, uf, tipofj, cnpj, ie, cpf
    platform::PrintContext customer{};
    // dtpedido, descricao, qt, vlliq
    const platform::ReportRows *items = nullptr;
    QDate nextVisit{};
};

// Fills the job (not yet open); the caller closes it.
void printCustomerCard(platform::PrintJob &job, const CustomerCardPrint &data);
