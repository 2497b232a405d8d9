#pragma once

#include "platform/numbers/money.h"
#include "platform/print/bands.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class Connection;
class PrintJob;
}

// Printing an invoice onto a company's pre-printed form: every field at the
// line and column its layout (cadlayoutnf) gives, on a page of the layout's
// size.
namespace invoiceprint {

// The places of one layout, by column name.
class FormLayout
{
public:
    // The layout the parameters name for goods invoices (codLayoutVenda) or
    // for service invoices (codLayoutServico); none when they name no
    // existing layout.
    static std::optional<FormLayout> goods(platform::Connection *connection = nullptr);
    static std::optional<FormLayout> service(platform::Connection *connection = nullptr);
    explicit FormLayout(QHash<QString, int> places) : m_places(std::move(places)) {}

    // A place, 0 when the layout leaves it empty.
    int operator[](const char *column) const;
    // The page: lines x columns of the form, at 12 characters per inch.
    platform::PrintProfile profile(const QString &title) const;

private:
    QHash<QString, int> m_places; // lower-case names
};

// The words of the box shown when a form has more lines than it holds.
extern const QString kTooManyItems;

// A goods invoice as the invoice screen has it loaded.
struct GoodsInvoice
{
    platform::PrintContext header; // nfsaidas joined with cadcliente
    const platform::ReportRows *lines = nullptr; // by numsaidas, joined with cadprod
    double quantity = 0;           // sum of the lines' quantities
    double weight = 0;             // sum of quantity x the product's weight
    QString natureOfOperation;     // as typed on the screen
    bool useObservation = true;
    QStringList observations;      // the five free lines
    bool printNumber = false;      // the parameters' ImprimeNumNota
    QDate today;
};

// A service invoice as its window has it.
struct ServiceInvoice
{
    platform::PrintContext header;   // nfsaidas
    platform::PrintContext customer; // cadcliente
    const platform::ReportRows *lines = nullptr; // descricao, Complemento, und, qtsaida, prvenda
    platform::Money total;
    QStringList observations;
};

// Both print on an open job and return whether every line fitted on the
// form: a form takes at most QtdeItens lines, and the caller tells the user
// (kTooManyItems) when some were left out.
bool printGoodsInvoice(platform::PrintJob &job, const FormLayout &layout, const GoodsInvoice &invoice);
bool printServiceInvoice(platform::PrintJob &job, const FormLayout &layout, const ServiceInvoice &invoice);

} // namespace invoiceprint
