#pragma once

// Every row of a report's list, all its pages read, each row's fields joined
// by '|': for lists read a page at a time, whose grid holds only what was
// read so far.

#include "platform/data/query.h"
#include "platform/print/printdata.h"

#include <QStringList>

inline QStringList listedRows(const platform::Query &query, const QStringList &fields)
{
    QStringList read;
    const platform::QueryRows all(query);
    for (int row = 0; row < all.count(); ++row) {
        QStringList cells;
        for (const QString &field : fields)
            cells << all.value(row, field).toString();
        read << cells.join(u'|');
    }
    return read;
}

// The sum of a list's amounts, each as the program holds money.
inline platform::Money listedSum(const platform::Query &query, const QString &field)
{
    platform::Money sum;
    for (const QString &value : listedRows(query, {field}))
        sum += platform::Money::fromDouble(value.toDouble());
    return sum;
}
