#pragma once

#include <QString>

class QWidget;

namespace platform {
class ReportRows;
}

// The product register's list of products on the dot-matrix printer: one
// block per section, or the one section filtered with its prices.
namespace productlistprint {

// `rows` hold the products with their section's name (`secao`), by section
// and description, or, for one section, by reference.
void print(QWidget *parent, const platform::ReportRows &rows, bool oneSection,
           const QString &department);

} // namespace productlistprint
