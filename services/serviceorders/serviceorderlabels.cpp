/*
 * Builds the label of one service-order line and the list of ports for the label settings.
 * serviceOrderLabel stacks three texts above a barcode and takes the finishes from finishText;
 * labelPorts stands apart and works on lines its caller has already read. No state is kept between
 * calls.
 */
#include "services/serviceorders/serviceorderlabels.h"

#include "app/tfrmmodelo.h"
#include "platform/numbers/format.h"

#include <algorithm>

namespace serviceorders {

namespace {

constexpr int kLabelLetters = 45;
constexpr int kLabelDescriptionLetters = 24;

} // namespace

QString finishText(const QString &flags)
{
    static const char *const kFinishes[] = {"OURO", "PRATA", "ROSE", "VERDE", "VCI", "V.SIMPLES"};
    QString text;
    // Past the end mid gives an empty string, so short flags just leave the later finishes out:
    // "SNS" gives "OURO  ROSE  ".
    for (int i = 0; i < 6; ++i)
        if (flags.mid(i, 1) == u"S")
            text += QString::fromLatin1(kFinishes[i]) + QStringLiteral("  ");
    return text;
}

platform::label::Label serviceOrderLabel(qint64 codcli, qint64 numped, const QDate &orderDate, const LabelLine &line,
                                         int copies)
{
    using platform::label::Text;
    platform::label::Label label;
    label.copies = copies;
    label.texts << Text{.vertical = 230,
                        .horizontal = 20,
                        .text = QStringLiteral("CLIENTE: %1 | O.S: %2 | DT: %3")
                                    .arg(codcli, 5, 10, QChar(u'0'))
                                    .arg(numped, 6, 10, QChar(u'0'))
                                    .arg(orderDate.toString(QStringLiteral("dd/MM/yyyy")))};
    // The piece's line keeps to the width the customer's line takes (45
    // letters of the same font from the same left), the label's known width:
    // a description too long for it gives way first, down to 24 letters, so
    // that the service and its note show.
    QString description = TfrmModelo::StripAccents(line.description);
    const QString rest = QStringLiteral(" | ") + line.serviceType + QStringLiteral(" | ") + line.observation;
    // Measured after the accents are stripped. With a description of 40 letters and a rest of 18
    // the excess is 13, so 27 letters of description stay. With a rest of 28 the floor of 24
    // holds, and the final cut to 45 takes the last 7 letters off the note.
    const qsizetype excess = description.size() + rest.size() - kLabelLetters;
    if (excess > 0)
        description = description.left(std::max<qsizetype>(kLabelDescriptionLetters, description.size() - excess));
    label.texts << Text{.vertical = 170, .horizontal = 20, .text = QString(description + rest).left(kLabelLetters)};
    label.texts << Text{.vertical = 110,
                        .horizontal = 20,
                        .text = finishText(line.finishFlags) + QString(17, u' ') + QStringLiteral("PESO: ") +
                                platform::FormatFloat(QStringLiteral("##,##0.000"), line.entryGrams)};
    label.barcodes << platform::label::Barcode{.vertical = 10, .horizontal = 100, .data = QString::number(line.coditem)};
    return label;
}

LabelPorts labelPorts(const QStringList &lines)
{
    LabelPorts ports{{QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                      QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
                      QStringLiteral("USB")},
                     0};
    // The replacement comes before the third line is added, or it would wipe that line out. A
    // short entry such as "LPT1" leaves the defaults as they are.
    if (lines.size() > 1 && lines[1].trimmed().size() > 5)
        ports.ports = {lines[1]};
    if (lines.size() > 2 && lines[2].trimmed().size() > 5)
        ports.ports << lines[2];
    return ports;
}

} // namespace serviceorders
