#pragma once

#include "platform/data/query.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// Rows a printout reads, as a window's open dataset holds them.
class ReportRows
{
public:
    virtual ~ReportRows() = default;
    virtual int count() const = 0;
    virtual bool hasField(const QString &field) const = 0;
    // An unknown field reads as nothing.
    virtual QVariant value(int row, const QString &field) const = 0;
};

// Rows given in code.
class TableRows : public ReportRows
{
public:
    explicit TableRows(const QStringList &fields, const QList<QVariantList> &rows = {})
        : m_fields(fields), m_rows(rows)
    {
    }
    void append(const QVariantList &row) { m_rows.append(row); }
    int count() const override { return int(m_rows.size()); }
    bool hasField(const QString &field) const override;
    QVariant value(int row, const QString &field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

// The visible rows of an open dataset in its current order, cursor untouched.
class QueryRows : public ReportRows
{
public:
    explicit QueryRows(const Query &query) : m_query(query) {}
    int count() const override { return m_query.Active() ? m_query.RecordCount() : 0; }
    bool hasField(const QString &field) const override { return m_query.FindField(field); }
    QVariant value(int row, const QString &field) const override
    {
        const Field *f = m_query.FindField(field);
        return f ? m_query.valueAt(row, f->index()) : QVariant();
    }
    // The row the dataset's cursor is on (-1 when none).
    int current() const { return m_query.currentRow(); }

private:
    const Query &m_query;
};

// A value as a printout shows it: numbers through a FormatFloat mask (a text
// that reads as a number too, as decimal columns come), in the general format
// without one; Money as a number; dates and times through a date format
// (dd/MM/yyyy without one); anything else as its text; null as nothing.
QString formatPrintValue(const QVariant &value, const QString &format = {});
// The value as a number, when it is one or reads as one.
std::optional<double> printNumber(const QVariant &value);

} // namespace platform
