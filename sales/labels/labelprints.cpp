#include "sales/labels/labelprints.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"
#include "platform/print/matrixlayout.h"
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

// Each label keeps to its own columns, from `first` for `columns` of the
// page's 12 cpi: a text too wide for them in expanded print prints at 12 cpi,
// and is cut where even that ends.
struct LabelRoom
{
    int first = 1;
    int columns = 0;

    int units() const { return columns * 10; }
    bool takesExpanded(const QString &text) const
    {
        return platform::printableText(text).size() * platform::matrix::charUnits(5) <= units();
    }
    int style(const QString &text) const { return takesExpanded(text) ? Style::Expanded : Style::Cpi12; }
    QString fitted(const QString &text) const
    {
        return takesExpanded(text) ? text : text.left(columns);
    }
};

// Centred on `column` where the label's columns hold it so, else from the
// label's first column.
void centredInLabel(PrintJob &job, int line, int column, const LabelRoom &room, const QString &text,
                    int style)
{
    const int letter = platform::matrix::charUnits(platform::pitchOf(style, 12));
    const int width = int(platform::printableText(text).size()) * letter;
    const int centre = (column - 1) * 10 + 5;
    const int start = (room.first - 1) * 10;
    // Centred, the text holds twice the nearer of the label's edges around
    // its centre; from the first column, the label's whole width; either a
    // blank short of the next label.
    const int around = (2 * std::min(centre - start, start + room.units() - centre) - 1) / letter;
    if (centre - width / 2 >= start && centre + (width + 1) / 2 <= start + room.units())
        job.field(line, column, std::max(1, around), text, style, platform::Align::Centre);
    else
        job.field(line, room.first, (room.units() - 1) / letter, text, style);
}

// Where a large label's description goes on to its second line: after at
// most 22 letters, at the last blank among them, so that no word is broken;
// a first word longer than that is broken where the 22 letters end.
int descriptionBreak(const QString &description)
{
    if (description.size() <= kLargeDescriptionFirstLine || description.at(kLargeDescriptionFirstLine) == u' ')
        return kLargeDescriptionFirstLine;
    const qsizetype blank = description.lastIndexOf(u' ', kLargeDescriptionFirstLine - 1);
    return blank > 0 ? int(blank) : kLargeDescriptionFirstLine;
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
        const LabelRoom room{base, kLargeLabelColumns};
        const QString code = largeLabelCode(label.reference, label.price, label.unit);
        centredInLabel(job, line, column, room, room.fitted(code), room.style(code));
        if (label.description.size() <= kLargeDescriptionInExpanded && room.takesExpanded(label.description)) {
            centredInLabel(job, line + 1, column, room, label.description, Style::Expanded);
        } else {
            const int cut = descriptionBreak(label.description);
            centredInLabel(job, line + 1, column, room, label.description.left(cut), Style::Cpi12);
            centredInLabel(job, line + 2, column, room,
                           label.description.mid(cut).trimmed().left(kLargeLabelColumns), Style::Cpi12);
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
        const LabelRoom room{column, kSmallLabelColumns};
        // The letters a label's columns hold at the pitch the text takes, a
        // blank short of the next label.
        const auto letters = [](const LabelRoom &in, const QString &value) {
            return (in.units() - 1) / platform::matrix::charUnits(in.takesExpanded(value) ? 5 : 12);
        };
        // A reference, an index and a code are never cut: one longer than
        // its label's room prints smaller.
        const auto text = [&](int at, const QString &value) {
            job.figureText(at, column, letters(room, value), value, room.style(value));
        };
        if (style.thermal) {
            text(line, QStringLiteral("REF ") + label.reference.left(2) + u' ' + label.reference.mid(2, 9));
            text(line + 1, QStringLiteral("COD ") + year + u' ' + FormatFloat(QStringLiteral("0000"), index));
        } else {
            text(line, label.reference);
            // The index padded to its mask, as the number prints.
            const QString shown = FormatFloat(QStringLiteral("##0.000"), index);
            text(line + 1, QString(std::max<qsizetype>(0, 7 - shown.size()), u' ') + shown);
            // The kit price's code is its whole reais: the cents' digits
            // read with them would make 25,50 a price of 255.
            const QString last = reais ? label.pieces
                                       : FormatFloat(QStringLiteral("0"), digitsValue(label.pieces)) + u' ' +
                                             FormatFloat(QStringLiteral("000"),
                                                         digitsValue(platform::FloatToStr(
                                                             platform::Money::fromDouble(label.kitValue)
                                                                 .truncatedTo(0))));
            // Right-aligned there, it has the label's columns up to that one.
            const LabelRoom end{column, reais ? 8 : 9};
            job.figureText(line + 2, column + (reais ? 7 : 8), letters(end, last), last, end.style(last),
                           platform::Align::Right);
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
