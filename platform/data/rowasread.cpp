#include "platform/data/rowasread.h"

#include "platform/data/captions.h"
#include "platform/data/figurename.h"
#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
#include "platform/lockingreads.h"
#include "platform/numbers/format.h"

#include <QHash>
#include <QWidget>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace datasetvalues;

bool sameStored(const QVariant &asRead, const QVariant &now, const ColumnInfo &column)
{
    if (isNull(asRead) || isNull(now))
        return isNull(asRead) && isNull(now);
    const int a = asRead.metaType().id(), b = now.metaType().id();
    if (isIntegerColumn(column)) {
        bool readA = false, readB = false;
        const qlonglong x = asRead.toLongLong(&readA), y = now.toLongLong(&readB);
        if (readA && readB && !(isFloatType(a) || isFloatType(b)))
            return x == y;
    }
    if (isFloatType(a) || isFloatType(b) || isIntegerType(a) || isIntegerType(b)) {
        const double x = toFloat(asRead), y = toFloat(now);
        // A single-precision column is shown with six or seven digits.
        const double relative = column.dataType == QLatin1String("float") ? 1e-6 : 1e-12;
        return std::fabs(x - y) <= relative * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a == QMetaType::QDate || a == QMetaType::QDateTime || b == QMetaType::QDate ||
        b == QMetaType::QDateTime)
        return toDateTime(asRead) == toDateTime(now);
    const bool fixed = column.dataType == QLatin1String("char");
    const auto text = [fixed](const QVariant &v) {
        QString t = toText(v);
        while (fixed && t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    return text(asRead) == text(now);
}

namespace sql {

const QString kRowChanged =
    QStringLiteral("O registro foi alterado por outro usuário; nada foi gravado.");
const QString kRowDeleted =
    QStringLiteral("O registro foi excluído por outro usuário; nada foi gravado.");

namespace {

QString shownFigure(const QVariant &value)
{
    if (isNull(value))
        return QStringLiteral("nada");
    const int id = value.metaType().id();
    if (isFloatType(id) || isIntegerType(id))
        return FormatFloat(QStringLiteral("##,##0.00"), Money::fromDouble(toFloat(value)));
    return toText(value);
}

QString figureChanged(const QString &name, const QString &shown, const QString &now)
{
    return QStringLiteral("%1 mudou em outra estação (%2 na tela, %3 agora); nada foi gravado.")
        .arg(name, shown, now);
}

const ColumnInfo *columnNamed(const QList<ColumnInfo> &columns, const QString &name)
{
    for (const ColumnInfo &c : columns) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Whether the row as read holds the column.
bool holds(const RowAsRead &row, const QString &column)
{
    return std::any_of(row.columns.keyBegin(), row.columns.keyEnd(),
                       [&](const QString &name) { return name.compare(column, Qt::CaseInsensitive) == 0; });
}

// What differs between the row as read and `now`, the row as it is (its
// columns by their lower-case names), in the clerk's words; empty when it
// holds. Only the columns of the row that `now` holds are compared.
// A column of the row that changed, as the clerk reads it: the caption and
// the values a window that shows the row gives it, else the name the screens
// give the figure, else "O campo" and its name; with the value shown and the
// value now ("Cliente (20 na tela, 21 agora)").
QString columnChanged(const QString &table, const ColumnInfo &column, const QVariant &read, const QVariant &now)
{
    // The windows' caption for it, when one names it in words of its own;
    // their values as they show them.
    QString shownRead, shownNow;
    for (const Query *dataset : Query::live()) {
        const QString shown = dataset->shownTable().isEmpty() ? dataset->updateTable() : dataset->shownTable();
        if (shown.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const QWidget *window = nullptr;
        for (QObject *owner = dataset->parent(); owner && !window; owner = owner->parent()) {
            if (auto *widget = qobject_cast<QWidget *>(owner))
                window = widget->window();
        }
        const Field *field = dataset->FindField(column.name);
        const QString from = dataset->shownAlias().isEmpty() ? shown : dataset->shownAlias();
        if (!window || !window->isVisible() || !field ||
            (!field->tableName().isEmpty() && field->tableName().compare(from, Qt::CaseInsensitive) != 0))
            continue;
        if (shownRead.isEmpty()) {
            shownRead = shownText(*field, read);
            shownNow = shownText(*field, now);
        }
        const QString caption = captionOf(*dataset, *field);
        if (caption.compare(column.name, Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1 (%2 na tela, %3 agora)")
                .arg(caption, shownText(*field, read), shownText(*field, now));
    }
    const auto plain = [](const QVariant &value) {
        const QString text = toText(value).trimmed();
        return text.isEmpty() ? QStringLiteral("vazio") : text;
    };
    if (shownRead.isEmpty()) {
        shownRead = plain(read);
        shownNow = plain(now);
    }
    const QString declared = declaredFigureName(table, column.name);
    return QStringLiteral("%1 (%2 na tela, %3 agora)")
        .arg(declared.isEmpty() ? QStringLiteral("O campo %1").arg(column.name) : declared, shownRead, shownNow);
}

QString differences(const RowAsRead &row, const QList<ColumnInfo> &columns, const QVariantMap &now)
{
    const auto asRead = [&](const QString &name) {
        for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return QVariant();
    };
    // The columns' own words first (what a settlement elsewhere made of the
    // row says more than the figures it moved), then the figures, then any
    // other column read.
    for (const bool words : {true, false}) {
        for (const RowAsRead::Told &told : row.told) {
            if (told.message.isEmpty() == words)
                continue;
            const ColumnInfo *column = columnNamed(columns, told.column);
            if (!column || !holds(row, told.column) || !now.contains(column->name.toLower()) ||
                sameStored(asRead(told.column), now.value(column->name.toLower()), *column))
                continue;
            if (words)
                return told.message;
            const auto shown = told.shownAs ? told.shownAs : shownFigure;
            return figureChanged(told.figure, shown(asRead(told.column)), shown(now.value(column->name.toLower())));
        }
    }
    // Any other column read, each named with both values.
    QStringList changed;
    for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
        const ColumnInfo *column = columnNamed(columns, it.key());
        // A figure the program keeps for itself moves while others work; a
        // column the server works out follows the others.
        if (!column || column->generated || isKeptColumn(row.table, column->name) ||
            !now.contains(column->name.toLower()))
            continue;
        if (!sameStored(it.value(), now.value(column->name.toLower()), *column))
            changed << columnChanged(row.table, *column, it.value(), now.value(column->name.toLower()));
    }
    if (changed.isEmpty())
        return {};
    return kRowChanged + QStringLiteral(" Outra estação mudou: %1.").arg(changed.join(QStringLiteral("; ")));
}

// Rows whose locking reads are compared by their caller (OwnComparison).
int g_ownComparison = 0;

// What changed in one row, locked now; empty when it holds. `now` takes the
// row as it is. `shown`, when given, holds other columns of the row, read
// with it and compared after its own: what differs there goes to
// `shownChanged`.
QString rowChanged(const RowAsRead &row, Connection &c, QVariantMap &now, const RowAsRead *shown = nullptr,
                   QString *shownChanged = nullptr)
{
    const QList<ColumnInfo> columns = c.columns(row.table);
    if (columns.isEmpty())
        throw DatasetError(QStringLiteral("tabela '%1' não encontrada.").arg(row.table));
    const ColumnInfo *key = columnNamed(columns, row.keyColumn);
    if (!key)
        throw DatasetError(
            QStringLiteral("a tabela '%1' não tem a coluna '%2'.").arg(row.table, row.keyColumn));
    QList<const ColumnInfo *> read;
    QStringList selected;
    for (const RowAsRead *of : {&row, shown}) {
        if (!of)
            continue;
        for (auto it = of->columns.cbegin(); it != of->columns.cend(); ++it) {
            const ColumnInfo *column = columnNamed(columns, it.key());
            if (!column)
                throw DatasetError(
                    QStringLiteral("a tabela '%1' não tem a coluna '%2'.").arg(row.table, it.key()));
            read.append(column);
            selected.append(quoteIdentifier(column->name));
        }
    }
    if (selected.isEmpty())
        selected.append(quoteIdentifier(key->name));
    const OwnComparison own;
    StatementResult locked = c.execute(QStringLiteral("select %1 from %2 where %3 = ? for update")
                                           .arg(selected.join(QStringLiteral(", ")),
                                                quoteIdentifier(row.table), quoteIdentifier(key->name)),
                                       {row.key});
    if (!locked.next())
        return kRowDeleted;
    for (int i = 0; i < read.size(); ++i)
        now.insert(read[i]->name.toLower(), locked.value(i));
    if (const QString changed = differences(row, columns, now); !changed.isEmpty() || !shown)
        return changed;
    *shownChanged = differences(*shown, columns, now);
    return {};
}

} // namespace

RowAsRead RowAsRead::of(const Query &dataset, const QString &table, const QString &keyColumn,
                        const QString &alias)
{
    RowAsRead row{table, keyColumn, {}, {}, {}};
    const QString from = alias.isEmpty() ? table : alias;
    const QList<ColumnInfo> &columns = dataset.connection()->columns(table);
    for (const Field *field : dataset.fields()) {
        if (field->tableName().compare(from, Qt::CaseInsensitive) != 0 ||
            !columnNamed(columns, field->fieldName()))
            continue;
        // A column the statement reads twice is the same column.
        row.columns.insert(field->fieldName(), field->value());
        if (field->fieldName().compare(keyColumn, Qt::CaseInsensitive) == 0)
            row.key = field->value();
    }
    if (isNull(row.key))
        throw DatasetError(QStringLiteral("%1: a chave '%2' de %3 não está entre as colunas lidas.")
                               .arg(dataset.objectName(), keyColumn, table));
    return row;
}

RowAsRead &RowAsRead::with(const QString &column, const QVariant &asRead)
{
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            it.value() = asRead;
            return *this;
        }
    }
    columns.insert(column, asRead);
    return *this;
}

RowAsRead &RowAsRead::figure(const QString &column, const QString &name)
{
    told.append({column, {}, name});
    return *this;
}

RowAsRead &RowAsRead::figure(const QString &column, const QString &name,
                             std::function<QString(const QVariant &)> shownAs)
{
    told.append({column, {}, name, std::move(shownAs)});
    return *this;
}

RowAsRead &RowAsRead::tellAs(const QString &column, const QString &message)
{
    told.append({column, message, {}});
    return *this;
}

namespace {

// Lower-case "table.column" -> the figure's name.
QHash<QString, QString> &figureNames()
{
    static QHash<QString, QString> names;
    return names;
}

} // namespace

void declareFigureName(const QString &table, const QString &column, const QString &name)
{
    figureNames().insert(table.toLower() + u'.' + column.toLower(), name);
}

QString declaredFigureName(const QString &table, const QString &column)
{
    return figureNames().value(table.toLower() + u'.' + column.toLower());
}

RowAsRead &RowAsRead::figuresTold(Connection *connection)
{
    Connection &c = connection ? *connection : *Connection::defaultConnection();
    const QList<ColumnInfo> columnsOfTable = c.columns(table);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const ColumnInfo *column = columnNamed(columnsOfTable, it.key());
        if (!column || column->generated || isKeptColumn(table, column->name) ||
            column->name.compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        const QString &type = column->dataType;
        if (type != u"double" && type != u"float" && type != u"decimal")
            continue;
        if (std::any_of(told.cbegin(), told.cend(), [&](const Told &t) {
                return t.column.compare(column->name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        const QString name =
            figureNames().value(table.toLower() + u'.' + column->name.toLower());
        figure(column->name, name.isEmpty() ? QStringLiteral("O campo %1").arg(column->name) : name);
    }
    return *this;
}

OwnComparison::OwnComparison()
{
    ++g_ownComparison;
}

OwnComparison::~OwnComparison()
{
    --g_ownComparison;
}

namespace {

bool g_shownRowsCompared = true;

Connection *connectionOf(const Query &dataset)
{
    try {
        return dataset.connection();
    } catch (const DatasetError &) {
        return nullptr;
    }
}

// A dataset of a window the clerk sees.
bool inOpenWindow(const Query &dataset)
{
    for (QObject *owner = dataset.parent(); owner; owner = owner->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(owner))
            return widget->window()->isVisible();
    }
    return false;
}

// The datasets of the open windows on `c` that show `table`'s rows.
QList<const Query *> showing(Connection &c, const QString &table)
{
    QList<const Query *> datasets;
    for (const Query *dataset : Query::live()) {
        if (connectionOf(*dataset) == &c && !dataset->shownTable().isEmpty() &&
            (table.isEmpty() || dataset->shownTable().compare(table, Qt::CaseInsensitive) == 0) &&
            inOpenWindow(*dataset))
            datasets.append(dataset);
    }
    return datasets;
}

// The columns of the row of `table` whose `keyColumn` is `key` as the open
// windows among `datasets` show it, by their names in the table: only those
// every window that read them read alike (a column one window read and
// another did not stays: what was read of it was read alike). False when no
// window shows the row.
bool shownColumns(const QList<const Query *> &datasets, const QList<ColumnInfo> &tableColumns,
                  const QString &keyColumn, const QVariant &key, QVariantMap &shown)
{
    shown.clear();
    bool found = false;
    QStringList readUnlike;
    QVariantMap columns;
    for (const Query *dataset : datasets) {
        if (dataset->shownKey().compare(keyColumn, Qt::CaseInsensitive) != 0 ||
            !dataset->shownRowAsRead(key, columns))
            continue;
        found = true;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            const ColumnInfo *column = columnNamed(tableColumns, it.key());
            if (!column || readUnlike.contains(column->name))
                continue;
            const auto held = shown.find(column->name);
            if (held == shown.end()) {
                shown.insert(column->name, it.value());
            } else if (!sameStored(held.value(), it.value(), *column)) {
                shown.erase(held);
                readUnlike.append(column->name);
            }
        }
    }
    return found;
}

// The columns the open windows on `c` show of the row beside those the
// action passed, each told in the action's words when it has some for it
// (a column it tells of without passing what it read), else each figure by
// its name (figuresTold); none when no window shows the row.
RowAsRead shownBeside(const RowAsRead &row, Connection &c)
{
    RowAsRead beside{row.table, row.keyColumn, row.key, {}, {}};
    const QList<const Query *> datasets = showing(c, row.table);
    if (datasets.isEmpty())
        return beside;
    const QList<ColumnInfo> tableColumns = c.columns(row.table);
    QVariantMap shown;
    if (!shownColumns(datasets, tableColumns, row.keyColumn, row.key, shown))
        return beside;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (!holds(row, it.key()))
            beside.columns.insert(it.key(), it.value());
    }
    for (const RowAsRead::Told &told : row.told) {
        if (holds(beside, told.column))
            beside.told.append(told);
    }
    return beside.figuresTold(&c);
}

// The columns `shown` of the row `asRead` names (but its key, what the
// program keeps and what the server works out) into `asRead`, and the same
// columns as the row holds them now into `now`, read under the lock the
// action's read took (in share mode, which that lock already covers, and
// past any snapshot: the row as it is). False when there is nothing to
// compare or the row is gone.
bool lockedAsNow(Connection &c, const QList<ColumnInfo> &tableColumns, const QString &keyColumn,
                 const QVariantMap &shown, RowAsRead &asRead, QVariantMap &now)
{
    QList<const ColumnInfo *> compared;
    QStringList selected;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const ColumnInfo *column = columnNamed(tableColumns, it.key());
        if (!column || column->name.compare(keyColumn, Qt::CaseInsensitive) == 0 || column->generated ||
            column->updatedByServer || isKeptColumn(asRead.table, column->name))
            continue;
        compared.append(column);
        selected.append(quoteIdentifier(column->name));
        asRead.columns.insert(column->name, it.value());
    }
    if (compared.isEmpty())
        return false;
    const OwnComparison own;
    StatementResult locked = c.execute(QStringLiteral("select %1 from %2 where %3 = ? lock in share mode")
                                           .arg(selected.join(QStringLiteral(", ")), quoteIdentifier(asRead.table),
                                                quoteIdentifier(keyColumn)),
                                       {asRead.key});
    if (!locked.next())
        return false;
    for (int i = 0; i < compared.size(); ++i)
        now.insert(compared[i]->name.toLower(), locked.value(i));
    return true;
}

// The rows a locking read of a clerk's action returns (lockingreads.h), each
// of a table whose rows an open window shows, compared with the row as shown:
// the action is about to act on them, and the clerk acted on the window. Only
// the columns the read carries, the key among them; every column the windows
// show of a row when it carries the key alone. Gives the refusal, for
// the connection to throw before the action writes.
std::exception_ptr compareLockedRows(Connection &c, const StatementResult &rows,
                                     const std::function<QList<ColumnOrigin>()> &origins)
{
    if (!g_shownRowsCompared || g_ownComparison > 0 || rows.record().isEmpty())
        return nullptr;
    const QList<const Query *> anyShown = showing(c, {});
    if (anyShown.isEmpty())
        return nullptr;
    const QList<ColumnOrigin> from = origins();
    if (from.size() != rows.record().count())
        return nullptr;
    // The columns of each table the statement names, by its name there (a
    // table read twice under two names is two rows).
    QStringList aliases;
    for (const ColumnOrigin &origin : from) {
        if (!origin.table.isEmpty() && !origin.column.isEmpty() && !aliases.contains(origin.alias))
            aliases.append(origin.alias);
    }
    for (const QString &alias : std::as_const(aliases)) {
        QString table;
        for (const ColumnOrigin &origin : from) {
            if (origin.alias == alias && !origin.table.isEmpty())
                table = origin.table;
        }
        QList<const Query *> datasets;
        for (const Query *dataset : anyShown) {
            if (dataset->shownTable().compare(table, Qt::CaseInsensitive) == 0)
                datasets.append(dataset);
        }
        if (datasets.isEmpty())
            continue;
        const QList<ColumnInfo> tableColumns = c.columns(table);
        QStringList keys;
        for (const Query *dataset : std::as_const(datasets)) {
            if (!keys.contains(dataset->shownKey(), Qt::CaseInsensitive))
                keys.append(dataset->shownKey());
        }
        for (const QString &keyColumn : std::as_const(keys)) {
            int keyAt = -1;
            // The table's columns the read carries, by where they are in its rows.
            QList<std::pair<int, const ColumnInfo *>> carried;
            for (int i = 0; i < from.size(); ++i) {
                if (from[i].alias != alias)
                    continue;
                const ColumnInfo *column = columnNamed(tableColumns, from[i].column);
                if (!column)
                    continue;
                if (column->name.compare(keyColumn, Qt::CaseInsensitive) == 0)
                    keyAt = i;
                // What the program keeps for itself and what the server
                // works out move with others' work.
                else if (!column->generated && !column->updatedByServer &&
                         !isKeptColumn(table, column->name))
                    carried.append({i, column});
            }
            if (keyAt < 0)
                continue;
            StatementResult read = rows;
            while (read.next()) {
                const QVariant key = read.value(keyAt);
                QVariantMap shown;
                if (isNull(key) || !shownColumns(datasets, tableColumns, keyColumn, key, shown))
                    continue;
                RowAsRead asRead{table, keyColumn, key, {}, {}};
                QVariantMap now;
                if (carried.isEmpty()) {
                    // A read of the key alone locks the row as a whole: the
                    // action acts on all of it, so all the windows show of it
                    // is compared, read again now that it is locked.
                    if (!lockedAsNow(c, tableColumns, keyColumn, shown, asRead, now))
                        continue;
                }
                for (const auto &[at, column] : std::as_const(carried)) {
                    if (!shown.contains(column->name))
                        continue;
                    asRead.columns.insert(column->name, shown.value(column->name));
                    now.insert(column->name.toLower(), read.value(at));
                }
                asRead.figuresTold(&c);
                if (const QString changed = differences(asRead, tableColumns, now); !changed.isEmpty())
                    return std::make_exception_ptr(RowChanged(changed));
            }
        }
    }
    return nullptr;
}

[[maybe_unused]] const bool lockingReadsCompared = [] {
    setLockingReadCheck(&compareLockedRows);
    return true;
}();

} // namespace

void setShownRowsCompared(bool on)
{
    g_shownRowsCompared = on;
}

QString whatChanged(const QList<RowAsRead> &rows, const QList<Figure> &figures, Connection *connection)
{
    Connection &c = connection ? *connection : *Connection::defaultConnection();
    const bool shownToo = g_shownRowsCompared && c.inUnwrittenClerkAction();
    // Locked in one order by every workstation: by table, then by key.
    QList<const RowAsRead *> ordered;
    for (const RowAsRead &row : rows)
        ordered.append(&row);
    std::sort(ordered.begin(), ordered.end(), [](const RowAsRead *a, const RowAsRead *b) {
        const int table = a->table.compare(b->table, Qt::CaseInsensitive);
        return table != 0 ? table < 0 : compareValues(a->key, b->key) < 0;
    });
    // What the action passed and the figures it confirmed are told first, in
    // its words; then what else the windows show.
    QString shownChanged;
    for (const RowAsRead *row : std::as_const(ordered)) {
        QVariantMap now;
        const RowAsRead beside = shownToo ? shownBeside(*row, c) : RowAsRead{};
        QString besideChanged;
        if (const QString changed = rowChanged(*row, c, now, shownToo ? &beside : nullptr, &besideChanged);
            !changed.isEmpty())
            return changed;
        if (shownChanged.isEmpty())
            shownChanged = besideChanged;
    }
    for (const Figure &figure : figures) {
        const Money now = figure.now();
        if (now != figure.shown)
            return figureChanged(figure.name, FormatFloat(QStringLiteral("##,##0.00"), figure.shown),
                                 FormatFloat(QStringLiteral("##,##0.00"), now));
    }
    return shownChanged;
}

QString whatChanged(const RowAsRead &row, QVariantMap &now, Connection *connection)
{
    now.clear();
    Connection &c = connection ? *connection : *Connection::defaultConnection();
    if (!g_shownRowsCompared || !c.inUnwrittenClerkAction())
        return rowChanged(row, c, now);
    const RowAsRead beside = shownBeside(row, c);
    QString besideChanged;
    const QString changed = rowChanged(row, c, now, &beside, &besideChanged);
    return changed.isEmpty() ? besideChanged : changed;
}

QString whatChangedNow(const RowAsRead &row, QVariantMap &now, Connection *connection)
{
    return retryOnConflict(connection, [&] {
        Transaction transaction(connection);
        const QString changed = whatChanged(row, now, connection);
        transaction.commit();
        return changed;
    });
}

void holdAsRead(const QList<RowAsRead> &rows, const QList<Figure> &figures, Connection *connection)
{
    Connection &c = connection ? *connection : *Connection::defaultConnection();
    const QString changed = whatChanged(rows, figures, &c);
    if (!changed.isEmpty())
        throw RowChanged(changed);
}

} // namespace sql
} // namespace platform
