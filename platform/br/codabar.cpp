#include "platform/br/codabar.h"

#include <QPainter>

namespace platform {

namespace {

// Seven elements per character, bar first, bar and space taking turns; a set
// bit (from the left) is a wide element.
int pattern(QChar c)
{
    switch (c.toUpper().unicode()) {
    case u'0':
        return 0b0000011;
    case u'1':
        return 0b0000110;
    case u'2':
        return 0b0001001;
    case u'3':
        return 0b1100000;
    case u'4':
        return 0b0010010;
    case u'5':
        return 0b1000010;
    case u'6':
        return 0b0100001;
    case u'7':
        return 0b0100100;
    case u'8':
        return 0b0110000;
    case u'9':
        return 0b1001000;
    case u'-':
        return 0b0001100;
    case u'$':
        return 0b0011000;
    case u':':
        return 0b1000101;
    case u'/':
        return 0b1010001;
    case u'.':
        return 0b1010100;
    case u'+':
        return 0b0010101;
    case u'A':
        return 0b0011010;
    case u'B':
        return 0b0101001;
    case u'C':
        return 0b0001011;
    case u'D':
        return 0b0001110;
    default:
        return -1;
    }
}

bool isStartStop(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    return u == u'A' || u == u'B' || u == u'C' || u == u'D';
}

// The characters to draw with their start and stop; empty when one cannot be drawn.
QString symbolText(const QString &text)
{
    QString symbol = text;
    if (symbol.size() < 2 || !isStartStop(symbol.front()) || !isStartStop(symbol.back()))
        symbol = u'A' + text + u'B';
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        const bool edge = i == 0 || i == symbol.size() - 1;
        if (pattern(symbol.at(i)) < 0 || (!edge && isStartStop(symbol.at(i))))
            return {};
    }
    return symbol;
}

// Element widths of the whole symbol, gaps included; bars at even positions.
QList<int> elements(const QString &symbol, const CodabarOptions &options)
{
    const int narrow = std::max(1, options.module);
    const int wide = std::max(narrow + 1, qRound(narrow * options.ratio)); // dots: not a money figure
    QList<int> widths;
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        if (i > 0)
            widths.append(narrow); // the gap between characters is a space
        const int bits = pattern(symbol.at(i));
        for (int e = 6; e >= 0; --e)
            widths.append((bits >> e) & 1 ? wide : narrow);
    }
    return widths;
}

} // namespace

int codabarWidth(const QString &text, const CodabarOptions &options)
{
    const QString symbol = symbolText(text);
    if (symbol.isEmpty())
        return 0;
    int width = 0;
    for (int w : elements(symbol, options))
        width += w;
    return width;
}

bool drawCodabar(QImage &picture, QPoint at, const QString &text, const CodabarOptions &options)
{
    const QString symbol = symbolText(text);
    if (symbol.isEmpty())
        return false;
    QPainter painter(&picture);
    int x = at.x();
    bool bar = true;
    for (int w : elements(symbol, options)) {
        if (bar)
            painter.fillRect(QRect(x, at.y(), w, options.height), Qt::black);
        x += w;
        bar = !bar;
    }
    return true;
}

} // namespace platform
