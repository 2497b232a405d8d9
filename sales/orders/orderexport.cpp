/*
 * Turns an order's lines into an xlsx workbook in the temporary folder and hands it to the
 * desktop's spreadsheet program. exportOrderLines drives it: it reads the lines, reserves a file
 * name, has writeOrderWorkbook fill it and then calls the opener. The writer shows no box; it
 * returns false with the error's text, and exportOrderLines does the warning. The opener is the
 * one piece of state that lasts between exports.
 */
#include "sales/orders/orderexport.h"

#include "platform/dialogs.h"
#include "platform/savefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

using platform::Button;
using platform::Icon;
using platform::TableRows;

namespace {

// Titles, widths, the loop bound of 8 and the column numbers written for each line go together: a
// column added or moved must change in all of them.
const char *const kTitles[] = {"CODIGO",       "CATEGORIA",      "NOME",          "PESO",
                               "QUANTIDADE",   "VALOR VAREJO",   "VALOR DESCONTO", "VALOR LÍQUIDO"};
const double kWidths[] = {16, 16, 42, 16, 20, 20, 20, 20};

// A value that gives no number counts as 0, which suits sums and prices; the weight is read
// without this helper so that it can stay blank.
double numberOf(const TableRows &rows, int row, const char *field)
{
    return platform::printNumber(rows.value(row, QString::fromLatin1(field))).value_or(0);
}

QByteArray textOf(const TableRows &rows, int row, const char *field)
{
    return platform::formatPrintValue(rows.value(row, QString::fromLatin1(field))).toUtf8();
}

} // namespace

// The statement names :fotos, so it is bound here too, though no column of the workbook uses the
// photo.
TableRows readExportLines(const ListedOrder &order)
{
    return readRows(orderLinesSql(order.vendaBruto, LinesFor::Export),
                    {{QStringLiteral("numped"), order.numped}, {QStringLiteral("fotos"), QString()}});
}

// perUnitDiscount must be discountPerUnit of the same order, since the lines do not say how their
// vldesc is meant. `error` may be null, and is written only on failure.
bool writeOrderWorkbook(const QString &path, const TableRows &lines, bool perUnitDiscount,
                        QString *error)
{
    // The library writes the workbook by name, beside its place; it goes
    // there once complete.
    platform::SaveFile saved(path);
    const QString partial = saved.temporaryPath();
    // workbook_new only builds the workbook in memory; the file is written by workbook_close, so a
    // full disk or a bad folder shows up there.
    lxw_workbook *workbook = partial.isEmpty() ? nullptr : workbook_new(QFile::encodeName(partial).constData());
    if (!workbook) {
        if (error)
            *error = partial.isEmpty() ? saved.error() : QStringLiteral("Não foi possível criar %1.").arg(path);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);

    // The formats belong to the workbook and are freed with it.
    lxw_format *title = workbook_add_format(workbook);
    format_set_font_name(title, "Verdana");
    format_set_font_size(title, 8);
    format_set_bold(title);
    format_set_italic(title);
    format_set_font_color(title, LXW_COLOR_YELLOW);
    format_set_pattern(title, LXW_PATTERN_SOLID);
    format_set_bg_color(title, LXW_COLOR_BLACK);

    const auto numberFormat = [workbook](const char *mask) {
        lxw_format *format = workbook_add_format(workbook);
        format_set_num_format(format, mask);
        format_set_align(format, LXW_ALIGN_RIGHT);
        return format;
    };
    lxw_format *plain = numberFormat("General");
    lxw_format *money = numberFormat("#,##0.00");
    lxw_format *percent = numberFormat("#,##0.00%");
    // A line without discount shows a bare 0, neither 0.00 nor 0.00%, as its column mixes money
    // and percentages.
    lxw_format *zero = numberFormat("0");

    for (int c = 0; c < 8; ++c) {
        worksheet_write_string(sheet, 0, lxw_col_t(c), kTitles[c], title);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), kWidths[c], nullptr);
    }
    for (int r = 0; r < lines.count(); ++r) {
        // Row 0 holds the titles, so line r goes to row r + 1.
        const auto row = lxw_row_t(r + 1);
        worksheet_write_string(sheet, row, 0, textOf(lines, r, "referencia").constData(), nullptr);
        worksheet_write_string(sheet, row, 1, textOf(lines, r, "secao").constData(), nullptr);
        worksheet_write_string(sheet, row, 2, textOf(lines, r, "descricao").constData(), nullptr);
        // A product without a weight leaves its cell empty.
        if (const std::optional<double> weight =
                platform::printNumber(lines.value(r, QStringLiteral("peso"))))
            worksheet_write_number(sheet, row, 3, *weight, plain);
        const double qt = numberOf(lines, r, "qt");
        worksheet_write_number(sheet, row, 4, qt, plain);
        worksheet_write_number(sheet, row, 5, numberOf(lines, r, "punit"), money);
        // A percentage cell holds its fraction: 10 % is 0.10.
        const double discount = numberOf(lines, r, "vldesc");
        // A null, zero or negative discount is written as 0 whichever way the order keeps it.
        if (discount <= 0)
            worksheet_write_number(sheet, row, 6, 0, zero);
        else if (perUnitDiscount)
            worksheet_write_number(sheet, row, 6, discount, money);
        else
            worksheet_write_number(sheet, row, 6, discount / 100, percent);
        // This is the net price of one unit, not of the line: vlliq 90 for qt 2 gives 45. A
        // quantity of 0 writes 0 instead of dividing by it.
        worksheet_write_number(sheet, row, 7, qt != 0 ? numberOf(lines, r, "vlliq") / qt : 0, money);
    }
    // Closing writes the file and frees the workbook even when it fails, so workbook, sheet and
    // formats must not be used after this.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar %1: %2")
                         .arg(path, QString::fromUtf8(lxw_strerror(result)));
        return false;
    }
    // Only here does the finished workbook take its place at path; the returns above leave without
    // committing.
    if (!saved.commit()) {
        if (error)
            *error = saved.error();
        return false;
    }
    return true;
}

// Returned by reference so that a caller can put another opener in place for the whole process.
std::function<bool(const QString &)> &spreadsheetOpener()
{
    static std::function<bool(const QString &)> opener = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return opener;
}

void exportOrderLines(const ListedOrder &order, QWidget *owner)
{
    const TableRows lines = readExportLines(order);
    // A name of its own for each export: an earlier one may still be open.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("Pedido_%1_XXXXXX.xlsx").arg(order.numped)));
    // The spreadsheet program reads the file after this function has returned, so the destructor
    // must not delete it.
    file.setAutoRemove(false);
    if (!file.open()) {
        platform::Warn(owner, QStringLiteral("Não foi possível criar a planilha na pasta temporária."), platform::titles::Atencao);
        return;
    }
    // The real name, with its XXXXXX replaced, exists only once open() has created the file.
    const QString path = file.fileName();
    // Closed before the writer replaces it, as Windows may refuse to replace a file that is still
    // open.
    file.close();
    QString error;
    if (!writeOrderWorkbook(path, lines, discountPerUnit(order.tipopedido), &error)) {
        QFile::remove(path); // the name reserved for it, still empty
        platform::Warn(owner, error, platform::titles::Atencao);
        return;
    }
    // Calling an empty std::function throws, so that is tested first. When nothing opens the
    // workbook it is kept, and the box tells where it is.
    if (!spreadsheetOpener() || !spreadsheetOpener()(path)) {
        platform::Warn(owner, QStringLiteral("A planilha foi gravada em %1, mas nenhum programa de "
                                            "planilhas pôde abri-la.")
                                 .arg(QDir::toNativeSeparators(path)), platform::titles::Atencao);
    }
}
