/*
 * Fits printed texts and figures into a limited number of letters, giving way in steps before
 * anything is lost. fitFigure hands whatever isDecimalFigure rejects to fitText. Both give up
 * padding blanks first, then try narrower pitches on the same width of paper, and they part only
 * at the last resort: a marked cut or stars. The text, style and room returned belong together, as
 * a narrower pitch changes the room.
 */
#include "platform/print/roomtext.h"

#include "platform/numbers/format.h"
#include "platform/print/matrixlayout.h"
#include "platform/print/printjob.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

QString inRoom(const QString &text, int room)
{
    if (room <= 0 || text.size() <= room)
        return text;
    // A surrogate pair across the cut is dropped whole: with room 3 and a pair at positions 2 and
    // 3, two units remain.
    const qsizetype cut = text.at(room - 1).isHighSurrogate() ? room - 1 : room;
    return text.left(cut);
}

namespace {

QString padded(const QString &mask, const QString &shown, int room)
{
    // Only the blanks are limited: a mask of 10 with room 8 pads to 8, and a longer figure comes
    // back uncut.
    const qsizetype width = room > 0 ? std::min<qsizetype>(mask.size(), room) : mask.size();
    return shown.size() < width ? QString(width - shown.size(), u' ') + shown : shown;
}

} // namespace

QString maskedFigure(const QString &mask, double value, int room)
{
    return padded(mask, FormatFloat(mask, value), room);
}

QString maskedFigure(const QString &mask, Money value, int room)
{
    return padded(mask, FormatFloat(mask, value), room);
}

namespace {

// Cleared before another pitch is set, so that the old and the new one never combine; the style's
// other bits stay.
constexpr int kPitchBits =
    Style::Expanded | Style::Cpi10 | Style::Cpi12 | Style::Cpi15 | Style::Cpi17 | Style::Cpi20;

} // namespace

bool isDecimalFigure(const QString &text, int lead)
{
    // The comma and a digit after it are required, the dots optional: "1234,5" matches, "1.234"
    // does not.
    static const QRegularExpression figure(QStringLiteral("^-?\\d{1,3}(\\.?\\d{3})*,\\d+$"));
    return figure.match(text.mid(lead).trimmed()).hasMatch();
}

FittedFigure fitText(const QString &text, int room, int style, int defaultCpi, int lead)
{
    if (room <= 0 || text.size() <= room)
        return {text, style, room};
    const QString caption = text.left(lead);
    const QString value = text.mid(lead);
    // Blanks that padded it in front give way first.
    const QString trimmed = value.trimmed();
    if (value.startsWith(u' ') && caption.size() + trimmed.size() <= room)
        return {caption + trimmed.rightJustified(room - caption.size()), style, room};
    const QString whole = caption + (value.startsWith(u' ') ? trimmed : value);
    // The same paper in smaller letters, down to 20 cpi.
    const int paper = room * matrix::charUnits(pitchOf(style, defaultCpi));
    // These keep the last pitch tried, which the final cut uses; with no narrower pitch they stay
    // the text's own.
    int smallest = style;
    int letters = room;
    for (const auto &[cpi, bit] : {std::pair{15, int(Style::Cpi15)}, std::pair{17, int(Style::Cpi17)},
                                   std::pair{20, int(Style::Cpi20)}}) {
        const int units = matrix::charUnits(cpi);
        if (units >= matrix::charUnits(pitchOf(style, defaultCpi)))
            continue;
        smallest = (style & ~kPitchBits) | bit;
        // Rounds down to whole letters: 10 letters of 10 units would give 100 / 6 = 16 letters of
        // 6 units.
        letters = paper / units;
        if (whole.size() <= letters)
            return {whole, smallest, letters};
    }
    // A text is cut, and shows it was.
    return {inRoom(whole, std::max(1, letters - 1)) + QChar(0x2026), smallest, letters};
}

FittedFigure fitFigure(const QString &text, int room, int style, int defaultCpi, int lead)
{
    if (room <= 0 || text.size() <= room)
        return {text, style, room};
    if (!isDecimalFigure(text, lead))
        return fitText(text, room, style, defaultCpi, lead);
    const QString caption = text.left(lead);
    const QString figure = text.mid(lead).trimmed();
    // Blanks that padded it to its mask give way first: padded to its room
    // instead, it still ends where the figures above and below it end.
    if (caption.size() + figure.size() <= room)
        return {caption + figure.rightJustified(room - caption.size()), style, room};
    // The same paper at 20 cpi holds more letters.
    const int own = matrix::charUnits(pitchOf(style, defaultCpi));
    const int small = matrix::charUnits(20);
    // A style already at 20 cpi keeps its pitch and room, so only dropping the dots can still
    // help.
    const int smallStyle = own > small ? (style & ~kPitchBits) | Style::Cpi20 : style;
    const int letters = own > small ? room * own / small : room;
    if (caption.size() + figure.size() <= letters)
        return {caption + figure, smallStyle, letters};
    // "1.234.567,89" goes from 12 letters to 10.
    const QString bare = QString(figure).remove(u'.');
    if (caption.size() + bare.size() <= letters)
        return {caption + bare, smallStyle, letters};
    // A caption of 7 in a room of 10 is followed by three stars.
    return {inRoom(caption, room) + QString(std::max<qsizetype>(0, room - caption.size()), u'*'), style, room};
}

} // namespace platform
