/*
 * Moves the cursor over the visible rows, reading further pages as they are needed. Each move
 * first calls checkBrowseMode and gives up if the dataset is still in Edit or Insert. The m_bof
 * and m_eof flags are set before moveTo, because moveTo runs the listeners, and they may read
 * them.
 */
#include "platform/data/query.h"

#include "platform/data/queryvalues.h"
#include "platform/numbers/format.h"

#include <algorithm>

namespace platform {

using namespace datasetvalues;

// ---------------------------------------------------------------- navigation

int Query::RecordCount() const
{
    // The count of a paged list is that of all its rows: reading the rest
    // changes what is held, not what the dataset is.
    const_cast<Query *>(this)->fetchAll();
    return int(m_visible.size());
}

// Counts from 1; 0 means that there is no current row.
int Query::RecNo() const
{
    return m_cursor + 1;
}

// Tells listeners only when the position changes. Code that may put another row at the same
// position, as filtering and sorting do, has to call afterScroll itself.
void Query::moveTo(int visibleRow)
{
    const bool moved = visibleRow != m_cursor;
    m_cursor = visibleRow;
    if (moved) {
        Q_EMIT dataChanged(nullptr);
        afterScroll();
    }
}

// Details are reopened first, so that the signal's receivers and the AfterScroll hook find them
// matching the new row.
void Query::afterScroll()
{
    reopenDetails();
    Q_EMIT scrolled();
    if (AfterScroll)
        AfterScroll(*this);
}

void Query::First()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    m_bof = true;
    m_eof = m_visible.empty();
    if (!m_visible.empty())
        moveTo(0);
}

void Query::Next()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    // At the last row held, another page is asked for before deciding. With 50 rows held and the
    // cursor at 49, the move goes to 50 if a row came; otherwise the cursor stays and m_eof is
    // set. A loop until the end thus visits the last row once.
    if (m_cursor + 1 >= readRowCount())
        fetchMore();
    if (m_cursor + 1 < readRowCount()) {
        m_bof = m_eof = false;
        moveTo(m_cursor + 1);
    } else {
        m_eof = true;
    }
}

void Query::Prior()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    if (m_cursor > 0) {
        m_bof = m_eof = false;
        moveTo(m_cursor - 1);
    } else {
        // Set only by trying to go before the first row: arriving at row 0 from row 1 leaves it
        // false.
        m_bof = true;
    }
}

void Query::Last()
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    // The true last row is known only once all pages are read.
    fetchAll();
    m_eof = true;
    m_bof = m_visible.empty();
    if (!m_visible.empty())
        moveTo(RecordCount() - 1);
}

void Query::setRecNo(int recNo)
{
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert || m_visible.empty())
        return;
    fetchAll();
    m_bof = m_eof = false;
    // Out of range numbers go to the nearest end: of 120 rows, 0 gives the first and 500 the last.
    // The check for an empty list above keeps the clamp's bounds in order.
    moveTo(std::clamp(recNo, 1, RecordCount()) - 1);
}

// Searches from the first row, not from the cursor, and moves to the first match. When nothing
// matches the cursor stays, but every page has been read. An unknown field throws.
bool Query::Locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    const Field &field = FieldByName(fieldName);
    checkBrowseMode();
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return false;
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool partial = options.testFlag(LocateOption::PartialKey);
    const int id = field.type().id();

    // What is looked for is worked out once, not at every row: a navigation
    // set holds thousands.
    const bool wantedNull = isNull(value);
    // A partial search compares text even in number and date columns, so "12" finds 123.
    const bool numeric = !partial && (isIntegerType(id) || isFloatType(id));
    const bool dated = !partial && (id == QMetaType::QDate || id == QMetaType::QDateTime);
    std::optional<double> wantedNumber;
    if (numeric && !wantedNull) {
        const int vid = value.metaType().id();
        if (isIntegerType(vid) || isFloatType(vid)) {
            wantedNumber = value.toDouble();
        } else {
            // What is looked for is held as text (typed into a search).
            const QString text = value.toString().trimmed();
            // A comma in the text makes it the decimal mark, otherwise the dot is. Text that is no
            // number leaves wantedNumber empty, and then no row matches.
            wantedNumber = TryStrToFloat(text, text.contains(u',') ? u',' : u'.');
        }
    }
    const QDateTime wantedMoment = dated && !wantedNull ? toDateTime(value) : QDateTime();
    // A date sought in a text column is written as dd/MM/yyyy, the form toText gives dates.
    const QString wantedText = numeric || dated || wantedNull ? QString()
                               : value.metaType().id() == QMetaType::QDate ? toText(value)
                                                                           : value.toString();
    const auto matchesValue = [&](const QVariant &v) {
        if (wantedNull)
            return isNull(v);
        if (isNull(v))
            return false;
        if (numeric)
            return wantedNumber && toFloat(v) == *wantedNumber;
        if (dated)
            return toDateTime(v) == wantedMoment;
        const QString fieldText = toText(v);
        return partial ? fieldText.startsWith(wantedText, cs) : fieldText.compare(wantedText, cs) == 0;
    };

    for (size_t i = 0;; ++i) {
        // Pages are read only when the rows held run out, so an early match costs no further
        // reading; a fetch that adds no row ends the search.
        if (i == m_visible.size()) {
            fetchMore();
            if (i == m_visible.size())
                return false;
        }
        if (matchesValue(m_visible[i]->values[field.index()])) {
            m_bof = m_eof = false;
            moveTo(int(i));
            return true;
        }
    }
}

} // namespace platform
