#pragma once

#include <QString>

class QWidget;

namespace platform {
class ReportRows;
}

namespace sales {

// The customer's document a warranty renewal prints: the CNPJ when the field
// holds one (more than the mask's punctuation), else the CPF.
QString warrantyDocument(const QString &cnpj, const QString &cpf);

// The warranty renewals listed, five lines each, under the period and the
// city chosen ("TODAS" without one).
void printWarrantyRenewals(QWidget *parent, const platform::ReportRows &rows,
                           const QString &period, const QString &city);

} // namespace sales
