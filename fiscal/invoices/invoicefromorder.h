#pragma once

#include "core/fiscal/outgoinginvoice.h"
#include "platform/data/rowasread.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

// The goods invoice of a billed order, as the generation list builds it: the
// checks on the customer and the order, then the invoice written through the
// invoice writer with its lines priced and taxed, the fiscal stock of its
// products lowered and the order marked, all in one transaction.
namespace invoicing::fromorder {

// The ICMS rate of the whole invoice, in percent: the other state's rate for
// a customer outside the company's state, the company's own for a customer
// with a CPF (a person pays the internal rate wherever they live), none at
// all under the tax regimes "7" and "8".
struct RateInputs
{
    QString customerUf;
    QString companyUf;
    QString customerCpf;
    QString regime; // cadempresa.regrecolhimento
    double internalRate = 0;
    double externalRate = 0;
};
double icmsRate(const RateInputs &in);

// Regimes "7" and "8" invoice without ICMS.
bool regimeWithoutIcms(const QString &regime);

struct ValidInvoice
{
    qint64 numnota = 0;
    qint64 numtranssaida = 0;
};

// What the generation reads of the order, its customer, the company and the
// parameters before it asks anything.
struct OrderFacts
{
    qint64 numped = 0;
    qint64 codcli = 0;
    bool consumer = false;        // the parameters' consumer customer
    bool customerEnabled = true;  // HabilitadoNF is not 'N'
    QString reason;               // MotivoNHabilitado
    bool validInvoiceOfOrder = false;
    // A valid invoice of this order and customer, to be shown instead.
    std::optional<ValidInvoice> validInvoice;
    bool footwearForbidden = false; // the Ceará rule, over this order's lines
    bool hasLines = false;
};

OrderFacts readOrder(qint64 numped, platform::Connection *connection = nullptr);

// The lines could not be read when the invoice was written (deleted by
// another workstation meanwhile): nothing was written.
class NoLines : public std::runtime_error
{
public:
    NoLines() : std::runtime_error("order without lines") {}
};

// A line the order sold at a price that the invoice would carry at 0,00:
// without "Cliente Especial" a line takes the product's promotional price,
// and this product has none. Nothing was written; the clerk is told which
// product and how to go on.
class UnpricedLine : public std::runtime_error
{
public:
    UnpricedLine(qint64 codprod, QString descricao, double orderPrice)
        : std::runtime_error("line priced at zero"), codprod(codprod), descricao(std::move(descricao)),
          orderPrice(orderPrice)
    {
    }
    QString message() const;

    qint64 codprod = 0;
    QString descricao;
    double orderPrice = 0;
};

// Writes the invoice of the order. Lines at the order's unit price with
// `specialCustomer`, at the product's promotional price without. Throws
// OrderAlreadyInvoiced, NoInvoiceNumber, NoLines, UnpricedLine or
// platform::DatabaseError having written nothing.
IssuedInvoice generate(qint64 numped, bool specialCustomer, platform::Connection *connection = nullptr);
// The same, written only over the order as the generation list showed it:
// changed meanwhile, nothing is written and platform::sql::RowChanged says
// what changed.
IssuedInvoice generate(const platform::sql::RowAsRead &listed, bool specialCustomer,
                       platform::Connection *connection = nullptr);

} // namespace invoicing::fromorder
