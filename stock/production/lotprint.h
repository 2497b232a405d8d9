#pragma once

#include <QList>
#include <QString>

namespace platform {
class PrintJob;
}

// The prints of what a loading lot's production order makes and uses: the
// company's header, the list's title and column titles on every page, rows
// from line 12 to line 63, without accents.
namespace production {

struct CompanyHeader
{
    QString fantasia;
    QString cnpj;
    QString ie;
    QString telefone;
    QString fax;
    QString mensagem;
};

struct LotRow
{
    QString code;
    QString description;
    double qt = 0;
    QString predio;
    QString rua;
    QString nivel;
    QString apto;
};

// `quantityTitle` is the column where "Quantidade" is written; quantities end
// at column 85. With `address`, the quantity and the address go in columns of
// their own.
void printLotList(platform::PrintJob &job, const CompanyHeader &company, const QString &title, int quantityTitle,
                  const QList<LotRow> &rows, bool address = false);

// The company's header from its first row.
CompanyHeader companyHeader();

} // namespace production
