#include "platform/data/rowasread.h"

#include "platform/data/query.h"
#include "platform/data/queryvalues.h"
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

// What changed in one row, locked now; empty when it holds. `now` takes the
// row as it is.
QString rowChanged(const RowAsRead &row, Connection &c, QVariantMap &now)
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
    for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
        const ColumnInfo *column = columnNamed(columns, it.key());
        if (!column)
            throw DatasetError(
                QStringLiteral("a tabela '%1' não tem a coluna '%2'.").arg(row.table, it.key()));
        read.append(column);
        selected.append(quoteIdentifier(column->name));
    }
    if (selected.isEmpty())
        selected.append(quoteIdentifier(key->name));
    StatementResult locked = c.execute(QStringLiteral("select %1 from %2 where %3 = ? for update")
                                           .arg(selected.join(QStringLiteral(", ")),
                                                quoteIdentifier(row.table), quoteIdentifier(key->name)),
                                       {row.key});
    if (!locked.next())
        return kRowDeleted;
    for (int i = 0; i < read.size(); ++i)
        now.insert(read[i]->name.toLower(), locked.value(i));
    const auto asRead = [&](const QString &name) {
        for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return QVariant();
    };
    // The column's words first, then any other column read.
    for (const RowAsRead::Told &told : row.told) {
        const ColumnInfo *column = columnNamed(columns, told.column);
        if (!column || sameStored(asRead(told.column), now.value(column->name.toLower()), *column))
            continue;
        if (!told.message.isEmpty())
            return told.message;
        return figureChanged(told.figure, shownFigure(asRead(told.column)),
                             shownFigure(now.value(column->name.toLower())));
    }
    for (const ColumnInfo *column : std::as_const(read)) {
        // A figure the program keeps for itself moves while others work; a
        // column the server works out follows the others.
        if (column->generated || isKeptColumn(row.table, column->name))
            continue;
        if (!sameStored(asRead(column->name), now.value(column->name.toLower()), *column))
            return kRowChanged;
    }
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

// A row passed by its key alone, as the open windows on `c` show it: the
// columns every one of them read alike.
RowAsRead asShown(const RowAsRead &row, Connection &c)
{
    RowAsRead shown = row;
    bool found = false;
    QVariantMap columns;
    const QList<ColumnInfo> tableColumns = c.columns(row.table);
    for (const Query *dataset : Query::live()) {
        if (connectionOf(*dataset) != &c ||
            dataset->shownTable().compare(row.table, Qt::CaseInsensitive) != 0 ||
            dataset->shownKey().compare(row.keyColumn, Qt::CaseInsensitive) != 0 ||
            !inOpenWindow(*dataset) || !dataset->shownRowAsRead(row.key, columns))
            continue;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            const ColumnInfo *column = columnNamed(tableColumns, it.key());
            if (!column)
                continue;
            const QString name = column->name;
            if (!found) {
                shown.columns.insert(name, it.value());
                continue;
            }
            const auto held = shown.columns.find(name);
            if (held != shown.columns.end() && !sameStored(held.value(), it.value(), *column))
                shown.columns.erase(held);
        }
        // A column one window read and another did not stays: what was
        // read of it was read alike.
        found = true;
    }
    if (found)
        shown.figuresTold(&c);
    return shown;
}

} // namespace

void setShownRowsCompared(bool on)
{
    g_shownRowsCompared = on;
}

QString whatChanged(const QList<RowAsRead> &rows, const QList<Figure> &figures, Connection *connection)
{
    Connection &c = connection ? *connection : *Connection::defaultConnection();
    QList<RowAsRead> asShownRows;
    if (g_shownRowsCompared && c.inUnwrittenClerkAction()) {
        for (const RowAsRead &row : rows) {
            if (row.columns.isEmpty() && row.told.isEmpty())
                asShownRows.append(asShown(row, c));
        }
    }
    // Locked in one order by every workstation: by table, then by key.
    QList<const RowAsRead *> ordered;
    for (const RowAsRead &row : asShownRows)
        ordered.append(&row);
    for (const RowAsRead &row : rows) {
        if (asShownRows.isEmpty() || !row.columns.isEmpty() || !row.told.isEmpty())
            ordered.append(&row);
    }
    std::sort(ordered.begin(), ordered.end(), [](const RowAsRead *a, const RowAsRead *b) {
        const int table = a->table.compare(b->table, Qt::CaseInsensitive);
        return table != 0 ? table < 0 : compareValues(a->key, b->key) < 0;
    });
    for (const RowAsRead *row : std::as_const(ordered)) {
        QVariantMap now;
        if (const QString changed = rowChanged(*row, c, now); !changed.isEmpty())
            return changed;
    }
    for (const Figure &figure : figures) {
        const Money now = figure.now();
        if (now != figure.shown)
            return figureChanged(figure.name, FormatFloat(QStringLiteral("##,##0.00"), figure.shown),
                                 FormatFloat(QStringLiteral("##,##0.00"), now));
    }
    return {};
}

QString whatChanged(const RowAsRead &row, QVariantMap &now, Connection *connection)
{
    now.clear();
    return rowChanged(row, connection ? *connection : *Connection::defaultConnection(), now);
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
