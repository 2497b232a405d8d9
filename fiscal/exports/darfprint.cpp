#include "fiscal/exports/darfprint.h"

#include "platform/print/printjob.h"
#include "platform/print/roomtext.h"

namespace darf {

namespace {

const QString kPicture = QStringLiteral("##,##0.00");
// Where each column's figures print, in column order (Compras .. Total).
constexpr int kValueColumns[ColumnCount] = {10, 20, 30, 45, 60, 75, 90};
// The letters each figure has, condensed (12/17 of a column), up to the next
// one with a blank between; the total up to the page's last column.
constexpr int kValueRooms[ColumnCount] = {13, 13, 20, 20, 20, 20, 10};

void printRow(platform::PrintJob &job, int line, const Row &row, int style)
{
    for (int c = 0; c < ColumnCount; ++c)
        job.figureText(line, kValueColumns[c], kValueRooms[c], platform::maskedFigure(kPicture, row[c]), style);
}

} // namespace

void printSummary(platform::PrintJob &job, const Year &year)
{
    using namespace platform;
    job.open();
    job.centred(2, 45, QStringLiteral("Relação DARF"), Style::Expanded);
    const int headings[] = {1, 12, 22, 32, 43, 59, 76, 93};
    const QString texts[] = {QStringLiteral("Mês"),          QStringLiteral("Compras"),
                             QStringLiteral("Vendas"),       QStringLiteral("Consumo"),
                             QStringLiteral("Out.Entradas"), QStringLiteral("Out.Saídas"),
                             QStringLiteral("Serviços"),     QStringLiteral("Total")};
    for (int i = 0; i < 8; ++i)
        job.text(6, headings[i], texts[i], Style::Cpi17 | Style::Bold);
    for (int m = 0; m < 12; ++m) {
        job.text(8 + m, 1, monthName(m + 1), Style::Cpi17 | Style::Bold);
        printRow(job, 8 + m, year.months[m], Style::Cpi17);
    }
    job.text(20, 1, QStringLiteral("Total"), Style::Cpi17 | Style::Bold);
    printRow(job, 20, year.totals, Style::Cpi17 | Style::Bold);
}

} // namespace darf
