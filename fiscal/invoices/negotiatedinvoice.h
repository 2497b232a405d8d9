#pragma once

#include "core/fiscal/outgoinginvoice.h"

#include <stdexcept>

namespace platform {
class Connection;
}

// The "nota a negociar": goods that leave the house under the company's own
// customer code before their sale is settled. Its typed order becomes an
// invoice whose lines lower both the fiscal and the physical stock of every
// product; only what the fiscal stock holds above the physical may go, and
// that is checked again on the locked products when the invoice is built.
namespace invoicing::negotiated {

struct Build
{
    qint64 numped = 0;
    qint64 codcli = 0;         // the parameters' codcli_empresa
    bool withinState = true;   // "Dentro do Estado"
    bool consolidated = false; // "Nota de Consolidação": "Sim"
};

// The CFOP and ICMS rate the choices give, from the parameters' columns.
struct Choice
{
    QString cfop;
    double rate = 0;
};
struct Parameters
{
    QString cfopWithin, cfopAcross, cfopConsolidated;
    double internalRate = 0, externalRate = 0;
};
Choice choose(const Parameters &parameters, bool withinState, bool consolidated);

class NoLines : public std::runtime_error
{
public:
    NoLines() : std::runtime_error("negotiated note without lines") {}
};

// A product of the order holds no longer enough fiscal stock above its
// physical stock (another workstation took it meanwhile): nothing is written.
class NotEnoughStock : public std::runtime_error
{
public:
    explicit NotEnoughStock(qint64 codprod) : std::runtime_error("not enough stock"), codprod(codprod) {}
    qint64 codprod;
};

// Builds the invoice of the order in one transaction. Throws NoLines,
// NotEnoughStock, OrderAlreadyInvoiced, NoInvoiceNumber or
// platform::DatabaseError having written nothing.
IssuedInvoice build(const Build &build, platform::Connection *connection = nullptr);

} // namespace invoicing::negotiated
