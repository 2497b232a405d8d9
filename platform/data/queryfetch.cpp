#include "platform/data/query.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <limits>

namespace platform {

// New fields for the statement's columns; a field whose column is still
// there is kept, so what is bound to it stays bound.
void Query::rebuildFields(const QSqlRecord &record)
{
    std::vector<std::unique_ptr<Field>> fields;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sqlField = record.field(i);
        std::unique_ptr<Field> field;
        // A dataset opened again has its columns where they were.
        if (size_t(i) < m_fields.size() && m_fields[size_t(i)] &&
            m_fields[size_t(i)]->m_name.compare(sqlField.name(), Qt::CaseInsensitive) == 0)
            field = std::move(m_fields[size_t(i)]);
        for (auto &old : m_fields) {
            if (field)
                break;
            if (old && old->m_name.compare(sqlField.name(), Qt::CaseInsensitive) == 0)
                field = std::move(old);
        }
        if (!field)
            field.reset(new Field(this, i, sqlField.name()));
        field->m_index = i;
        field->m_name = sqlField.name();
        field->m_lowerName = field->m_name.toLower();
        field->m_table = sqlField.tableName();
        field->m_type = sqlField.metaType();
        field->m_autoIncrement = sqlField.isAutoValue();
        fields.push_back(std::move(field));
    }
    m_fields = std::move(fields);
    ++m_fieldsVersion;
    m_fieldByName.clear();
    m_columnFields.reset();
    m_heldColumns.reset();
}

bool Query::sameFields(const QSqlRecord &record) const
{
    // A statement prepared once describes its columns once: the record of
    // the run before, shared, tells it at a glance.
    if (record == m_fieldsRecord)
        return true;
    if (m_fields.size() != size_t(record.count()))
        return false;
    for (int i = 0; i < record.count(); ++i) {
        const Field *f = m_fields[size_t(i)].get();
        const QSqlField sqlField = record.field(i);
        if (!f || f->m_name != sqlField.name() || f->m_table != sqlField.tableName() ||
            f->m_type != sqlField.metaType() || f->m_autoIncrement != sqlField.isAutoValue())
            return false;
    }
    return true;
}

// Runs the statement and replaces fields and rows; the dataset is untouched
// when the statement fails, or gives no rows and onlyWhenFound is set (false
// then).
bool Query::fetch(const std::function<int()> &chooseCursor, bool onlyWhenFound, int pageRows)
{
    const int limit = m_paging ? std::max(m_paging->rows, pageRows) : 0;
    if (m_paging)
        bindPage(limit, nullptr, {});
    const QString shown = shownTable();
    const std::optional<quint64> changes =
        shown.isEmpty() ? std::nullopt : std::optional(connection()->changesSentTo(shown));
    StatementResult q = execute();
    const QSqlRecord record = q.record();
    std::vector<QVariantList> read = q.takeRows();
    if (onlyWhenFound && read.empty())
        return false;
    bool more = m_paging && int(read.size()) == limit;
    // Rows sorted or filtered in memory are all read first.
    if (more && (!m_sortField.isEmpty() || m_filtered)) {
        bindPage(std::numeric_limits<int>::max(), &read.back(),
                 [&](const QString &name) { return record.indexOf(name); });
        for (QVariantList &values : execute().takeRows())
            read.push_back(std::move(values));
        more = false;
    }
    if (OnRowsRead && !m_paging)
        OnRowsRead(record, read);
    takeRows(record, std::move(read), more, chooseCursor);
    m_readAtChanges = changes;
    return true;
}

// Replaces fields and rows with `read`, whose columns `record` describes.
void Query::takeRows(const QSqlRecord &record, std::vector<QVariantList> read, bool more,
                     const std::function<int()> &chooseCursor)
{
    // The same columns and as many rows as shown, none being edited nor kept
    // back, in the server's order: the rows take their new values in place
    // and a view redraws those that changed (a list read again after a line
    // was written), not the whole list with its titles.
    if (!read.empty() && read.size() == m_rows.size() && m_visible.size() == m_rows.size() &&
        m_sortField.isEmpty() && !m_filtered && !m_editRow && m_pending.empty() &&
        m_pendingDeletes.empty() && m_fieldsRead && sameFields(record)) {
        int first = -1;
        int last = -1;
        for (size_t i = 0; i < read.size(); ++i) {
            if (m_rows[i]->values == read[i])
                continue;
            m_rows[i]->values = std::move(read[i]);
            if (first < 0)
                first = int(i);
            last = int(i);
        }
        m_fieldsRecord = record;
        m_moreRows = more;
        m_cursor = chooseCursor();
        if (first >= 0)
            Q_EMIT rowsChanged(first, last);
        return;
    }
    std::vector<std::unique_ptr<Row>> rows;
    for (QVariantList &values : read) {
        auto row = std::make_unique<Row>();
        row->values = std::move(values);
        rows.push_back(std::move(row));
    }

    resetRows([&] {
        // A dataset opened again on the same columns keeps its fields and
        // what was worked out from them (names, the table's columns).
        if (!sameFields(record))
            rebuildFields(record);
        m_fieldsRecord = record;
        m_fieldsRead = true;
        m_rows = std::move(rows);
        m_moreRows = more;
        m_editRow = nullptr;
        m_pending.clear();
        m_pendingDeletes.clear();
        sortRows();
        rebuildVisible();
        m_cursor = chooseCursor();
    });
}

void Query::OpenRows(const QSqlRecord &columns, std::vector<QVariantList> rows)
{
    if (!m_updateTable.isEmpty() || m_master || !m_details.empty() || m_paging)
        throw DatasetError(QStringLiteral("%1: linhas dadas só num conjunto em consulta, sem tabela de "
                                          "gravação, mestre, detalhes nem páginas")
                               .arg(objectName()));
    setSql(QString());
    takeRows(columns, std::move(rows), false, [this] { return m_visible.empty() ? -1 : 0; });
    m_bof = true;
    m_eof = m_visible.empty();
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::setPaging(int rows, const QStringList &after)
{
    if (rows < 1 || after.isEmpty() || !m_updateTable.isEmpty() || m_master || !m_details.empty())
        throw DatasetError(QStringLiteral("%1: leitura por páginas só num conjunto em consulta, sem "
                                          "tabela de gravação, mestre nem detalhes")
                               .arg(objectName()));
    m_paging = Paging{rows, after};
}

// What the paged statement needs to read `rows` rows after the row `last`
// (from the start without one); `indexOf` finds a field's column in it.
void Query::bindPage(int rows, const QVariantList *last, const std::function<int(const QString &)> &indexOf)
{
    bind(QStringLiteral("linhas"), rows);
    bind(QStringLiteral("pagina"), last ? 1 : 0);
    for (const QString &name : std::as_const(m_paging->after)) {
        QVariant value;
        if (last) {
            const int column = indexOf(name);
            if (column < 0)
                throw DatasetError(QStringLiteral("%1: campo %2 não encontrado").arg(objectName(), name));
            value = (*last)[column];
        }
        bind(QStringLiteral("apos_") + name, value);
    }
}

void Query::fetchMore()
{
    if (!m_moreRows || !Active() || m_rows.empty())
        return;
    readMore(m_paging->rows);
}

void Query::fetchAll()
{
    if (m_moreRows && Active() && !m_rows.empty())
        readMore(std::numeric_limits<int>::max());
}

// Appends up to `rows` rows read after the last one read. Reached only with
// every row read in the server's order: sorting and filtering read them all.
void Query::readMore(int rows)
{
    bindPage(rows, &m_rows.back()->values, [this](const QString &name) { return FieldByName(name).index(); });
    std::vector<QVariantList> read = execute().takeRows();
    m_moreRows = int(read.size()) == rows;
    if (read.empty())
        return;
    const int first = int(m_visible.size());
    Q_EMIT rowsAboutToBeAppended(first, first + int(read.size()) - 1);
    for (QVariantList &values : read) {
        auto row = std::make_unique<Row>();
        row->values = std::move(values);
        m_visible.push_back(row.get());
        m_rows.push_back(std::move(row));
    }
    m_eof = false;
    Q_EMIT rowsAppended();
}

} // namespace platform
