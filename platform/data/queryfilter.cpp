/*
 * Chooses which of the rows held are visible, and in what order. m_rows owns the rows and
 * m_visible points into it, so a sort must be followed by rebuildVisible. Both setFiltered and
 * sortBy settle any edit, read the remaining rows, rebuild between the two reset signals and put
 * the cursor back on the row it was on.
 */
#include "platform/data/query.h"

#include "platform/data/queryvalues.h"

#include <QScopeGuard>

#include <algorithm>

namespace platform {

using namespace datasetvalues;

// ---------------------------------------------------------------- filter and sort

void Query::resetRows(const std::function<void()> &change)
{
    Q_EMIT rowsAboutToReset();
    change();
    Q_EMIT rowsReset();
}

// The row being edited always passes, so it cannot vanish while its values change. For the others
// m_readRow is pointed at the row, so that the predicate's fields read that row and not the one
// under the cursor.
bool Query::matches(const Row &row) const
{
    if (!m_filtered || !m_filter || &row == m_editRow)
        return true;
    const Row *previous = m_readRow;
    m_readRow = &row;
    const auto restore = qScopeGuard([&] { m_readRow = previous; });
    return m_filter(*this);
}

void Query::rebuildVisible()
{
    m_visible.clear();
    for (const auto &row : m_rows) {
        if (matches(*row))
            m_visible.push_back(row.get());
    }
}

void Query::sortRows()
{
    // An unknown sort field leaves the order as it is.
    const Field *field = m_sortField.isEmpty() ? nullptr : FindField(m_sortField);
    if (!field)
        return;
    const int column = field->index();
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto &a, const auto &b) {
        const int order = compareValues(a->values[column], b->values[column]);
        // Swapping the test, rather than reversing the list, keeps equal rows in their earlier
        // order when descending too; nulls then come last.
        return descending ? order > 0 : order < 0;
    });
}

void Query::setFilter(std::function<bool(const Query &)> predicate)
{
    m_filter = std::move(predicate);
    if (m_filtered)
        setFiltered(true);
}

void Query::setFiltered(bool on)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    // A filter over a partly read list would judge only the pages held.
    if (on)
        fetchAll();
    m_filtered = on;
    if (!Active())
        return;
    // Remembered by pointer, since its position changes. With the cursor on C of A, B, C, D, a
    // filter leaving C and D puts it at 0; one that hides C puts it on the first visible row, or
    // at -1 if there is none.
    Row *current = m_cursor >= 0 ? m_visible[size_t(m_cursor)] : nullptr;
    resetRows([&] {
        rebuildVisible();
        const auto it = std::find(m_visible.begin(), m_visible.end(), current);
        m_cursor =
            it != m_visible.end() ? int(it - m_visible.begin()) : (m_visible.empty() ? -1 : 0);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::sortBy(const QString &fieldName, Qt::SortOrder order)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (!fieldName.isEmpty() && Active()) {
        // Called for its exception: an unknown name is refused before the sort settings change.
        FieldByName(fieldName);
        fetchAll();
    }
    m_sortField = fieldName;
    m_sortOrder = order;
    // An empty name drops the sort setting but does not put the rows back in their earlier order.
    if (!Active() || fieldName.isEmpty())
        return;
    Row *current = m_cursor >= 0 ? m_visible[size_t(m_cursor)] : nullptr;
    resetRows([&] {
        sortRows();
        rebuildVisible();
        const auto it = std::find(m_visible.begin(), m_visible.end(), current);
        m_cursor =
            it != m_visible.end() ? int(it - m_visible.begin()) : (m_visible.empty() ? -1 : 0);
    });
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

} // namespace platform
