#pragma once

// A figure typed key by key into a field or grid cell that takes one: the
// decimal key of a numeric keypad (".") and the comma both type the field's
// decimal mark, once; a second mark, a letter or a blank is dropped with a
// beep. So what the field shows as it is typed is the figure it is read as:
// "1.500" typed on the keypad is one and a half, never a thousand and five
// hundred. The figure sweeps hold every field and cell against this table,
// beside what a paste of the same text reads (the one reading, unchanged).

#include <QList>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace figurekeys {

// What the keys of `input` leave in a figure field whose decimal mark is `mark`.
inline QString typedByKeys(const QString &input, char16_t mark = u',')
{
    QString kept;
    for (const QChar c : input) {
        if (c == u'.' || c == u',') {
            if (!kept.contains(QChar(mark)) && !kept.contains(u','))
                kept += QChar(mark);
        } else if (c.isDigit() || c == u'-') {
            kept += c;
        }
    }
    return kept;
}

struct Typed
{
    QString keys;
    QString shown; // with the comma; a field of the point shows the point
    double value;
    int decimals; // the fewest decimals a field needs to take it
    bool beeps;   // a key was dropped on the way
};

inline const QList<Typed> &typed()
{
    // "1e300" loses its "e" to the filter, which drops a letter with a beep:
    // the field shows 1300 and that is what it books.
    static const QList<Typed> all{{QStringLiteral("1.500"), QStringLiteral("1,500"), 1.5, 1, false},
                                  {QStringLiteral("1.500,00"), QStringLiteral("1,50000"), 1.5, 1, true},
                                  {QStringLiteral("1234.56"), QStringLiteral("1234,56"), 1234.56, 2, false},
                                  {QStringLiteral("0.500"), QStringLiteral("0,500"), 0.5, 1, false},
                                  {QStringLiteral("1e300"), QStringLiteral("1300"), 1300, 0, true}};
    return all;
}

inline QStringList keys()
{
    QStringList out;
    for (const Typed &t : typed())
        out << t.keys;
    return out;
}

// What is wrong with a field of `decimals`, `largest` and decimal `mark` that showed
// `shown` after the keys of `input`, heard `beeps` beeps and read it as
// `read` (nothing when it refused it). Empty when all is so, and for an input
// not in the table.
inline QString fault(const QString &input, char16_t mark, int decimals, double largest, const QString &shown,
                     bool beeps, std::optional<double> read)
{
    for (const Typed &t : typed()) {
        if (t.keys != input)
            continue;
        QString expected = t.shown;
        expected.replace(u',', QChar(mark));
        if (shown != expected)
            return QStringLiteral("\"%1\" digitado ficou \"%2\", em vez de \"%3\"").arg(input, shown, expected);
        if (beeps != t.beeps)
            return QStringLiteral("\"%1\" digitado %2").arg(input, t.beeps ? QStringLiteral("não deu o bipe da tecla recusada")
                                                                         : QStringLiteral("deu um bipe"));
        if (decimals < t.decimals || t.value > largest)
            return read ? QStringLiteral("\"%1\" digitado num campo de %2 casas até %3 foi lido como %4, em vez de "
                                         "recusado")
                              .arg(input).arg(decimals).arg(largest, 0, 'g', 15).arg(*read, 0, 'g', 15)
                        : QString();
        if (!read)
            return QStringLiteral("\"%1\" digitado foi recusado, mas é %2").arg(input).arg(t.value, 0, 'g', 15);
        if (std::fabs(*read - t.value) > 1e-9)
            return QStringLiteral("\"%1\" digitado foi lido como %2, mas é %3")
                .arg(input).arg(*read, 0, 'g', 15).arg(t.value, 0, 'g', 15);
        return {};
    }
    return {};
}

} // namespace figurekeys
