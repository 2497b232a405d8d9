#include "sales/labels/labelprints.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/printjob.h"
#include "sales/labels/labelrows.h"

#include <cmath>

using platform::FormatFloat;
using platform::PrintJob;
namespace Style = platform::Style;

namespace labels {

namespace {

constexpr int kLargeFirstLine = 2;
constexpr int kLargeLastLine = 64;
constexpr int kLargeRowLines = 6;
constexpr int kLargeLabelColumns = 38;
constexpr int kLargeDescriptionInExpanded = 26;
constexpr int kLargeDescriptionFirstLine = 22;

constexpr int kSmallRowLines = 4;
constexpr int kSmallLabelColumns = 14;
constexpr int kSmallPerRow = 5;

// The digits of a text read as a whole number; no digits read as 0.
double digitsValue(const QString &text)
{
    return TfrmModelo::DigitsOnly(text).toDouble();
}

} // namespace

void printLargeLabels(PrintJob &job, const QList<LargeLabel> &labels)
{
    job.open();
    int line = kLargeFirstLine;
    int base = 1;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const LargeLabel &label = labels[i];
        const int column = base + 8;
        job.centred(line, column, largeLabelCode(label.reference, label.price, label.unit),
                    Style::Expanded);
        if (label.description.size() <= kLargeDescriptionInExpanded) {
            job.centred(line + 1, column, label.description, Style::Expanded);
        } else {
            job.centred(line + 1, column, label.description.left(kLargeDescriptionFirstLine),
                        Style::Cpi12);
            job.centred(line + 2, column, label.description.mid(kLargeDescriptionFirstLine),
                        Style::Cpi12);
        }
        base += kLargeLabelColumns;
        if ((i + 1) % 2 == 0) {
            line += kLargeRowLines;
            base = 1;
            if (line > kLargeLastLine && i + 1 < labels.size()) {
                job.newPage();
                line = kLargeFirstLine;
            }
        }
    }
}

void printSmallLabels(PrintJob &job, const QList<SmallLabel> &labels, const SmallLabelStyle &style)
{
    job.open();
    const int lastLine = job.profile().lines;
    const QString year = QString::number(style.year % 100).rightJustified(2, u'0');
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const SmallLabel &label = labels[i];
        const bool reais = style.type == SmallLabelType::Reais;
        const double index = reais ? label.goldIndex * style.sellingIndex : label.goldIndex;
        if (style.thermal) {
            job.text(line, column,
                     QStringLiteral("REF ") + label.reference.left(2) + u' ' + label.reference.mid(2, 9),
                     Style::Expanded);
            job.text(line + 1, column,
                     QStringLiteral("COD ") + year + u' ' + FormatFloat(QStringLiteral("0000"), index),
                     Style::Expanded);
        } else {
            job.text(line, column, label.reference, Style::Expanded);
            job.number(line + 1, column, QStringLiteral("##0.000"), index, Style::Expanded);
            if (reais)
                job.right(line + 2, column + 7, label.pieces, Style::Expanded);
            else
                // The kit price's code is its whole reais: the cents' digits
                // read with them would make 25,50 a price of 255.
                job.right(line + 2, column + 8,
                          FormatFloat(QStringLiteral("0"), digitsValue(label.pieces)) + u' ' +
                              FormatFloat(QStringLiteral("000"),
                                          digitsValue(platform::FloatToStr(
                                              platform::Money::fromDouble(label.kitValue).truncatedTo(0)))),
                          Style::Expanded);
        }
        column += kSmallLabelColumns;
        if ((i + 1) % kSmallPerRow == 0) {
            line += kSmallRowLines;
            column = 1;
            // A row that would run past the page goes on the next one.
            if (line + 2 > lastLine && i + 1 < labels.size()) {
                job.newPage();
                line = 1;
            }
        }
    }
}

} // namespace labels
