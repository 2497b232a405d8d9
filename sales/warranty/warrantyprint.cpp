#include "sales/warranty/warrantyprint.h"

#include "app/logincontext.h"
#include "app/reportwindow.h"
#include "platform/numbers/datetime.h"
#include "platform/numbers/format.h"
#include "platform/print/bands.h"
#include "sales/reportfields.h"

using namespace platform;

namespace sales {

QString warrantyDocument(const QString &cnpj, const QString &cpf)
{
    const QString trimmed = cnpj.trimmed();
    if (!trimmed.startsWith(u'.') && trimmed.size() > 9)
        return QStringLiteral("CNPJ    : ") + trimmed;
    return QStringLiteral("CPF     : ") + cpf;
}

void printWarrantyRenewals(QWidget *parent, const ReportRows &rows, const QString &period,
                           const QString &city)
{
    const QString title = QStringLiteral("Relação de Renovação Garantia");
    const auto text = [](const char *caption, const char *field) {
        return [caption, field](const PrintContext &c) {
            return QVariant(QString::fromUtf8(caption) + c.text(QString::fromLatin1(field)));
        };
    };
    Listing listing;
    listing.bodyLast = 64;
    listing.pageHeader = {
        {.line = 1, .column = 48, .align = Align::Centre, .style = Style::Expanded,
         .text = QStringLiteral("Relação de Renovação de Garantia")},
        {.line = 2, .column = 48, .align = Align::Centre, .style = Style::Cpi12,
         .text = QStringLiteral("Período: ") + period},
        {.line = 3, .column = 48, .align = Align::Centre, .style = Style::Cpi12 | Style::Bold,
         .text = QStringLiteral("Cidade: ") + (city.isEmpty() ? QStringLiteral("TODAS") : city)},
        {.line = 2, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Página: %1 de &page&").arg(c.page));
         }},
        {.line = 3, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .value = [](const PrintContext &c) { return QVariant(printedAt(c)); }},
        {.line = 4, .column = 96, .align = Align::Right, .style = Style::Cpi17,
         .text = QStringLiteral("Impresso por: ") + CurrentLogin},
        {.line = 5, .column = 1, .text = SeparatorLine},
    };
    const int bold = Style::Cpi17 | Style::Bold;
    listing.detail = {.cells = {
        {.line = 0, .column = 1, .style = bold, .text = QStringLiteral("Dt.Prev.Troca: "),
         .field = QStringLiteral("dtvencimento")},
        {.line = 0, .column = 40, .style = Style::Cpi17, .text = QStringLiteral("Dt. Pedido: "),
         .field = QStringLiteral("dtpedido")},
        {.line = 0, .column = 70, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Garantia: ") + c.text(QStringLiteral("DiasGarantia")) +
                             QStringLiteral(" dias"));
         }},
        {.line = 1, .column = 1, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Cliente : ") + c.text(QStringLiteral("codcliente")) +
                             QStringLiteral(" - ") + c.text(QStringLiteral("cliente")));
         }},
        {.line = 1, .column = 40, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(warrantyDocument(c.text(QStringLiteral("cnpj")),
                                              c.text(QStringLiteral("cpf"))));
         }},
        {.line = 1, .column = 70, .style = Style::Cpi17, .value = text("Vencim. : ", "vencimento")},
        {.line = 2, .column = 1, .style = Style::Cpi17, .value = text("Endereço: ", "endereco")},
        {.line = 2, .column = 40, .style = Style::Cpi17, .value = text("Bairro  : ", "bairro")},
        {.line = 2, .column = 70, .style = bold, .value = text("Cidade  : ", "cidade")},
        {.line = 3, .column = 1, .style = Style::Cpi17, .value = text("Produto : ", "descricao")},
        {.line = 3, .column = 40, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Qt./Pr. : ") +
                             FloatToStr(c.field(QStringLiteral("qt")).toDouble()) + u' ' +
                             FormatFloat(QStringLiteral("R$ ##,##0.00"), c.money(QStringLiteral("punit"))));
         }},
        {.line = 3, .column = 70, .style = Style::Cpi17, .value = [](const PrintContext &c) {
             return QVariant(QStringLiteral("Fone(s) : ") + c.text(QStringLiteral("tel1")) + u' ' +
                             c.text(QStringLiteral("tel2")));
         }},
        {.line = 4, .column = 1, .text = SeparatorLine},
    }};
    PrintJob job(MatrixPrintProfile(title));
    printListing(job, listing, rows);
    job.close(parent);
}

} // namespace sales
