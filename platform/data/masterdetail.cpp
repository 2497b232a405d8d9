#include "platform/data/query.h"

#include "platform/connection.h"
#include "platform/data/queryvalues.h"
#include "platform/data/rowasread.h"

#include <QScopeGuard>

#include <algorithm>

namespace platform {

using namespace datasetvalues;

// ---------------------------------------------------------------- master/detail

void Query::setMaster(Query *master, const QStringList &linkFields)
{
    if (m_master)
        std::erase(m_master->m_details, QPointer<Query>(this));
    m_master = master;
    m_linkFields = linkFields;
    if (!master)
        return;
    master->m_details.emplace_back(this);
    if (master->Active())
        master->reopenDetails();
}

void Query::reopenDetails()
{
    std::erase_if(m_details, [](const QPointer<Query> &d) { return d.isNull(); });
    // Without a current row, or on a row not yet stored, the master has no
    // detail rows in the database: a detail that knows its columns from an
    // earlier read is emptied without asking the server.
    const bool noStoredRow =
        m_cursor < 0 || (m_state == DatasetState::Insert && m_editRow &&
                         m_visible[size_t(m_cursor)] == m_editRow);
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        detail->Close();
        if (!Active())
            continue;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            detail->bind(link, f && m_cursor >= 0 ? currentValue(f->index()) : QVariant());
        }
        if (noStoredRow && detail->m_fieldsRead)
            detail->openEmpty();
        else
            detail->Open();
    }
}

// Open with no rows, on the columns of the last read of the same statement.
void Query::openEmpty()
{
    resetRows([&] { dropRows(); });
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::closeDetails()
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (detail)
            detail->Close();
    }
}

bool Query::detailsPending() const
{
    return std::any_of(m_details.begin(), m_details.end(), [](const QPointer<Query> &d) {
        return d && (d->hasPendingUpdates() ||
                     (d->m_modified && (d->m_state == DatasetState::Edit ||
                                        d->m_state == DatasetState::Insert)));
    });
}

// A detail row belongs to the master's current row, which the change puts
// into Edit so that the master's Post writes it.
void Query::requireMasterRow(const char *operation)
{
    if (!m_master)
        return;
    if (!m_master->Active() || m_master->m_cursor < 0)
        throw DatasetError(QStringLiteral("%1: %2 sem registro mestre.")
                               .arg(objectName(), QLatin1String(operation)));
    if (m_master->m_state == DatasetState::Browse)
        m_master->Edit();
}

void Query::fillLinkValues()
{
    if (!m_master)
        return;
    for (const QString &link : std::as_const(m_linkFields)) {
        const Field *mine = FindField(link);
        const Field *theirs = m_master->FindField(link);
        if (!mine || !theirs)
            continue;
        m_editRow->values[mine->index()] = m_master->currentValue(theirs->index());
        m_assigned[size_t(mine->index())] = true;
    }
}

void Query::cachePost()
{
    Row *row = m_editRow;
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingRow &p) { return p.row == row; });
    if (it == m_pending.end()) {
        m_pending.push_back({row, m_state == DatasetState::Insert, m_oldValues, m_assigned});
    } else {
        for (size_t i = 0; i < m_assigned.size() && i < it->assigned.size(); ++i)
            it->assigned[i] = it->assigned[i] || m_assigned[i];
    }
    m_editRow = nullptr;
    m_modified = false;
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    if (AfterPost)
        AfterPost(*this);
}

void Query::cacheDelete()
{
    requireMasterRow("Delete");
    Row *row = m_visible[size_t(m_cursor)];
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [&](const PendingRow &p) { return p.row == row; });
    const bool written = it == m_pending.end() || !it->insert;
    if (written) {
        const int key = keyIndex();
        if (key < 0)
            throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                                   .arg(objectName(), tableInfo().key));
        // The line as read, before any change of it kept in memory: its
        // delete is written over that alone.
        m_pendingDeletes.append(it == m_pending.end() ? row->values : it->oldValues);
    }
    if (it != m_pending.end())
        m_pending.erase(it);
    resetRows([&] {
        m_visible.erase(m_visible.begin() + m_cursor);
        m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const auto &r) { return r.get() == row; }));
        m_cursor = m_visible.empty() ? -1 : std::min(m_cursor, int(m_visible.size()) - 1);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

// Inside the master's Post transaction, after the master's row: the stored
// values are kept apart until the commit, so a rollback leaves every change
// pending as it was.
void Query::writeDetails(const QVariantList &masterValues)
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail)
            continue;
        detail->m_written.clear();
        detail->checkBrowseMode();
        QVariantList links;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            links.append(f ? masterValues.value(f->index()) : QVariant());
        }
        detail->m_written = detail->writePending(links);
    }
}

std::vector<QVariantList> Query::writePending(const QVariantList &links)
{
    std::vector<QVariantList> stored;
    if (!hasPendingUpdates())
        return stored;
    Connection &c = *connection();
    // A line deleted on screen goes only as it was shown: changed at another
    // workstation meanwhile, the whole Post is refused, naming what changed,
    // as a Delete of a row of its own is. Gone already, it is as asked.
    for (const QVariantList &read : std::as_const(m_pendingDeletes)) {
        const sql::RowAsRead asRead = deletedAsRead(read);
        QVariantMap now;
        const QString changed = sql::whatChanged(asRead, now, &c);
        if (changed == sql::kRowDeleted)
            continue;
        if (!changed.isEmpty())
            throw sql::RowChanged(changed);
        c.execute(QStringLiteral("delete from %1 where %2 = ?")
                .arg(quoteIdentifier(m_updateTable), quoteIdentifier(tableInfo().key)),
            {asRead.key});
    }
    const DatasetState state = m_state;
    Row *const editRow = m_editRow;
    const QVariantList oldValues = m_oldValues;
    const std::vector<bool> assigned = m_assigned;
    const auto restore = qScopeGuard([&] {
        m_state = state;
        m_editRow = editRow;
        m_oldValues = oldValues;
        m_assigned = assigned;
    });
    for (const PendingRow &pending : std::as_const(m_pending)) {
        Row row = *pending.row;
        m_assigned = pending.assigned;
        if (pending.insert) {
            for (int i = 0; i < m_linkFields.size(); ++i) {
                if (const Field *f = FindField(m_linkFields[i])) {
                    row.values[f->index()] = links.value(i);
                    m_assigned[size_t(f->index())] = true;
                }
            }
        }
        m_state = pending.insert ? DatasetState::Insert : DatasetState::Edit;
        m_oldValues = pending.oldValues;
        stored.push_back(writeRow(row));
    }
    return stored;
}

void Query::detailsWritten(const QVariantList &masterValues)
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail)
            continue;
        // Read again, the details are the stored row's: a new row is named
        // by the key the table gave it.
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            detail->bind(link, f ? masterValues.value(f->index()) : QVariant());
        }
        if (!detail->hasPendingUpdates())
            continue;
        // The rows written take the values stored (keys, defaults) where they
        // stand: the set and order of rows stay.
        int first = -1;
        int last = -1;
        for (size_t i = 0; i < detail->m_pending.size() && i < detail->m_written.size(); ++i) {
            Row *row = detail->m_pending[i].row;
            row->values = detail->m_written[i];
            const auto at = std::find(detail->m_visible.begin(), detail->m_visible.end(), row);
            if (at == detail->m_visible.end())
                continue;
            const int position = int(at - detail->m_visible.begin());
            first = first < 0 ? position : std::min(first, position);
            last = std::max(last, position);
        }
        detail->m_pending.clear();
        detail->m_pendingDeletes.clear();
        detail->m_written.clear();
        if (first >= 0)
            Q_EMIT detail->rowsChanged(first, last);
        Q_EMIT detail->dataChanged(nullptr);
    }
}

void Query::deleteDetailRows(const Row &masterRow)
{
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail || detail->m_updateTable.isEmpty() || detail->m_linkFields.isEmpty())
            continue;
        QStringList conditions;
        QVariantList values;
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            const Field *f = FindField(link);
            conditions.append(quoteIdentifier(link) + QStringLiteral(" = ?"));
            values.append(f ? masterRow.values.value(f->index()) : QVariant());
        }
        connection()->execute(QStringLiteral("delete from %1 where %2")
                .arg(quoteIdentifier(detail->m_updateTable),
                     conditions.join(QStringLiteral(" and "))),
            values);
    }
}

} // namespace platform
