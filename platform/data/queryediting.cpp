#include "platform/data/query.h"

#include "platform/connection.h"
#include "platform/data/captions.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/figurename.h"
#include "platform/data/queryvalues.h"
#include "platform/data/rowasread.h"
#include "platform/valuerefusal.h"
#include "platform/wayout.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace datasetvalues;

QString shownText(const Field &field, const QVariant &value)
{
    const QString text = field.displayTextOf(value).trimmed();
    return text.isEmpty() ? QStringLiteral("vazio") : text;
}

// The label a layout puts just before the control: the one at its left in a
// grid, its row's label in a form, the item before it in a row of a box.
static const QLabel *labelBefore(const QWidget *control)
{
    QWidget *parent = control->parentWidget();
    if (!parent)
        return nullptr;
    QList<QLayout *> layouts = parent->findChildren<QLayout *>();
    if (parent->layout())
        layouts.prepend(parent->layout());
    for (QLayout *layout : std::as_const(layouts)) {
        const int index = layout->indexOf(const_cast<QWidget *>(control));
        if (index < 0)
            continue;
        if (auto *form = qobject_cast<QFormLayout *>(layout))
            return qobject_cast<const QLabel *>(form->labelForField(const_cast<QWidget *>(control)));
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            return left ? qobject_cast<const QLabel *>(left->widget()) : nullptr;
        }
        if (qobject_cast<QBoxLayout *>(layout) && index > 0 && layout->itemAt(index - 1))
            return qobject_cast<const QLabel *>(layout->itemAt(index - 1)->widget());
        return nullptr;
    }
    return nullptr;
}

static QString fieldCaptionText(QString text)
{
    text.remove(u'&');
    text = text.simplified();
    // "Valor:", "Referência..:": the caption without what leads to the field.
    if (text.endsWith(u':')) {
        while (!text.isEmpty() && (text.endsWith(u':') || text.endsWith(u'.')))
            text.chop(1);
    }
    return text.trimmed();
}

QString controlCaption(const QWidget *control)
{
    QWidget *window = control ? control->window() : nullptr;
    if (!window)
        return {};
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->buddy() == control && !fieldCaptionText(label->text()).isEmpty())
            return fieldCaptionText(label->text());
    }
    // A check box or a group of choices says what it is itself; another
    // control, by the label its layout puts just before it.
    if (const auto *box = qobject_cast<const QAbstractButton *>(control); box && !fieldCaptionText(box->text()).isEmpty())
        return fieldCaptionText(box->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(control); group && !fieldCaptionText(group->title()).isEmpty())
        return fieldCaptionText(group->title());
    // (a label showing a field's value is no caption)
    if (const QLabel *label = labelBefore(control);
        label && !label->findChild<FieldBinder *>() && !fieldCaptionText(label->text()).isEmpty())
        return fieldCaptionText(label->text());
    // A field laid with its search button in a row of their own: the
    // caption stands for the row.
    QWidget *row = control->parentWidget();
    const qsizetype bound = row ? row->findChildren<FieldBinder *>().size() : 0;
    const bool ownRow =
        row && row != window && (bound == 1 || (bound == 0 && row->findChildren<QLineEdit *>().size() == 1));
    if (ownRow) {
        for (const QLabel *label : labels) {
            if (label->buddy() == row && !fieldCaptionText(label->text()).isEmpty())
                return fieldCaptionText(label->text());
        }
        if (const QLabel *label = labelBefore(row);
            label && !label->findChild<FieldBinder *>() && !fieldCaptionText(label->text()).isEmpty())
            return fieldCaptionText(label->text());
    }
    return {};
}

QString namingField(const QString &refusal, const QString &caption)
{
    static const QString kThisField = QStringLiteral(" deste campo.");
    if (caption.trimmed().isEmpty() || !refusal.endsWith(kThisField))
        return refusal;
    return refusal.chopped(kThisField.size()) + QStringLiteral(" do campo \"%1\".").arg(caption.trimmed());
}

QString captionOf(const Query &query, const Field &field)
{
    const QString declared = field.displayLabel();
    if (declared.compare(field.fieldName(), Qt::CaseInsensitive) != 0)
        return declared;
    QWidget *window = nullptr;
    for (QObject *owner = query.parent(); owner && !window; owner = owner->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(owner))
            window = widget->window();
    }
    const auto plain = &fieldCaptionText;
    const QList<FieldBinder *> binders = window ? window->findChildren<FieldBinder *>() : QList<FieldBinder *>();
    const QList<DBGrid *> grids = window ? window->findChildren<DBGrid *>() : QList<DBGrid *>();
    for (const FieldBinder *binder : binders) {
        if (binder->query() != &query || binder->fieldName().compare(field.fieldName(), Qt::CaseInsensitive) != 0)
            continue;
        auto *control = qobject_cast<QWidget *>(binder->parent());
        if (!control || qobject_cast<QLabel *>(control))
            continue;
        if (const QString caption = controlCaption(control); !caption.isEmpty())
            return caption;
    }
    for (const DBGrid *grid : grids) {
        if (grid->dataset() != &query || !grid->datasetModel())
            continue;
        for (const GridColumn &column : grid->datasetModel()->columns()) {
            if (column.field.compare(field.fieldName(), Qt::CaseInsensitive) == 0 && !plain(column.caption).isEmpty() &&
                plain(column.caption).compare(field.fieldName(), Qt::CaseInsensitive) != 0)
                return plain(column.caption);
        }
    }
    // A figure the screens name in words of their own ("O valor do pedido").
    if (const QString named = sql::declaredFigureName(query.updateTable(), field.fieldName()); !named.isEmpty())
        return named;
    return declared;
}

namespace {

const QString kDeletedMeanwhile =
    QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado.");
const QString kChangedMeanwhile = QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado.");

// The datasets whose rows a Post writes: its own and its details'.
struct RowBeingWritten
{
    std::vector<QPointer<Query>> datasets;
};

// The caption a refused column is shown under in a row being written
// (`context`, a RowBeingWritten); empty when none names it.
ColumnShown captionForRefusal(const void *context, const QString &table, const QString &column)
{
    for (const QPointer<Query> &dataset : static_cast<const RowBeingWritten *>(context)->datasets) {
        if (!dataset || dataset->updateTable().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (const Field *field = dataset->FindField(column)) {
            const QString caption = captionOf(*dataset, *field);
            if (caption.compare(field->fieldName(), Qt::CaseInsensitive) != 0)
                return {caption};
        }
    }
    return {};
}

// Lower-case table name -> its kept columns, lower case. Filled as the
// libraries load, before any dataset asks.
QHash<QString, QSet<QString>> &keptColumns()
{
    static QHash<QString, QSet<QString>> columns;
    return columns;
}

} // namespace

void declareKeptColumns(const QString &table, const QStringList &columns)
{
    QSet<QString> &kept = keptColumns()[table.toLower()];
    for (const QString &column : columns)
        kept.insert(column.toLower());
}

bool isKeptColumn(const QString &table, const QString &column)
{
    const auto it = keptColumns().constFind(table.toLower());
    return it != keptColumns().constEnd() && it->contains(column.toLower());
}

// ---------------------------------------------------------------- editing

void Query::setUpdateTable(const QString &table, const QString &keyField)
{
    m_updateTable = table;
    m_keyField = keyField;
    m_tableInfo.reset();
    m_columnFields.reset();
    m_heldColumns.reset();
}

QString Query::keyField() const
{
    if (!m_keyField.isEmpty() || m_updateTable.isEmpty())
        return m_keyField;
    return const_cast<Query *>(this)->tableInfo().key;
}

void Query::setShownRows(const QString &table, const QString &keyField, const QString &alias)
{
    m_shownTable = table;
    m_shownKey = keyField;
    m_shownAlias = alias;
    m_noRowsReason.clear();
}

void Query::setShowsNoRows(const QString &reason)
{
    m_noRowsReason = reason;
    m_shownTable.clear();
    m_shownKey.clear();
    m_shownAlias.clear();
}

QString Query::shownTable() const
{
    return m_updateTable.isEmpty() ? m_shownTable : m_updateTable;
}

QString Query::shownKey() const
{
    return m_updateTable.isEmpty() ? m_shownKey : keyField();
}

QString Query::shownAlias() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    return m_shownAlias.isEmpty() ? m_shownTable : m_shownAlias;
}

bool Query::shownRowAsRead(const QVariant &key, QVariantMap &columns) const
{
    columns.clear();
    const QString table = shownTable();
    if (table.isEmpty() || m_state == DatasetState::Inactive || isNull(key) || !m_readAtChanges ||
        connection()->changesSentTo(table) != *m_readAtChanges)
        return false;
    // The fields holding the table's columns: a written table's as its Post
    // judges them, a shown one's those read under its name.
    QList<std::pair<QString, int>> held; // the column's name, the field
    int keyAt = -1;
    if (!m_updateTable.isEmpty()) {
        std::vector<int> map;
        TableInfo info;
        try {
            map = const_cast<Query *>(this)->columnFields();
            info = const_cast<Query *>(this)->tableInfo();
        } catch (const DatasetError &) {
            return false;
        }
        for (size_t i = 0; i < map.size(); ++i) {
            if (map[i] < 0)
                continue;
            const ColumnInfo &column = info.columns[qsizetype(i)];
            // A column the window follows itself is read again under its own
            // lock at every write: what it shows of it is not acted on.
            if (m_followed.contains(column.name, Qt::CaseInsensitive) &&
                column.name.compare(info.key, Qt::CaseInsensitive) != 0)
                continue;
            held.append({column.name, map[i]});
            if (column.name.compare(info.key, Qt::CaseInsensitive) == 0)
                keyAt = map[i];
        }
    } else {
        const QString alias = shownAlias();
        const QList<ColumnInfo> &tableColumns = connection()->columns(table);
        for (const auto &f : m_fields) {
            if (f->m_table.compare(alias, Qt::CaseInsensitive) != 0 ||
                std::none_of(tableColumns.cbegin(), tableColumns.cend(), [&](const ColumnInfo &c) {
                    return c.name.compare(f->m_name, Qt::CaseInsensitive) == 0;
                }))
                continue;
            held.append({f->m_name, f->index()});
            if (f->m_name.compare(m_shownKey, Qt::CaseInsensitive) == 0)
                keyAt = f->index();
        }
    }
    if (keyAt < 0)
        return false;
    for (const auto &row : m_rows) {
        // The row as read: one being edited as it was before the edit; one
        // not yet stored is no row of the table.
        const QVariantList *values = &row->values;
        if (row.get() == m_editRow) {
            if (m_state != DatasetState::Edit)
                continue;
            values = &m_oldValues;
        }
        const auto pending = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                          [&](const PendingRow &p) { return p.row == row.get(); });
        if (pending != m_pending.cend()) {
            if (pending->insert)
                continue;
            values = &pending->oldValues;
        }
        if (keyAt >= values->size() || isNull(values->at(keyAt)) ||
            compareValues(values->at(keyAt), key) != 0)
            continue;
        for (const auto &[name, index] : std::as_const(held)) {
            if (index < values->size())
                columns.insert(name, values->at(index));
        }
        return true;
    }
    return false;
}

Query::TableInfo Query::tableInfo()
{
    if (m_tableInfo)
        return *m_tableInfo;
    TableInfo info;
    info.columns = connection()->columns(m_updateTable);
    if (info.columns.isEmpty())
        throw DatasetError(
            QStringLiteral("%1: tabela '%2' não encontrada.").arg(objectName(), m_updateTable));
    QList<const ColumnInfo *> primary;
    const ColumnInfo *chosen = nullptr;
    for (const ColumnInfo &c : std::as_const(info.columns)) {
        if (c.primaryKey)
            primary.append(&c);
        if (!m_keyField.isEmpty() && c.name.compare(m_keyField, Qt::CaseInsensitive) == 0)
            chosen = &c;
    }
    if (!m_keyField.isEmpty()) {
        if (!chosen)
            throw DatasetError(QStringLiteral("%1: a tabela '%2' não tem a coluna '%3'.")
                                   .arg(objectName(), m_updateTable, m_keyField));
    } else if (primary.size() == 1) {
        chosen = primary.first();
    } else {
        throw DatasetError(
            QStringLiteral("%1: a tabela '%2' não tem chave de uma coluna; informe a chave.")
                .arg(objectName(), m_updateTable));
    }
    info.key = chosen->name;
    info.keyAutoIncrement = chosen->autoIncrement;
    for (const ColumnInfo &c : std::as_const(info.columns))
        info.kept.push_back(isKeptColumn(m_updateTable, c.name));
    m_tableInfo = info;
    return *m_tableInfo;
}

// A joined table may bring a column of the same name: the field from the
// update table itself wins.
std::vector<int> Query::columnFields()
{
    if (m_columnFields)
        return *m_columnFields;
    const TableInfo info = tableInfo();
    QHash<QString, int> byName; // lower-case name -> the field that holds the column
    for (const auto &f : m_fields) {
        const QString name = f->m_name.toLower();
        const auto it = byName.constFind(name);
        const bool own = f->m_table.compare(m_updateTable, Qt::CaseInsensitive) == 0;
        if (it == byName.constEnd() || (own && m_fields[size_t(*it)]->m_table.compare(
                                                   m_updateTable, Qt::CaseInsensitive) != 0))
            byName.insert(name, f->index());
    }
    std::vector<int> map(size_t(info.columns.size()), -1);
    for (qsizetype i = 0; i < info.columns.size(); ++i)
        map[size_t(i)] = byName.value(info.columns[i].name.toLower(), -1);
    m_columnFields = std::move(map);
    return *m_columnFields;
}

std::optional<ColumnInfo> Query::columnOf(const Field &field)
{
    if (m_updateTable.isEmpty() || field.m_query != this)
        return std::nullopt;
    std::vector<int> map;
    try {
        map = columnFields();
    } catch (const DatasetError &) {
        // A table the dataset cannot write (no such table, no key) sets no
        // limits on typing; its Post says what is wrong.
        return std::nullopt;
    }
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] == field.index())
            return m_tableInfo->columns[qsizetype(i)];
    }
    return std::nullopt;
}

int Query::keyIndex()
{
    if (!m_updateTable.isEmpty()) {
        const Field *f = FindField(tableInfo().key);
        return f ? f->index() : -1;
    }
    for (const auto &f : m_fields) {
        if (f->isAutoIncrement())
            return f->index();
    }
    return -1;
}

void Query::setState(DatasetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void Query::checkBrowseMode()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    if (m_modified || detailsPending())
        Post();
    else
        Cancel();
}

void Query::requireEditable(const char *operation)
{
    if (!Active())
        throw DatasetError(QStringLiteral("%1: %2 num conjunto de dados fechado.")
                               .arg(objectName(), QLatin1String(operation)));
    if (m_updateTable.isEmpty())
        throw DatasetError(QStringLiteral("%1: %2 num conjunto de dados somente para leitura.")
                               .arg(objectName(), QLatin1String(operation)));
}

void Query::Insert()
{
    startInsert(false);
}

void Query::Append()
{
    startInsert(true);
}

void Query::startInsert(bool append)
{
    requireEditable(append ? "Append" : "Insert");
    requireMasterRow(append ? "Append" : "Insert");
    checkBrowseMode();
    if (m_state != DatasetState::Browse)
        return;
    int position = 0;
    // A row added after the last one is told to a view as one row more; one
    // put between others moves those after it, and the rows are told anew.
    const bool atEnd = append || m_cursor < 0;
    const int end = int(m_visible.size());
    if (atEnd)
        Q_EMIT rowsAboutToBeAppended(end, end);
    const auto change = [&] {
        auto row = std::make_unique<Row>();
        for (int i = 0; i < FieldCount(); ++i)
            row->values.append(QVariant());
        m_editRow = row.get();
        if (append || m_cursor < 0) {
            m_rows.push_back(std::move(row));
            position = int(m_visible.size());
        } else {
            Row *current = m_visible[size_t(m_cursor)];
            const auto at = std::find_if(m_rows.begin(), m_rows.end(),
                                         [&](const auto &r) { return r.get() == current; });
            m_rows.insert(at, std::move(row));
            position = m_cursor;
        }
        m_visible.insert(m_visible.begin() + position, m_editRow);
        m_cursor = position;
    };
    if (atEnd) {
        change();
        Q_EMIT rowsAppended();
    } else {
        resetRows(change);
    }
    m_oldValues.clear();
    m_assigned.assign(size_t(FieldCount()), false);
    m_modified = false;
    m_bof = m_eof = false;
    fillLinkValues();
    setState(DatasetState::Insert);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

void Query::Edit()
{
    requireEditable("Edit");
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    requireMasterRow("Edit");
    if (m_visible.empty()) {
        Insert();
        return;
    }
    m_editRow = m_visible[size_t(m_cursor)];
    m_oldValues = m_editRow->values;
    m_conflict = false;
    m_changedAtRefusal.clear();
    m_assigned.assign(size_t(FieldCount()), false);
    m_modified = false;
    setState(DatasetState::Edit);
}

void Query::Cancel()
{
    Row *stale = nullptr;
    if (m_state == DatasetState::Insert) {
        Row *row = m_editRow;
        resetRows([&] {
            m_visible.erase(std::find(m_visible.begin(), m_visible.end(), row));
            m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                      [&](const auto &r) { return r.get() == row; }));
            m_editRow = nullptr;
            if (m_visible.empty())
                m_cursor = -1;
            else
                m_cursor = std::min(m_cursor, int(m_visible.size()) - 1);
        });
        m_eof = m_visible.empty();
    } else if (m_state == DatasetState::Edit) {
        m_editRow->values = m_oldValues;
        if (m_conflict)
            stale = m_editRow;
        m_editRow = nullptr;
    } else {
        return;
    }
    m_modified = false;
    m_conflict = false;
    m_changedAtRefusal.clear();
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    afterScroll();
    // What the user gave up was refused because the row had changed: show it
    // as it now is.
    if (stale)
        reloadRow(stale);
}

bool Query::Post()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return true;
    if (!inputAccepted())
        return false;
    if (m_master) {
        cachePost();
        return true;
    }
    Row *row = m_editRow;
    Connection *c = connection();
    QVariantList stored;
    // A code the schema finds in no register is told under the caption of
    // the field that holds it, in this row or a detail's line.
    RowBeingWritten written{{QPointer<Query>(this)}};
    for (const QPointer<Query> &detail : m_details)
        written.datasets.push_back(detail);
    const CaptionsWhileWriting captions(&captionForRefusal, &written);
    const auto write = [&] {
        Transaction transaction(c);
        const auto unlocked = qScopeGuard([this] { m_lockedRow.reset(); });
        if (m_state == DatasetState::Edit) {
            if (const QVariant key = editedKey(); !isNull(key)) {
                m_lockedRow = lockStoredRow(*row, key);
                if (!m_followed.isEmpty())
                    takeAsRead(m_followed);
                // The window's own statements follow (PostWith): they write
                // over the row as read even when the edit itself changed
                // nothing.
                if (m_ownStatementsFollow)
                    checkStillAsRead({}, *m_lockedRow, row->values);
            }
        }
        // What the hooks write into the row itself (a header's totals over
        // its lines) is the window's own: when they wrote into its table the
        // row is read again after them, so that it holds what they wrote and
        // the next Post of it is not taken for posted over another
        // workstation's change. Hooks that write other tables cost no read.
        const quint64 unwritten = c->changesSentTo(m_updateTable);
        if (BeforePost && !BeforePost(*this))
            return false;
        const bool hooksWrote = c->changesSentTo(m_updateTable) != unwritten;
        stored = writeRow(*row);
        writeDetails(stored);
        const quint64 written = c->changesSentTo(m_updateTable);
        if (BeforeCommit && !BeforeCommit(*this))
            return false;
        if (hooksWrote || c->changesSentTo(m_updateTable) != written)
            readOwnRowAgain(stored);
        transaction.commit();
        return true;
    };
    if (c->inTransaction()) {
        // Part of the transaction it is inside, which its owner runs again
        // when a conflict undoes it: the row is taken back then.
        takeBackWhenUndone();
        if (!write())
            return false;
    } else if (!retryOnConflict(c, write)) {
        // Its own transaction, run again whole when another workstation's
        // took its place: until it commits, the row and its details' changes
        // are all still pending.
        return false;
    }
    row->values = stored;
    detailsWritten(row->values);
    m_editRow = nullptr;
    m_modified = false;
    m_conflict = false;
    m_changedAtRefusal.clear();
    if (!m_sortField.isEmpty() || (m_filtered && m_filter)) {
        resetRows([&] {
            sortRows();
            rebuildVisible();
            const auto it = std::find(m_visible.begin(), m_visible.end(), row);
            if (it != m_visible.end())
                m_cursor = int(it - m_visible.begin());
            else
                m_cursor = m_visible.empty() ? -1 : std::min(m_cursor, int(m_visible.size()) - 1);
        });
        m_eof = m_visible.empty();
    }
    setState(DatasetState::Browse);
    Q_EMIT dataChanged(nullptr);
    if (AfterPost)
        AfterPost(*this);
    return true;
}

bool Query::PostWith(const std::function<void()> &ownStatements)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert) {
        changeOwnRow(ownStatements);
        return true;
    }
    const std::function<bool(Query &)> hook = BeforeCommit;
    m_ownStatementsFollow = true;
    const auto restored = qScopeGuard([this, hook] {
        BeforeCommit = hook;
        m_ownStatementsFollow = false;
    });
    BeforeCommit = [&hook, &ownStatements](Query &self) {
        if (hook && !hook(self))
            return false;
        ownStatements();
        return true;
    };
    return Post();
}

// A Post inside another transaction takes the row for stored as soon as it
// has written it, while that transaction may still be undone: by a rollback,
// or a conflict at any later statement or at its commit, after which its
// owner runs it again. Then the row goes back to being edited with what was
// typed, and its details' changes to pending, so that the run again writes
// them again and nothing shows as stored that is not (a new row kept with the
// key the undone insert gave it). A dataset read again meanwhile shows what
// the database holds, and is left so.
void Query::takeBackWhenUndone()
{
    struct DetailState
    {
        QPointer<Query> query;
        std::vector<PendingRow> pending;
        std::vector<QVariantList> values;
        QList<QVariantList> deletes;
        std::vector<std::pair<QString, QVariant>> links;
    };
    Row *const row = m_editRow;
    const QVariantList typed = row->values;
    const QVariantList oldValues = m_oldValues;
    const std::vector<bool> assigned = m_assigned;
    const DatasetState state = m_state;
    const bool modified = m_modified;
    const quint64 refusals = m_refusals;
    std::vector<DetailState> details;
    for (const QPointer<Query> &detail : std::as_const(m_details)) {
        if (!detail)
            continue;
        DetailState kept{detail, detail->m_pending, {}, detail->m_pendingDeletes, {}};
        for (const PendingRow &pending : detail->m_pending)
            kept.values.push_back(pending.row->values);
        for (const QString &link : std::as_const(detail->m_linkFields)) {
            for (const auto &param : detail->m_params) {
                if (param->name().compare(link, Qt::CaseInsensitive) == 0)
                    kept.links.emplace_back(link, param->value());
            }
        }
        details.push_back(std::move(kept));
    }
    const auto holds = [](const Query &q, const Row *r) {
        return std::any_of(q.m_rows.begin(), q.m_rows.end(), [&](const auto &own) { return own.get() == r; });
    };
    connection()->whenTransactionFails([self = QPointer<Query>(this), row, typed, oldValues, assigned, state,
                                        modified, details, holds, refusals] {
        // A Post refused over another workstation's change took nothing for
        // stored: the refusal left the row as it says.
        if (!self || !holds(*self, row) || self->m_refusals != refusals)
            return;
        // Something else is being edited now: it is not this one's to undo.
        if (self->m_editRow && self->m_editRow != row)
            return;
        for (const DetailState &kept : details) {
            Query *detail = kept.query.data();
            if (!detail || !std::all_of(kept.pending.begin(), kept.pending.end(),
                                        [&](const PendingRow &p) { return holds(*detail, p.row); }))
                continue;
            for (size_t i = 0; i < kept.pending.size(); ++i)
                kept.pending[i].row->values = kept.values[i];
            detail->m_pending = kept.pending;
            detail->m_pendingDeletes = kept.deletes;
            detail->m_written.clear();
            for (const auto &[link, value] : kept.links)
                detail->bind(link, value);
            Q_EMIT detail->dataChanged(nullptr);
        }
        row->values = typed;
        self->m_editRow = row;
        self->m_oldValues = oldValues;
        self->m_assigned = assigned;
        self->m_modified = modified;
        self->m_conflict = false;
        self->setState(state);
        Q_EMIT self->dataChanged(nullptr);
    });
}

// Writes the row being edited and gives its values as the table now holds
// them (defaults, the new key). The caller keeps the typed values until the
// transaction has committed.
QVariantList Query::writeRow(const Row &row)
{
    const TableInfo &info = tableInfo();
    Connection &c = *connection();
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    int key = -1;
    for (const int column : held) {
        if (info.columns[column].name.compare(info.key, Qt::CaseInsensitive) == 0)
            key = map[size_t(column)];
    }
    const auto name = [&](int column) { return quoteIdentifier(info.columns[column].name); };

    QVariant keyValue;
    if (m_state == DatasetState::Insert) {
        QList<int> written;
        QStringList names;
        QVariantList values;
        for (const int column : std::as_const(held)) {
            const int index = map[size_t(column)];
            if (!m_assigned[size_t(index)])
                continue;
            written.append(column);
            names.append(name(column));
            values.append(row.values[index]);
        }
        checkFits(written, row);
        const QString sql =
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(quoteIdentifier(m_updateTable), names.join(QStringLiteral(", ")),
                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        StatementResult q = c.execute(sql, values);
        if (key >= 0 && m_assigned[size_t(key)] && !isNull(row.values[key])) {
            keyValue = row.values[key];
        } else if (info.keyAutoIncrement) {
            keyValue = q.lastInsertId();
            // A row the table numbers is named by its number from now on:
            // without it the row could be neither read back nor changed, and
            // the insert goes back with its transaction.
            if (isNull(keyValue))
                c.fail(QStringLiteral("%1: o servidor não deu a chave da linha nova de %2.")
                           .arg(objectName(), m_updateTable));
        }
        if (!m_readBackInserts) {
            QVariantList sent = row.values;
            if (key >= 0 && !isNull(keyValue))
                sent[key] = keyValue;
            return sent;
        }
    } else {
        if (key < 0)
            throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                                   .arg(objectName(), info.key));
        const QVariant oldKey = m_oldValues.value(key);
        if (isNull(oldKey))
            throw DatasetError(QStringLiteral("%1: registro sem chave.").arg(objectName()));
        const QList<int> changed = changedColumns(row);
        QStringList names;
        QVariantList values;
        for (const int column : changed) {
            names.append(name(column) + QStringLiteral(" = ?"));
            values.append(row.values[map[size_t(column)]]);
        }
        keyValue = m_assigned[size_t(key)] ? row.values[key] : oldKey;
        if (!names.isEmpty()) {
            checkFits(changed, row);
            // The row as it stands, locked until the commit: it must be the
            // row as read, but for the figures kept by the program, which
            // others may have moved meanwhile in the columns this edit leaves
            // alone. A detail's rows are each locked here, as they are written.
            QVariantList stored = m_lockedRow ? *m_lockedRow : lockStoredRow(row, oldKey);
            checkStillAsRead(changed, stored, row.values);
            values.append(oldKey);
            c.execute(QStringLiteral("update %1 set %2 where %3 = ?")
                    .arg(quoteIdentifier(m_updateTable), names.join(QStringLiteral(", ")),
                         quoteIdentifier(info.key)),
                values);
            // Values the server keeps as they were sent need no second read,
            // unless the server writes into the row as it is updated.
            const bool asSent =
                std::none_of(held.begin(), held.end(),
                             [&](int column) { return info.columns[column].updatedByServer; }) &&
                std::all_of(changed.begin(), changed.end(), [&](int column) {
                    return storedAsSent(info.columns[column], row.values[map[size_t(column)]]);
                });
            if (asSent) {
                for (const int column : std::as_const(changed))
                    stored[map[size_t(column)]] = row.values[map[size_t(column)]];
                return stored;
            }
        } else if (m_lockedRow) {
            return *m_lockedRow; // nothing written: the row as just read
        }
    }

    QVariantList stored = row.values;
    if (isNull(keyValue) || held.isEmpty())
        return stored;
    if (!readStored(stored, keyValue)) {
        if (m_state == DatasetState::Edit) {
            m_conflict = true;
            c.fail(kDeletedMeanwhile);
        }
        // The row just inserted is not there to read: the server undid the
        // transaction under the insert (a cluster's other node took its
        // place). Taken for stored, the row would stay without the key it
        // never kept.
        c.fail(QStringLiteral("O servidor desfez a gravação; nada foi gravado. Tente de novo."));
    }
    return stored;
}

// The row just written, as the table holds it after the statements of the
// Post's own hooks (stored keeps its key).
void Query::readOwnRowAgain(QVariantList &stored)
{
    if (m_state == DatasetState::Insert && !m_readBackInserts)
        return;
    const int key = keyIndex();
    if (key < 0 || isNull(stored.value(key)))
        return;
    readStored(stored, stored[key]);
}

void Query::changeOwnRow(const std::function<void()> &statements)
{
    Row *row = nullptr;
    QVariant key;
    if (!m_master && !m_updateTable.isEmpty()) {
        if (m_state == DatasetState::Edit) {
            row = m_editRow;
            key = editedKey();
        } else if (m_state == DatasetState::Browse && m_cursor >= 0) {
            row = m_visible[size_t(m_cursor)];
            if (const int k = keyIndex(); k >= 0)
                key = row->values[k];
        }
    }
    if (!row || isNull(key)) {
        // No stored row in hand: there is nothing to take in.
        statements();
        return;
    }
    Connection *c = connection();
    Transaction transaction(c);
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    const bool editing = m_state == DatasetState::Edit;
    // Locked first, so that what changes in it until the statements are done
    // is theirs alone; and the window's statements write only over the row
    // as it read it (sql::whatChanged, the rule of every action that writes
    // from what a window showed), but for the figures the program keeps.
    sql::RowAsRead asRead{m_updateTable, info.key, key, {}, {}};
    const QVariantList &read = editing ? m_oldValues : row->values;
    for (const int column : held) {
        const QString &name = info.columns[column].name;
        if (!m_followed.contains(name, Qt::CaseInsensitive))
            asRead.columns.insert(name, read[map[size_t(column)]]);
    }
    QVariantMap now;
    const QString meanwhile = sql::whatChanged(asRead, now, c);
    if (meanwhile == sql::kRowDeleted) {
        statements();
        transaction.commit();
        return;
    }
    if (!meanwhile.isEmpty()) {
        // Nothing typed waits in a row that is not being edited: it shows
        // at once what another workstation made of it.
        if (!editing) {
            reloadRow(row);
            c->fail(meanwhile);
        }
        QVariantList stored = row->values;
        for (const int column : held) {
            const QString name = info.columns[column].name.toLower();
            if (now.contains(name))
                stored[map[size_t(column)]] = now.value(name);
        }
        refuseChangedMeanwhile(stored, row->values);
    }
    // A followed column is taken in as the table holds it, as if read so.
    QVariantList before = row->values;
    for (const int column : held) {
        const QString name = info.columns[column].name.toLower();
        before[map[size_t(column)]] = now.contains(name) ? now.value(name) : read[map[size_t(column)]];
    }
    statements();
    QVariantList after = before;
    if (!readStored(after, key)) {
        transaction.commit();
        return;
    }
    const QVariantList oldValues = m_oldValues;
    const QVariantList values = row->values;
    bool changed = false;
    for (const int column : held) {
        const int index = map[size_t(column)];
        if (sameStored(before[index], after[index], info.columns[column]))
            continue;
        if (editing)
            m_oldValues[index] = after[index];
        if (!editing || !m_assigned[size_t(index)])
            row->values[index] = after[index];
        changed = true;
    }
    if (changed) {
        // Undone with the transaction it belongs to, the statements wrote
        // nothing: the row goes back to what it was read as.
        c->whenTransactionFails([self = QPointer<Query>(this), row, editing, oldValues, values] {
            if (!self || !std::any_of(self->m_rows.begin(), self->m_rows.end(),
                                      [row](const auto &own) { return own.get() == row; }))
                return;
            if (editing && self->m_editRow == row)
                self->m_oldValues = oldValues;
            row->values = values;
            Q_EMIT self->dataChanged(nullptr);
        });
    }
    transaction.commit();
    if (changed)
        Q_EMIT dataChanged(nullptr);
}

void Query::takeAsRead(const QStringList &columns)
{
    if (m_state != DatasetState::Edit || m_master)
        return;
    Row *const row = m_editRow;
    QVariantList stored;
    if (m_lockedRow) {
        stored = *m_lockedRow;
    } else {
        const QVariant key = editedKey();
        stored = row->values;
        if (isNull(key) || !readStored(stored, key))
            return; // gone: the Post says so
    }
    bool taken = false;
    for (const QString &name : columns) {
        const Field *f = FindField(name);
        if (!f || !columnOf(*f))
            continue;
        const int index = f->index();
        m_oldValues[index] = stored[index];
        if (!m_assigned[size_t(index)])
            row->values[index] = stored[index];
        taken = true;
    }
    if (taken)
        Q_EMIT dataChanged(nullptr);
}

// The columns of the update table the dataset holds, by their index in the table.
QList<int> Query::heldColumns()
{
    // Asked several times by every save; it changes only with the fields.
    if (m_heldColumns)
        return *m_heldColumns;
    const std::vector<int> &map = columnFields();
    QList<int> held;
    for (size_t i = 0; i < map.size(); ++i) {
        if (map[i] >= 0)
            held.append(int(i));
    }
    m_heldColumns = held;
    return held;
}

StatementResult Query::selectByKey(const QList<int> &columns, const QVariant &key, bool forUpdate)
{
    tableInfo();
    // Every save of a screen reads the same columns: the text is built once.
    TableInfo::KeySelect &select = m_tableInfo->keySelects[forUpdate ? 1 : 0];
    if (select.sql.isEmpty() || select.columns != columns) {
        const TableInfo &info = *m_tableInfo;
        QStringList selected;
        for (const int column : columns)
            selected.append(quoteIdentifier(info.columns[column].name));
        select.sql = QStringLiteral("select %1 from %2 where %3 = ?%4")
                         .arg(selected.join(QStringLiteral(", ")), quoteIdentifier(m_updateTable),
                              quoteIdentifier(info.key),
                              forUpdate ? QStringLiteral(" for update") : QString());
        select.columns = columns;
    }
    return connection()->execute(select.sql, {key});
}

// Puts the stored values of the row with the key into `values`; false when
// the table has no such row.
bool Query::readStored(QVariantList &values, const QVariant &key)
{
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    StatementResult q = selectByKey(held, key);
    if (!q.next())
        return false;
    for (int i = 0; i < held.size(); ++i)
        values[map[size_t(held[i])]] = q.value(i);
    return true;
}

// The columns of the update table this edit gives another value than read.
QList<int> Query::changedColumns(const Row &row)
{
    const std::vector<int> &map = columnFields();
    QList<int> changed;
    for (const int column : heldColumns()) {
        const int index = map[size_t(column)];
        const QVariant &now = row.values[index];
        const QVariant &before = m_oldValues[index];
        const bool same = isNull(now) == isNull(before) && now == before;
        if (m_assigned[size_t(index)] && !same)
            changed.append(column);
    }
    return changed;
}

// Locks the row with the key for the post and reads the whole of it, as
// the table holds it now, over the row's own values; a row deleted
// meanwhile fails the post.
QVariantList Query::lockStoredRow(const Row &row, const QVariant &key)
{
    const std::vector<int> &map = columnFields();
    const QList<int> held = heldColumns();
    // The Post judges the row by its own columns and those it follows
    // itself (checkStillAsRead), not by what other windows read of it.
    const sql::OwnComparison own;
    StatementResult q = selectByKey(held, key, true);
    if (!q.next()) {
        m_conflict = true;
        connection()->fail(kDeletedMeanwhile);
    }
    QVariantList current = row.values;
    for (int i = 0; i < held.size(); ++i)
        current[map[size_t(held[i])]] = q.value(i);
    return current;
}

// The key of the row being edited as it was read; null when the dataset
// cannot tell (its write says why).
QVariant Query::editedKey()
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : heldColumns()) {
        if (info.columns[column].name.compare(info.key, Qt::CaseInsensitive) == 0)
            return m_oldValues.value(map[size_t(column)]);
    }
    return {};
}

QVariant Query::StoredValue(const QString &fieldName) const
{
    const Field *f = FindField(fieldName);
    return m_lockedRow && f ? m_lockedRow->value(f->index()) : QVariant();
}

QString Query::StoredText(const QString &fieldName) const
{
    return toText(StoredValue(fieldName));
}

// Every column of the table the dataset read holds what was read, but a
// figure the program keeps for itself that this update leaves alone.
void Query::checkStillAsRead(const QList<int> &changed, const QVariantList &stored, const QVariantList &typed)
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : heldColumns()) {
        // A column the server works out follows the others, which are
        // checked themselves.
        if (info.columns[column].generated || (info.kept[size_t(column)] && !changed.contains(column)))
            continue;
        const int index = map[size_t(column)];
        if (!sameStored(m_oldValues[index], stored.value(index), info.columns[column]))
            refuseChangedMeanwhile(stored, typed);
    }
}

void Query::refuseChangedMeanwhile(const QVariantList &stored, const QVariantList &typed)
{
    m_conflict = true;
    ++m_refusals;
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    // The columns in the order the window reads them.
    QList<std::pair<int, int>> held; // the field, the column
    for (const int column : heldColumns())
        held.append({map[size_t(column)], column});
    std::sort(held.begin(), held.end());
    QStringList changed, typedOver, shownChanged;
    for (const auto &[index, column] : std::as_const(held)) {
        const ColumnInfo &ci = info.columns[column];
        const bool assigned = m_assigned[size_t(index)];
        // What the program keeps for itself moves while others work; a
        // followed column is taken as it now is.
        if (ci.generated || (info.kept[size_t(column)] && !assigned) ||
            m_followed.contains(ci.name, Qt::CaseInsensitive) ||
            sameStored(m_oldValues[index], stored.value(index), ci))
            continue;
        const Field &field = *m_fields[size_t(index)];
        const QString read = shownText(field, m_oldValues[index]);
        const QString now = shownText(field, stored.value(index));
        const QString caption = captionOf(*this, field);
        if (!assigned) {
            changed << QStringLiteral("%1 (%2 na tela, %3 agora)").arg(caption, read, now);
            shownChanged << QStringLiteral("%1 (%2 na tela, %3 agora)").arg(caption, read, now);
            continue;
        }
        changed << QStringLiteral("%1 (%2 lido, %3 agora, %4 digitado)")
                       .arg(caption, read, now, shownText(field, typed.value(index)));
        typedOver << QStringLiteral("%1 de %2 para %3").arg(caption, read, now);
    }
    m_changedAtRefusal = changed.join(QStringLiteral("; "));
    QString words = kChangedMeanwhile;
    // A detail's row is written by its master's Post: it stays as typed.
    const AfterChange way =
        m_master && m_afterChange == AfterChange::ReadAgainUnderTyping ? AfterChange::KeptAsTyped : m_afterChange;
    // What the other workstation changed, each by its caption with both
    // figures; read again under the typing, a column typed over is named
    // apart, with the way on.
    const QStringList named = way == AfterChange::ReadAgainUnderTyping ? shownChanged : changed;
    if (!named.isEmpty())
        words += QStringLiteral(" Outra estação mudou: %1.").arg(named.join(QStringLiteral("; ")));
    switch (way) {
    case AfterChange::ReadAgainUnderTyping: {
        if (!typedOver.isEmpty())
            words += QStringLiteral(" Onde foi digitado, outra estação também mudou: %1.")
                         .arg(typedOver.join(QStringLiteral(", ")));
        words += QStringLiteral(" A tela já mostra o registro como está agora, com o que foi digitado.");
        // Read once the refused transaction is undone, so that nothing it
        // wrote meanwhile is taken for stored.
        const auto readAgain = [self = QPointer<Query>(this)] {
            if (!self)
                return;
            try {
                self->readAgainUnderTyping();
            } catch (const std::exception &) {
                // The row is still refused as read; a Cancel shows it.
            }
        };
        if (connection()->inTransaction())
            connection()->whenTransactionFails(readAgain);
        else
            readAgain();
        break;
    }
    case AfterChange::ShownAsNow:
        words += QStringLiteral(" A tela já mostra o registro como está agora.");
        break;
    case AfterChange::KeptAsTyped:
        if (offersWayOut(this, u"Cancelar"))
            words += QStringLiteral(" Cancele para ver como ele está agora.");
        break;
    }
    connection()->fail(words);
}

// The row being edited, its refused write undone, as the table now holds it
// under what this edit assigned.
void Query::readAgainUnderTyping()
{
    if (m_state != DatasetState::Edit || m_master || !m_editRow)
        return;
    Row *row = m_editRow;
    const QVariant key = editedKey();
    QVariantList stored = row->values;
    if (isNull(key) || !readStored(stored, key))
        return; // gone: a Cancel shows it so
    const std::vector<int> &map = columnFields();
    for (const int column : heldColumns()) {
        const int index = map[size_t(column)];
        m_oldValues[index] = stored[index];
        if (!m_assigned[size_t(index)])
            row->values[index] = stored[index];
    }
    m_conflict = false;
    Q_EMIT dataChanged(nullptr);
    if (AfterReadAgain)
        AfterReadAgain(*this);
}

QString Query::readAgainTellingChanges()
{
    if (m_master || m_updateTable.isEmpty())
        return {};
    const bool editing = m_state == DatasetState::Edit;
    Row *row = nullptr;
    QVariant key;
    if (editing) {
        row = m_editRow;
        key = editedKey();
    } else if (m_state == DatasetState::Browse && m_cursor >= 0) {
        row = m_visible[size_t(m_cursor)];
        if (const int k = keyIndex(); k >= 0)
            key = row->values[k];
    }
    if (!row || isNull(key))
        return {};
    QVariantList stored = row->values;
    if (!readStored(stored, key))
        return {}; // gone: the window's check of a lost document tells it
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    QList<std::pair<int, int>> held; // the field, the column, in the order the window reads them
    for (const int column : heldColumns())
        held.append({map[size_t(column)], column});
    std::sort(held.begin(), held.end());
    const QVariantList read = editing ? m_oldValues : row->values;
    QStringList shownChanged, typedOver;
    for (const auto &[index, column] : std::as_const(held)) {
        const ColumnInfo &ci = info.columns[column];
        const bool assigned = editing && m_assigned[size_t(index)];
        if (ci.generated || (info.kept[size_t(column)] && !assigned) ||
            m_followed.contains(ci.name, Qt::CaseInsensitive) || sameStored(read[index], stored.value(index), ci))
            continue;
        const Field &field = *m_fields[size_t(index)];
        const QString before = shownText(field, read[index]);
        const QString now = shownText(field, stored.value(index));
        const QString caption = captionOf(*this, field);
        if (assigned)
            typedOver << QStringLiteral("%1 de %2 para %3").arg(caption, before, now);
        else
            shownChanged << QStringLiteral("%1 (%2 na tela, %3 agora)").arg(caption, before, now);
    }
    for (const auto &[index, column] : std::as_const(held)) {
        if (editing)
            m_oldValues[index] = stored[index];
        if (!editing || !m_assigned[size_t(index)])
            row->values[index] = stored[index];
    }
    if (editing)
        m_conflict = false;
    Q_EMIT dataChanged(nullptr);
    QString words;
    if (!shownChanged.isEmpty())
        words += QStringLiteral("Outra estação mudou: %1.").arg(shownChanged.join(QStringLiteral("; ")));
    if (!typedOver.isEmpty())
        words += QStringLiteral("%1Onde foi digitado, outra estação também mudou: %2.")
                     .arg(words.isEmpty() ? QString() : QStringLiteral(" "), typedOver.join(QStringLiteral(", ")));
    return words;
}

// Whether the column keeps the value exactly as bound, so that reading it
// back would give the same: whole numbers, doubles, texts of a Unicode
// column of variable length (a fixed one drops trailing spaces) and dates.
// Anything else (decimals round, a null may become a default) is read back.
bool Query::storedAsSent(const ColumnInfo &column, const QVariant &value)
{
    // A null text goes to the server as NULL: what is stored is no text.
    if (isNull(value) || (value.metaType().id() == QMetaType::QString && value.toString().isNull()))
        return false;
    const int id = value.metaType().id();
    const QString &type = column.dataType;
    if (isIntegerColumn(column))
        return isIntegerType(id) && id != QMetaType::Bool;
    if (type == u"double")
        return id == QMetaType::Double;
    if (type == u"date")
        return id == QMetaType::QDate;
    static const QStringList texts{QStringLiteral("varchar"), QStringLiteral("tinytext"),
                                   QStringLiteral("text"), QStringLiteral("mediumtext"),
                                   QStringLiteral("longtext")};
    return id == QMetaType::QString && texts.contains(type) &&
           column.charset.startsWith(u"utf8mb4");
}

// Refuses a value its column would cut or clamp: the server, not strict,
// would store it changed without a word.
void Query::checkFits(const QList<int> &columns, const Row &row)
{
    const TableInfo &info = tableInfo();
    const std::vector<int> &map = columnFields();
    for (const int column : columns) {
        const ColumnInfo &ci = info.columns[column];
        const QVariant &value = row.values[map[size_t(column)]];
        if (isNull(value))
            continue;
        const int id = value.metaType().id();
        QString problem;
        const bool number = isIntegerType(id) || isFloatType(id);
        if (isIntegerColumn(ci) && number) {
            const auto [low, high] = integerRange(&ci, QMetaType::LongLong);
            const double d = toFloat(value);
            if (d < double(low) || d > double(high))
                problem = QStringLiteral("'%1' está fora da faixa de valores deste campo.")
                              .arg(toText(value));
        } else if (ci.maxChars > 0 && !number) {
            problem = lengthError(ci, toText(value));
        }
        if (!problem.isEmpty())
            connection()->fail(QStringLiteral("%1 (%2)").arg(problem, ci.name));
    }
}

// Reads the row again after someone else changed or deleted it; a deleted row
// leaves the dataset.
void Query::reloadRow(Row *row)
{
    const int key = keyIndex();
    if (key < 0 || isNull(row->values[key]))
        return;
    if (readStored(row->values, row->values[key]))
        Q_EMIT dataChanged(nullptr);
    else
        removeRow(row);
}

void Query::addInputCheck(QObject *owner, std::function<bool()> check)
{
    m_inputChecks.append({owner, std::move(check)});
}

bool Query::inputAccepted()
{
    m_inputChecks.removeIf([](const auto &c) { return c.first.isNull(); });
    const auto checks = m_inputChecks;
    for (const auto &[owner, check] : checks) {
        if (owner && !check())
            return false;
    }
    return true;
}

void Query::Delete()
{
    Delete(std::function<bool()>());
}

bool Query::Delete(const std::function<bool()> &stillDeletable)
{
    requireEditable("Delete");
    if (m_state == DatasetState::Insert) {
        Cancel();
        return true;
    }
    if (m_visible.empty())
        throw DatasetError(
            QStringLiteral("%1: Delete num conjunto de dados vazio.").arg(objectName()));
    if (m_master) {
        if (m_state == DatasetState::Edit)
            Cancel();
        if (stillDeletable && !stillDeletable())
            return false;
        cacheDelete();
        return true;
    }
    const TableInfo &info = tableInfo();
    const int key = keyIndex();
    if (key < 0)
        throw DatasetError(QStringLiteral("%1: a chave '%2' não está entre as colunas.")
                               .arg(objectName(), info.key));
    Row *row = m_state == DatasetState::Edit ? m_editRow : m_visible[size_t(m_cursor)];
    // What the window showed, before an edit begun is given up: the delete
    // acts on that, not on what a refused Save of the edit read since. The
    // columns the window follows itself are its own to judge.
    const sql::RowAsRead asRead = deletedAsRead(m_state == DatasetState::Edit ? m_oldValues : row->values);
    if (m_state == DatasetState::Edit) {
        Cancel();
        // Found deleted by the Save refused before: gone already.
        if (std::none_of(m_rows.begin(), m_rows.end(), [row](const auto &own) { return own.get() == row; }))
            return true;
    }
    QString changed;
    // Its own transaction is run again whole when the server undoes it for
    // another workstation's, as Post's is, and each run compares the row
    // again; inside its owner's transaction it runs once and the owner runs
    // it again.
    const bool deleted = retryOnConflict(connection(), [&] {
        Transaction transaction(connection());
        QVariantMap now;
        changed = sql::whatChanged(asRead, now, connection());
        // Gone already: what the clerk asked for is so.
        if (!changed.isEmpty() && changed != sql::kRowDeleted)
            return false;
        changed.clear();
        if (stillDeletable && !stillDeletable())
            return false;
        deleteDetailRows(*row);
        connection()->execute(QStringLiteral("delete from %1 where %2 = ?")
                .arg(quoteIdentifier(m_updateTable), quoteIdentifier(tableInfo().key)),
            {row->values[key]});
        transaction.commit();
        return true;
    });
    if (!changed.isEmpty()) {
        reloadRow(row);
        throw sql::RowChanged(changed);
    }
    if (deleted)
        removeRow(row);
    return deleted;
}

sql::RowAsRead Query::deletedAsRead(const QVariantList &read)
{
    const TableInfo &info = tableInfo();
    sql::RowAsRead asRead{m_updateTable, info.key, read.value(keyIndex()), {}, {}};
    const std::vector<int> &map = columnFields();
    for (const int column : heldColumns()) {
        const QString &name = info.columns[column].name;
        if (!m_followed.contains(name, Qt::CaseInsensitive))
            asRead.columns.insert(name, read.value(map[size_t(column)]));
    }
    asRead.figuresTold(connection());
    return asRead;
}

// Takes a row out of the dataset, the cursor staying at its place.
void Query::removeRow(Row *row)
{
    resetRows([&] {
        const auto visible = std::find(m_visible.begin(), m_visible.end(), row);
        if (visible != m_visible.end())
            m_visible.erase(visible);
        m_rows.erase(std::find_if(m_rows.begin(), m_rows.end(),
                                  [&](const auto &r) { return r.get() == row; }));
        if (m_visible.empty())
            m_cursor = -1;
        else
            m_cursor = std::min(m_cursor, int(m_visible.size()) - 1);
    });
    m_bof = m_cursor <= 0;
    m_eof = m_visible.empty();
    Q_EMIT dataChanged(nullptr);
    afterScroll();
}

} // namespace platform
