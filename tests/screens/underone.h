#pragma once

// Figures under one as a scale, a calculator or a spreadsheet writes them (a
// weight under a kilo is a workshop's usual entry), each with the figure a
// person means by it. The figure sweeps hold what every field and grid cell
// reads against this table, not only against the program's own reader, so a
// field that reads them otherwise is found even where the readers agree with
// one another.

#include <QList>
#include <QString>

#include <cmath>
#include <optional>

namespace underone {

struct Figure
{
    QString text;
    double value;
    int decimals; // the fewest decimals a field needs to take it
};

inline const QList<Figure> &figures()
{
    static const QList<Figure> all{{QStringLiteral("0.5"), 0.5, 1},
                                   {QStringLiteral("0.500"), 0.5, 1},
                                   {QStringLiteral("0.006"), 0.006, 3},
                                   {QStringLiteral("0,500"), 0.5, 1}};
    return all;
}

inline QStringList texts()
{
    QStringList out;
    for (const Figure &f : figures())
        out << f.text;
    return out;
}

// What is wrong with a field of `decimals` that read `input` as `read`
// (nothing when it refused it): a field that keeps the figure's decimals
// takes it as meant, any other refuses it. Empty when all is so, and for an
// input not in the table.
inline QString fault(const QString &input, int decimals, std::optional<double> read)
{
    for (const Figure &f : figures()) {
        if (f.text != input)
            continue;
        if (decimals < f.decimals)
            return read ? QStringLiteral("\"%1\" num campo de %2 casas foi lido como %3, em vez de recusado")
                              .arg(input).arg(decimals).arg(*read, 0, 'g', 15)
                        : QString();
        if (!read)
            return QStringLiteral("\"%1\" foi recusado, mas é %2").arg(input).arg(f.value, 0, 'g', 15);
        if (std::fabs(*read - f.value) > 1e-12)
            return QStringLiteral("\"%1\" foi lido como %2, mas é %3")
                .arg(input).arg(*read, 0, 'g', 15).arg(f.value, 0, 'g', 15);
        return {};
    }
    return {};
}

} // namespace underone
