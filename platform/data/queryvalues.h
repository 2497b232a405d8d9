#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <utility>

class QDateTime;

namespace platform {

struct ColumnInfo;

// The dataset (query.h) is one class in several files, one a concern:
// query.cpp (the statement, its parameters, opening and reading again),
// queryfields.cpp, queryfetch.cpp (rows and paging), querynavigation.cpp,
// queryediting.cpp (Post, Delete and the check that a row is still as read),
// queryfilter.cpp (filter and sort) and masterdetail.cpp.
//
// What the parts of the dataset (query*.cpp, masterdetail.cpp) share: a
// value read as a number, a text or a moment the way a field reads it, values
// compared for sorting, a value checked against its column, and a name quoted
// for SQL. Not for the screens: they read values through Field.
namespace datasetvalues {

inline bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

inline bool isFloatType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

double toFloat(const QVariant &v);
qint64 toInteger(const QVariant &v);
QString toText(const QVariant &v);
QDateTime toDateTime(const QVariant &v);

bool isIntegerColumn(const ColumnInfo &column);
// The values an integer column holds: its own type's range, or, for a field
// with no column, the range of its type.
std::pair<qint64, qint64> integerRange(const ColumnInfo *column, int metaTypeId);
// Why a text does not fit its column, or "".
QString lengthError(const ColumnInfo &column, const QString &text);

// Order of two values of one column; nulls first.
int compareValues(const QVariant &a, const QVariant &b);

QString quoteIdentifier(QString name);

} // namespace datasetvalues
} // namespace platform
