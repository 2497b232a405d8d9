#include "stock/production/materialsprint.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace production {

namespace {

constexpr int kFirstRow = 5;
constexpr int kLastRow = 65;

QString plain(const QString &text)
{
    return TfrmModelo::StripAccents(text);
}

void columnTitles(platform::PrintJob &job, int line)
{
    job.text(line, 1, u"Codigo"_s);
    job.text(line, 10, u"Descricao"_s);
    job.text(line, 70, u"UND"_s);
    job.right(line, 90, u"QTDE"_s);
    job.text(line + 1, 1, QString(96, u'-'));
}

// The rows from the job's line on; a page of its own when the next row would
// not fit, under the title the header of the job prints.
void rowsFrom(platform::PrintJob &job, const QList<MaterialRow> &rows)
{
    for (const MaterialRow &row : rows) {
        // Each text a blank short of the next: the code 8 letters (never
        // cut: a longer one smaller, 13 digits of an EAN whole), the
        // description 59 up to the unit at 70, the unit 5 and the quantity
        // ending at 90 up to 14.
        const int line = job.line();
        job.figureText(line, 1, 8, plain(row.code));
        job.field(line, 10, 59, plain(row.description));
        job.field(line, 70, 5, plain(row.unit));
        job.figureText(line, 90, 14, platform::FormatFloat(u",0.000"_s, row.qt), platform::Style::Default,
                       platform::Align::Right);
        if (line + 1 > kLastRow) {
            job.newPage();
            job.setLine(kFirstRow);
        } else {
            job.setLine(line + 1);
        }
    }
}

} // namespace

void printMaterialList(platform::PrintJob &job, const QString &title, const QList<MaterialRow> &rows)
{
    const QString heading = plain(title);
    job.onNewPage([&job, heading](int) {
        job.centred(1, 45, heading);
        columnTitles(job, 3);
    });
    job.open();
    job.setLine(kFirstRow);
    rowsFrom(job, rows);
}

void printRawMaterials(platform::PrintJob &job, const QList<MaterialRow> &raw, const QList<MaterialRow> &products)
{
    auto heading = std::make_shared<QString>(plain(u"Relação de Matérias-Prima"_s));
    job.onNewPage([&job, heading](int) {
        job.centred(1, 45, *heading);
        columnTitles(job, 3);
    });
    job.open();
    job.setLine(kFirstRow);
    rowsFrom(job, raw);
    // The products go on three lines below, on a page of their own when their
    // title, column titles and rule do not fit.
    *heading = plain(u"Relação de Produtos"_s);
    int line = job.line() + 2;
    if (line + 2 > kLastRow) {
        job.newPage();
        job.setLine(kFirstRow);
    } else {
        job.centred(line, 45, *heading);
        columnTitles(job, line + 1);
        job.setLine(line + 3);
    }
    rowsFrom(job, products);
}

} // namespace production
