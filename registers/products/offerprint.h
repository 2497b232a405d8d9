#pragma once

#include <QString>

class QWidget;

namespace platform {
class ReportRows;
}

// The products of a price group on offer, or as an audit those not on offer
// whose price differs from the suggestion, on the dot-matrix printer.
namespace offerprint {

enum class Group { Accessory, Gross, Plated, Kit };

// The group's title on paper ("ACESSÓRIOS", "BRUTOS", "FOLHEADO", "KIT").
QString title(Group group);
// The list of the group: codprod, Referencia, descricao, pOferta, pSugestao.
QString listSql(Group group, bool audit);
// Prints the rows under the title, with its preview.
void print(QWidget *parent, const QString &title, const platform::ReportRows &rows);

} // namespace offerprint
