#pragma once

#include <QList>
#include <QString>

namespace platform {
class PrintJob;
}

// The lists of what a production sheet needs, as the material control window
// prints them on the dot-matrix profile, without accents.
namespace production {

struct MaterialRow
{
    QString code;
    QString description;
    QString unit;
    double qt = 0;
};

// One list under its title ("Relação de Produtos Inacabados", "Relação de
// Produtos"): the column titles and a rule on every page, rows from line 5
// on, a new page when the next row would pass line 65.
void printMaterialList(platform::PrintJob &job, const QString &title, const QList<MaterialRow> &rows);

// The raw materials, then on the same document the sheet's products: their
// title three lines below the last raw material, the column titles and the
// rule, then their rows.
void printRawMaterials(platform::PrintJob &job, const QList<MaterialRow> &raw,
                       const QList<MaterialRow> &products);

} // namespace production
