/*
 * Feeds a table view from a query's rows and keeps the view's current row and the query's record
 * in step. The query's signals become model resets, insertions and changes; data() reads cells
 * through a cache of resolved columns, and typed text reaches the field through setData(). The
 * view moves the query when its current row changes and follows when the query moves, m_syncing
 * keeping one from setting off the other. Rows added at the end skip the full layout:
 * rowsInserted() notes them and the next doItemsLayout() compares the last layout with the present
 * state.
 */
#include "platform/data/datasetmodel.h"

#include "platform/application.h"
#include "platform/data/captions.h"
#include "platform/data/query.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/numbers/format.h"
#include "platform/wayout.h"

#include <QAccessible>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {

DatasetModel::DatasetModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
    // A model must announce a change before and after it happens, so the query's signals are tied
    // in pairs; a begin without its end would leave the view waiting with stale indexes.
    connect(query, &Query::rowsAboutToReset, this, &DatasetModel::beginResetModel);
    connect(query, &Query::rowsReset, this, &DatasetModel::endResetModel);
    connect(query, &Query::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(query, &Query::rowsAppended, this, &DatasetModel::endInsertRows);
    connect(query, &Query::rowsChanged, this, [this](int first, int last) {
        if (columnCount() > 0)
            Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
    });
    // This signal carries no row, so the change is taken to be in the current one; with no current
    // row or no columns there is no valid index to report.
    connect(query, &Query::dataChanged, this, [this] {
        const int row = m_query->currentRow();
        if (row >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(query, &Query::scrolled, this,
            [this] { Q_EMIT currentRowChanged(m_query->currentRow()); });
}

void DatasetModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // The cache was worked out for the old columns. Zero differs from any nonzero fieldsVersion(),
    // so the next lookup works them out again though the fields themselves have not changed.
    m_resolvedFor = 0;
    endResetModel();
}

// Gives the cached settings and field index of a column, rebuilding the whole cache when the
// query's fields changed version. Null without a query or for a column out of range. The pointer
// lasts until the next rebuild, so it is not to be kept.
const DatasetModel::ResolvedColumn *DatasetModel::resolved(int column) const
{
    if (!m_query)
        return nullptr;
    if (m_resolvedFor != m_query->fieldsVersion()) {
        m_resolved.clear();
        const int count = columnCount();
        m_resolved.reserve(size_t(count));
        // These are the resolve functions and not columnAt() and fieldIndex(), which would call
        // back into resolved() before the version is stored and never end.
        for (int i = 0; i < count; ++i)
            m_resolved.push_back({resolveColumn(i), resolveFieldIndex(i)});
        m_resolvedFor = m_query->fieldsVersion();
    }
    return column >= 0 && size_t(column) < m_resolved.size() ? &m_resolved[size_t(column)] : nullptr;
}

GridColumn DatasetModel::columnAt(int column) const
{
    if (const ResolvedColumn *r = resolved(column))
        return r->column;
    return resolveColumn(column);
}

// Starts from the grid's own settings and lets the field fill just what they leave empty: a column
// with a caption and no alignment keeps its caption and takes the field's alignment. A column
// whose field is not in the query is captioned by its field name.
GridColumn DatasetModel::resolveColumn(int column) const
{
    GridColumn c;
    const Field *field = nullptr;
    if (!m_columns.isEmpty()) {
        c = m_columns.value(column);
        field = m_query ? m_query->FindField(c.field) : nullptr;
    } else if (m_query && column >= 0 && column < m_query->FieldCount()) {
        // Every column of the statement by its place: two tables' columns of
        // one name (a customer's and an order's) each keep their own.
        field = &m_query->fieldAt(column);
        c.field = field->fieldName();
    }
    if (field) {
        if (c.caption.isEmpty())
            c.caption = field->displayLabel();
        if (!c.alignment)
            c.alignment = field->alignment();
        if (c.format.isEmpty())
            c.format = field->displayFormat();
    } else if (c.caption.isEmpty()) {
        c.caption = c.field;
    }
    return c;
}

QList<GridColumn> DatasetModel::columns() const
{
    QList<GridColumn> list;
    for (int i = 0; i < columnCount(); ++i)
        list.append(columnAt(i));
    return list;
}

int DatasetModel::fieldIndex(int column) const
{
    if (const ResolvedColumn *r = resolved(column))
        return r->field;
    return resolveFieldIndex(column);
}

// Without declared columns the column number is the field's place; with them the field is sought
// by name. Callers take any negative result as a column with no field behind it.
int DatasetModel::resolveFieldIndex(int column) const
{
    if (!m_query)
        return -1;
    if (m_columns.isEmpty())
        return column < m_query->FieldCount() ? column : -1;
    const Field *field = m_query->FindField(m_columns.value(column).field);
    return field ? field->index() : -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a row, hence 0 for a valid parent. The count is of the rows read
    // so far and grows as fetchMore() brings others.
    return parent.isValid() || !m_query ? 0 : m_query->readRowCount();
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_query && m_query->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_query)
        return;
    // The view asks from its own event handling: an error must not unwind
    // through it. The server's error has already been shown.
    guarded([this] {
        // A DatabaseError stops here, already shown; any other exception goes on to guarded().
        try {
            m_query->fetchMore();
        } catch (const DatabaseError &) {
        }
    });
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_query)
        return 0;
    return m_columns.isEmpty() ? m_query->FieldCount() : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_query)
        return {};
    const ResolvedColumn *column = resolved(index.column());
    static const GridColumn none;
    const GridColumn &settings = column ? column->column : none;
    const int fieldIdx = column ? column->field : -1;
    switch (role) {
    case Qt::DisplayRole: {
        if (fieldIdx < 0)
            return {};
        const Field &field = m_query->fieldAt(fieldIdx);
        const QVariant value = m_query->valueAt(index.row(), fieldIdx);
        // The format comes from the declared column, not from the resolved settings, where the
        // field's own format may have filled the gap. Only a format given to the grid overrides
        // the field's displayTextOf(); nulls and fields that are not numeric go to displayTextOf()
        // even then.
        const QString &format = index.column() < m_columns.size() ? m_columns.at(index.column()).format
                                                                  : none.format;
        if (!format.isEmpty() && field.isNumeric() && !value.isNull())
            return FormatFloat(format, value.toDouble());
        return field.displayTextOf(value);
    }
    case Qt::EditRole: {
        // The plain value, as a bound edit shows it while focused.
        if (fieldIdx < 0)
            return {};
        QString text;
        const Field &field = m_query->fieldAt(fieldIdx);
        // AsString() takes no row, so it is called inside readRow(), which is told the row; the
        // text is copied out to a variable that outlives the callback.
        m_query->readRow(index.row(), [&] { text = field.AsString(); });
        return text;
    }
    case Qt::UserRole:
        return fieldIdx < 0 ? QVariant() : m_query->valueAt(index.row(), fieldIdx);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(settings.alignment);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        RowStyle style;
        if (rowStyle)
            m_query->readRow(index.row(), [&] { style = rowStyle(*m_query, index.row()); });
        QBrush brush = role == Qt::BackgroundRole ? style.background : style.foreground;
        // The row's style wins over the column's background, which shows only where the row sets
        // none. The foreground has no column setting to fall back on.
        if (role == Qt::BackgroundRole && brush.style() == Qt::NoBrush)
            brush = settings.background;
        return brush.style() == Qt::NoBrush ? QVariant() : QVariant(brush);
    }
    case Qt::FontRole: {
        RowStyle style;
        if (rowStyle)
            m_query->readRow(index.row(), [&] { style = rowStyle(*m_query, index.row()); });
        const bool bold = style.bold || settings.bold;
        // No font at all leaves the cell with the view's own. When one is returned, the delegate
        // takes from it just the attributes set here and the rest from the view.
        if (!style.strikeOut && !bold)
            return {};
        QFont font;
        font.setStrikeOut(style.strikeOut);
        font.setBold(bold);
        return font;
    }
    default:
        return {};
    }
}

// A cell is editable when the model is, its column is not read-only and a field stands behind it.
// setData() asks these same flags, so it may count on a valid index and a field.
Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && index.isValid() && fieldIndex(index.column()) >= 0 &&
        !m_columns.value(index.column()).readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    bool accepted = false;
    QString refusal;
    guarded([&] {
        Field &field = m_query->fieldAt(fieldIndex(index.column()));
        // Record numbers start at 1 and rows at 0: row 4 is record 5. Moving comes before editing,
        // so that the text lands in the record the cell belongs to.
        if (m_query->currentRow() != index.row())
            m_query->setRecNo(index.row() + 1);
        // The move may not have happened, and writing then would change another record. Text equal
        // to the field's ends here too, so opening a cell and leaving it untouched does not put
        // the dataset in edit; setData() then returns false with no refusal.
        if (m_query->currentRow() != index.row() || field.AsString() == text)
            return;
        const auto editing = [this] {
            return m_query->State() == DatasetState::Edit ||
                   m_query->State() == DatasetState::Insert;
        };
        if (!editing() && (m_query->autoEdit() || m_startsEdit))
            m_query->Edit();
        if (!editing())
            return;
        // Refused in the words a bound edit of the same column uses (why,
        // quoting what was typed), not a bare "not valid".
        refusal = namingField(field.textError(text), columnAt(index.column()).caption);
        accepted = refusal.isEmpty() && field.setText(text);
    });
    // Recorded before the warning is shown, and cleared when nothing was refused: closeEditor()
    // reads it to keep the refused cell's editor open.
    m_refused = refusal.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(index);
    if (!refusal.isEmpty())
        platform::Warn(nullptr, refusal, platform::titles::Atencao);
    return accepted;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnAt(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void DatasetModel::sort(int column, Qt::SortOrder order)
{
    const int field = fieldIndex(column);
    // fieldIndex() is negative without a query, so this test also guards m_query.
    if (field >= 0)
        m_query->sortBy(m_query->fieldAt(field).fieldName(), order);
}

// The first click on a title sorts ascending, the second descending, the third ascending again. A
// click on another title starts from ascending, since the present sort field no longer matches.
void DatasetModel::titleClicked(int column)
{
    const int field = fieldIndex(column);
    if (field < 0)
        return;
    const QString name = m_query->fieldAt(field).fieldName();
    const bool ascending = m_query->sortField().compare(name, Qt::CaseInsensitive) == 0 &&
                           m_query->sortOrder() == Qt::AscendingOrder;
    m_query->sortBy(name, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QVariantList DatasetModel::valuesOf(const QList<int> &rows, const QString &field) const
{
    QVariantList values;
    const Field &f = m_query->FieldByName(field);
    for (const int row : rows)
        values.append(m_query->valueAt(row, f.index()));
    return values;
}

// ---------------------------------------------------------------- DBGrid

namespace {

// The grid's titles. Rows read again make the view lay itself out again,
// which asks the titles' height, and the header measures every caption anew
// after any change of the model; the measure is kept while what it depends
// on (captions, hidden columns, sort mark, font and style) stays the same.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override
    {
        Measured now = measured();
        // The hint is measured again when there is none yet or when anything in Measured differs.
        // Whatever else comes to affect the height of the titles must be added to Measured, or an
        // old height stays in use.
        if (!m_size.isValid() || !(now == m_sizeFor)) {
            m_size = QHeaderView::sizeHint();
            m_sizeFor = std::move(now);
        }
        return m_size;
    }

private:
    struct Measured
    {
        QStringList captions;
        QList<bool> hidden;
        QFont font;
        const QStyle *style = nullptr;
        int sortSection = -1;
        Qt::SortOrder sortOrder = Qt::AscendingOrder;
        bool operator==(const Measured &) const = default;
    };

    Measured measured() const
    {
        Measured m;
        for (int i = 0; i < count(); ++i) {
            m.hidden.append(isSectionHidden(i));
            m.captions.append(model() ? model()->headerData(i, orientation()).toString()
                                      : QString());
        }
        m.font = font();
        m.style = style();
        // A hidden sort mark counts as -1, so showing or hiding it changes the measure even when
        // the section stays the same.
        m.sortSection = isSortIndicatorShown() ? sortIndicatorSection() : -1;
        m.sortOrder = sortIndicatorOrder();
        return m;
    }

    mutable QSize m_size;
    mutable Measured m_sizeFor;
};

} // namespace

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setHorizontalHeader(new GridHeader(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_model)
            return;
        // The mark is set after the sort and from the query's own order, so it shows what the
        // query holds and not what the click asked for. A title with no field hides the mark.
        guarded([&] { m_model->titleClicked(section); });
        Query *q = m_model->query();
        const int field = m_model->fieldIndex(section);
        horizontalHeader()->setSortIndicatorShown(field >= 0);
        if (field >= 0)
            horizontalHeader()->setSortIndicator(section, q->sortOrder());
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT rowDoubleClicked();
    });
}

// Replaces the model with one for the given query, which must not be null: its current row is read
// at the end. The columns are set before the view sees the model, and the forgotten m_widthsFor
// makes the given widths apply even when the field names are the same as before.
void DBGrid::setDataset(Query *query, const QList<GridColumn> &columns)
{
    delete m_model;
    m_model = new DatasetModel(query, this);
    m_model->setColumns(columns);
    m_model->setEditable(m_editable);
    m_model->m_startsEdit = m_startsEdit;
    m_widthsFor.clear();
    setModel(m_model);
    applyColumnWidths();
    connect(m_model, &DatasetModel::currentRowChanged, this, &DBGrid::followDataset);
    // Connected after setModel(), so the view's own handling of the reset, which drops the current
    // index, runs first and the query's row is selected afterwards.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        followDataset(m_model->query()->currentRow());
    });
    // setModel() gives the view a new selection model, so this connection has to be made after it.
    // While the query moves, m_syncing makes followDataset() return at once; it is lowered again
    // before the check below, which must be able to put the selection back.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid())
                    return;
                Query *q = m_model->query();
                m_syncing = true;
                guarded([&] { q->setRecNo(current.row() + 1); });
                m_syncing = false;
                // A refused or failed post keeps the dataset where it was.
                if (q->currentRow() != current.row())
                    followDataset(q->currentRow());
            });
    followDataset(query->currentRow());
}

void DBGrid::setEditable(bool on, bool startsEdit)
{
    m_editable = on;
    m_startsEdit = startsEdit;
    if (m_model) {
        m_model->setEditable(on);
        m_model->m_startsEdit = startsEdit;
    }
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

Query *DBGrid::dataset() const
{
    return m_model ? m_model->query() : nullptr;
}

void DBGrid::followDataset(int row)
{
    if (m_syncing || !m_model)
        return;
    m_syncing = true;
    if (row < 0) {
        selectionModel()->clearSelection();
    } else {
        const QModelIndex current = currentIndex();
        // The current column is kept, so a move of the query changes the row and does not throw
        // the user back to the first column.
        const QModelIndex target = m_model->index(row, current.isValid() ? current.column() : 0);
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
        scrollTo(target);
    }
    m_syncing = false;
}

void DBGrid::applyColumnWidths()
{
    // The names alone tell a new set of columns, and the grid asks at every
    // reading of the rows: the columns' own settings are worked out only for
    // a new set.
    QStringList fields;
    const int count = m_model->columnCount();
    fields.reserve(count);
    for (int i = 0; i < count; ++i)
        fields.append(m_model->m_columns.isEmpty() ? m_model->query()->fieldAt(i).fieldName()
                                                   : m_model->m_columns.at(i).field);
    // Only a new set of columns takes the given widths, so a column the user
    // widened stays so while the rows are read again.
    if (fields == m_widthsFor)
        return;
    m_widthsFor = fields;
    const QList<GridColumn> columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        // A negative width means none was given, and the column keeps the one the view has.
        if (columns[i].width >= 0)
            setColumnWidth(i, columns[i].width);
    }
}

QVariantList DBGrid::selectedValues(const QString &field) const
{
    if (!m_model)
        return {};
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection lists rows in no promised order; sorting returns the values from top to bottom
    // as shown.
    std::sort(rows.begin(), rows.end());
    return m_model->valuesOf(rows, field);
}

// What decides where the rows are drawn: counts, viewport size and scroll positions. Two equal
// snapshots mean the drawn rows are still in place; a row count of -1 stands for no usable layout.
DBGrid::LaidOut DBGrid::laidOut() const
{
    return {m_model ? m_model->rowCount() : -1, m_model ? m_model->columnCount() : -1,
            viewport()->size(), horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// With 100 rows laid out, rows 100 to 149 making 150 in all set m_appendedFrom to 100, and a
// further 150 to 199 before the next layout leaves it there. Any other insertion sets the laid out
// rows to -1, which forces the full layout.
void DBGrid::rowsInserted(const QModelIndex &parent, int start, int end)
{
    // Only rows after the last one laid out leave the rows above where they
    // were drawn.
    if (!parent.isValid() && m_model && m_laidOut.rows >= 0 && start >= m_laidOut.rows &&
        end + 1 == m_model->rowCount() && (m_appendedFrom < 0 || m_appendedFrom <= start))
        m_appendedFrom = m_appendedFrom < 0 ? start : m_appendedFrom;
    else
        m_laidOut.rows = -1;
    QTableView::rowsInserted(parent, start, end);
}

void DBGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The rows below move up: the next layout draws everything.
    m_laidOut.rows = -1;
    m_appendedFrom = -1;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void DBGrid::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                         const QList<int> &roles)
{
    // A row's values changed: that row is drawn again, not the whole list (a
    // view draws everything again for any change of more than one cell).
    // Cells edited in place keep the view's own handling of their editors,
    // and a screen reader the view's notice of the change.
    if (m_editable || !topLeft.isValid() || !bottomRight.isValid() ||
        topLeft.parent().isValid() || !isVisible() || QAccessible::isActive()) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // For rows 20 high, rows 2 to 4 with the first at 40 end at 80 + 20 = 100, so a strip 60 high
    // is drawn. Rows wholly above the viewport are skipped.
    const int top = rowViewportPosition(topLeft.row());
    const int bottom = rowViewportPosition(bottomRight.row()) + rowHeight(bottomRight.row());
    if (top < 0 && bottom <= 0)
        return;
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

void DBGrid::reset()
{
    m_laidOut.rows = -1;
    m_appendedFrom = -1;
    QTableView::reset();
}

// Takes the short way when rows were only appended, else the full layout. Both notes are read
// first and m_appendedFrom is cleared at once, so one append serves one layout.
void DBGrid::doItemsLayout()
{
    const int from = m_appendedFrom;
    const LaidOut before = m_laidOut;
    m_appendedFrom = -1;
    if (from >= 0 && before.rows >= 0) {
        // The scroll range must grow for the new rows to be reachable. This may also bring up a
        // scroll bar and shrink the viewport, so the snapshot is taken after it.
        updateGeometries();
        LaidOut now = laidOut();
        LaidOut expected = before;
        // The row count is the one difference allowed. From 100 rows to 150, all else equal, the
        // old rows stay drawn and the strip starts under row 99; a scroll or resize in between
        // fails the comparison.
        expected.rows = now.rows;
        if (now == expected && from == before.rows && now.rows > before.rows) {
            m_laidOut = now;
            // The rows added, and the empty space below them, drawn anew.
            const int top = from > 0 ? rowViewportPosition(from - 1) + rowHeight(from - 1)
                                     : 0;
            viewport()->update(QRect(0, top, viewport()->width(), viewport()->height() - top));
            // The full layout is skipped here, so the header's updates, if switched off, are
            // turned on again by hand.
            if (!verticalHeader()->updatesEnabled())
                verticalHeader()->setUpdatesEnabled(true);
            return;
        }
    }
    QTableView::doItemsLayout();
    m_laidOut = laidOut();
}

// With the focus on a way out, the typed text is dropped before it reaches setData(), so no
// refusal is shown to someone who is leaving.
void DBGrid::commitData(QWidget *editor)
{
    if (isWayOut(QApplication::focusWidget()))
        return;
    QTableView::commitData(editor);
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Only the cell still being typed in keeps its editor: one left for
    // another row is closed as the view moves on.
    const bool refused = m_model && m_model->m_refused.isValid() && m_model->m_refused == currentIndex();
    // Cleared whatever follows, so one refusal holds the editor once and a later close is judged
    // by its own commit. Escape closes with RevertModelCache and is let through, or a refused cell
    // could not be abandoned.
    if (m_model)
        m_model->m_refused = QPersistentModelIndex();
    if (refused && hint != QAbstractItemDelegate::RevertModelCache &&
        !isWayOut(QApplication::focusWidget())) {
        editor->setFocus();
        return;
    }
    QTableView::closeEditor(editor, hint);
}

// The decimal mark for typing in this cell, or none when its field has no typed number rule;
// edit() chooses its path by this.
std::optional<char16_t> DBGrid::figureMark(const QModelIndex &index) const
{
    if (!m_model || !index.isValid())
        return std::nullopt;
    const int field = m_model->fieldIndex(index.column());
    if (field < 0)
        return std::nullopt;
    if (const std::optional<TypedNumber> rule = m_model->query()->fieldAt(field).typedNumber())
        return rule->mark;
    return std::nullopt;
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const std::optional<char16_t> mark = figureMark(index);
    if (!mark) {
        const bool opened = QTableView::edit(index, trigger, event);
        // Editors of cells without a mark are labelled false, so that the search further down,
        // which looks at all line edits in the viewport, does not take one for a new figure
        // editor.
        for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>()) {
            if (!editor->property("tarveloFigureKeys").isValid())
                editor->setProperty("tarveloFigureKeys", false);
        }
        return opened;
    }
    // The key that opens the cell replaces what it showed: it goes into an
    // empty text.
    std::optional<QKeyEvent> replaced;
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->text().size() == 1 && key->text().at(0).isPrint()) {
            QChar c = key->text().at(0);
            decimalKey(c, QString(), *mark);
            // decimalKey() left no character: the key is reported as handled and no editor opens.
            if (c.isNull())
                return true;
            if (c != key->text().at(0)) {
                // The base class gets a key event with the changed character. It lives in a
                // variable declared outside this block because the event must last through the
                // call to edit() below.
                replaced.emplace(QEvent::KeyPress, int(c.unicode()), key->modifiers(), QString(c));
                event = &*replaced;
            }
        }
    }
    const bool opened = QTableView::edit(index, trigger, event);
    // The editor made for the cell takes the rest of the figure's keys.
    for (QLineEdit *editor : viewport()->findChildren<QLineEdit *>()) {
        // An editor already labelled has its handler or needs none; a second one would pass the
        // same key through decimalKey() twice.
        if (editor->property("tarveloFigureKeys").isValid())
            continue;
        editor->setProperty("tarveloFigureKeys", true);
        const char16_t cellMark = *mark;
        // The handler outlives this call, so it holds its own copy of the mark. It judges each key
        // by the text beside the selection, since the selected part is about to be replaced.
        onKeyPress(editor, [editor, cellMark](QChar &key) {
            decimalKey(key, textBesideSelection(editor), cellMark);
        });
    }
    return opened;
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter that ends the typing of a cell comes up from the cell's editor:
    // it does not pick the row.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace platform
