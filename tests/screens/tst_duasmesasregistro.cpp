// What a window shows is what its actions write over, for every window: each
// registered window is opened on the rows it shows (the demo company's, and
// what its opener hands a window that takes a row: walk_handed.h; one the
// menu opens too is walked both ways), and each of its buttons and each
// action of its menus and popups is pressed once alone, its questions
// answered "Sim", from the same stored
// state. One that writes (found by what it sends: an insert, update or delete
// of a table) is pressed again on a fresh window after another desk, on its
// own connection, changed a money or quantity column of every row the window
// shows between the window's read and the press (not a figure the program
// keeps for itself), and added a line to each document the window shows.
// Then either nothing is written and a box tells what changed, or exactly
// what the press alone wrote is written and no row the other desk changed is
// touched. A refusal must name what changed with the figure shown and the
// figure now, and is followed by the clerk's next steps: the way its words
// name taken, the press made again, the window left; the window must offer
// that way, not refuse the same press again with nothing changed since,
// write back no column the other desk changed that the clerk did not type,
// let the clerk out and show nothing as stored that was never stored. Each
// press is made once more after the other desk gave each document shown
// another customer, supplier or salesperson (the document's own column
// naming the person the window shows beside it): it is refused, or writes
// nothing in the name of the one shown. A choice in a drop-down list that
// writes at once is a press too.
// The stored state is put back after every press from a copy of the
// database made once, table by table for the tables the press wrote. The log
// lists every window and action reached and those that could not be, why.

#include "tests/screens/demorows.h"
#include "tests/screens/registerbeside.h"
#include "tests/screens/walk_afterrefusal.h"
#include "tests/screens/walk_firstfield.h"
#include "tests/screens/walk_handed.h"
#include "tests/screens/walk_opened.h"
#include "tests/screens/walk_period.h"
#include "tests/screens/walk_typing.h"
#include "tests/support/tablecopy.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/lockingreads.h"
#include "platform/wayout.h"
#include "platform/windowregistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

QSqlQuery query()
{
    return QSqlQuery(tests::TestDatabase::connection().database_());
}

// The schema as the walk needs it beyond the copy's (tablecopy.h): each
// table's key columns, and the tables with a unique key besides the primary
// one (a product once per count). The sums the triggers keep follow what is
// written, and are put back, never compared.
struct Schema : tests::TableCopy
{
    QMap<QString, QStringList> keys;
    QSet<QString> oneLineEach;
};

Schema &schema()
{
    static Schema s;
    return s;
}

QString copyName()
{
    return schema().name();
}

void readSchema()
{
    Schema &s = schema();
    QSqlQuery q = query();
    q.exec(u"select lower(table_name), column_name from information_schema.columns "
           "where table_schema = database() and column_key = 'PRI' order by table_name, ordinal_position"_s);
    while (q.next())
        s.keys[q.value(0).toString()] << q.value(1).toString().toLower();
    q.exec(u"select distinct lower(table_name) from information_schema.statistics where table_schema = database() "
           "and non_unique = 0 and index_name <> 'PRIMARY'"_s);
    while (q.next())
        s.oneLineEach << q.value(0).toString();
}

void putBack(const QSet<QString> &tables)
{
    schema().putBack(tables);
}

// Every statement the program sends while it is alive, the tables written.
class Recorder
{
public:
    Recorder()
    {
        platform::Connection &c = tests::TestDatabase::connection();
        m_before = c.onStatement;
        c.onStatement = [this](const QString &sql, const QVariantList &) { tables += schema().writtenBy(sql); };
        // The program's main window shows the connection's errors in a box
        // of its own (a dataset's refusal among them): heard here instead.
        m_errorBefore = c.onError;
        c.onError = [this](const QString &message) { errors << message; };
    }
    ~Recorder()
    {
        tests::TestDatabase::connection().onStatement = m_before;
        tests::TestDatabase::connection().onError = m_errorBefore;
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    QSet<QString> tables;
    QStringList errors;

private:
    std::function<void(const QString &, const QVariantList &)> m_before;
    std::function<void(const QString &)> m_errorBefore;
};

// One row as stored, by column, and as text.
struct StoredRow
{
    QString table;
    QVariantMap columns;
    QString text;
};

// The figures the program keeps for itself are left out: a counter a press
// moves (the next barcode) is no write of what the clerk saw.
QString rowText(const QSqlQuery &q, const QString &table)
{
    QStringList values;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) {
        if (!walk::leftOut(table, r.fieldName(i)))
            values << r.fieldName(i) + u'=' + walk::storedValue(q.value(i));
    }
    return values.join(u'|');
}

// What the tables hold apart from the copy: "+ row" added, "- row" gone
// (a changed row is both).
QList<std::pair<QChar, StoredRow>> delta(const QSet<QString> &tables)
{
    QList<std::pair<QChar, StoredRow>> rows;
    const QString copy = copyName();
    for (const QString &t : tables) {
        if (schema().kept.contains(t))
            continue;
        for (const auto &[sign, sql] :
             {std::pair{u'+', u"select * from `%2` except select * from `%1`.`%2`"_s},
              std::pair{u'-', u"select * from `%1`.`%2` except select * from `%2`"_s}}) {
            QSqlQuery q = query();
            if (!q.exec(sql.arg(copy, t)))
                continue;
            while (q.next()) {
                StoredRow row{t, {}, rowText(q, t)};
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    row.columns.insert(r.fieldName(i).toLower(), q.value(i));
                rows.append({QChar(sign), row});
            }
        }
    }
    // A row that differs only in a kept figure is no change.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].first != u'+')
            continue;
        for (qsizetype j = 0; j < rows.size(); ++j) {
            if (rows[j].first == u'-' && rows[j].second.table == rows[i].second.table
                && rows[j].second.text == rows[i].second.text) {
                rows.removeAt(std::max(i, j));
                rows.removeAt(std::min(i, j));
                i = -1;
                break;
            }
        }
    }
    return rows;
}

QStringList texts(const QList<std::pair<QChar, StoredRow>> &rows)
{
    QStringList lines;
    for (const auto &[sign, row] : rows)
        lines << QString(sign) + u' ' + row.table + u": "_s + row.text;
    lines.sort();
    return lines;
}

// A row the other desk changed or added: its table, the key the window
// reads it by, and the row as the other desk left it.
struct OtherRow
{
    QString table;
    QString keyColumn;
    QVariant key;
    QString left;
    QString column = {};  // the column the other desk changed (none: a line it added)
    QVariant before = {}; // what it held before (a document's customer, supplier, salesperson)
};

QVariant storedColumn(const OtherRow &other)
{
    QSqlQuery q = query();
    q.prepare(u"select `%1` from `%2` where `%3` = ?"_s.arg(other.column, other.table, other.keyColumn));
    q.addBindValue(other.key);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

bool isRow(const StoredRow &row, const OtherRow &other)
{
    return row.table == other.table && row.columns.contains(other.keyColumn.toLower())
           && row.columns.value(other.keyColumn.toLower()).toString() == other.key.toString();
}

QString storedNow(const OtherRow &other)
{
    QSqlQuery q = query();
    q.prepare(u"select * from `%1` where `%2` = ?"_s.arg(other.table, other.keyColumn));
    q.addBindValue(other.key);
    return q.exec() && q.next() ? rowText(q, other.table) : u"(excluída)"_s;
}

// The columns of the other desk's row the press changed, the figures the
// program keeps for itself aside (a counter the press moves is no write
// over what the other desk changed).
QString touchedColumns(const OtherRow &other)
{
    const QString now = storedNow(other);
    if (now == other.left)
        return {};
    if (now.startsWith(u'('))
        return now;
    const QStringList a = other.left.split(u'|'), b = now.split(u'|');
    QStringList changed;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QString column = a[i].section(u'=', 0, 0);
        if (a[i] != b[i] && !walk::leftOut(other.table, column))
            changed << b[i];
    }
    return changed.join(u", "_s);
}

bool isFigure(const platform::ColumnInfo &c)
{
    return c.dataType == u"double" || c.dataType == u"float" || c.dataType == u"decimal";
}

bool isWhole(const platform::ColumnInfo &c)
{
    return c.dataType == u"int" || c.dataType == u"bigint" || c.dataType == u"smallint";
}

bool isCount(const platform::ColumnInfo &c)
{
    static const QRegularExpression named(u"^(qt|quant)"_s, QRegularExpression::CaseInsensitiveOption);
    return (c.dataType == u"int" || c.dataType == u"smallint" || c.dataType == u"bigint")
           && named.match(c.name).hasMatch();
}

// A pressable thing of a window: a button, or an action of a menu or popup,
// found again on a fresh window by its name.
struct Press
{
    bool isAction = false;
    bool isGrid = false; // a double click on the grid's row
    QString name;
    QString label;
    QString first = {}; // the button that takes the row up first ("Alterar")
    QString then = {};  // the button the press offered, pressed after it
    walk::Typed typed = {}; // typed after it: a change, a new row, a document's line
    bool isCombo = false;   // another item chosen in a drop-down list
};

// Another item of the list chosen as a person chooses it with the keyboard.
void chooseAnother(QComboBox *combo)
{
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
}

QString actionName(const QAction *a)
{
    return a->objectName().isEmpty() ? platform::plainCaption(a->text()) : a->objectName();
}

bool inMenu(const QAction *a)
{
    for (QObject *o : a->associatedObjects()) {
        if (qobject_cast<QMenu *>(o))
            return true;
    }
    return false;
}

QList<Press> pressesOf(QWidget *window)
{
    QList<Press> found;
    QStringList names;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const auto *push = qobject_cast<QPushButton *>(b);
        const auto *tool = qobject_cast<QToolButton *>(b);
        if (!(push || tool) || (push && push->menu()) || (tool && tool->menu()) || b->window() != window
            || !b->isVisible() || !b->isEnabled() || b->objectName().isEmpty() || names.contains(b->objectName())
            || platform::isWayOut(b))
            continue;
        names << b->objectName();
        found.append({false, false, b->objectName(), b->objectName() + u" \"" + platform::plainCaption(b->text()) + u'"'});
    }
    // A double click on a grid's row acts on it in many lists (the invoice
    // built from the order, the order cancelled).
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->window() == window && view->isVisible() && view->isEnabled() && !view->objectName().isEmpty()
            && view->model() && view->model()->rowCount() > 0 && !names.contains(u"grade:"_s + view->objectName())) {
            names << u"grade:"_s + view->objectName();
            found.append({false, true, view->objectName(), u"duplo clique em "_s + view->objectName()});
        }
    }
    for (QAction *a : window->findChildren<QAction *>()) {
        if (a->isSeparator() || a->text().isEmpty() || a->menu() || !inMenu(a) || !a->isEnabled())
            continue;
        const QString name = actionName(a);
        if (names.contains(u"menu:"_s + name))
            continue;
        names << u"menu:"_s + name;
        found.append({true, false, name, u"menu \""_s + platform::plainCaption(a->text()) + u'"'});
    }
    // A drop-down list whose choice writes at once (an invoice's freight
    // payer), found by choosing another item here: a list bound to the row
    // being typed, or one that narrows a list, sends no write.
    platform::Connection &c = tests::TestDatabase::connection();
    for (QComboBox *combo : window->findChildren<QComboBox *>()) {
        if (combo->window() != window || !combo->isVisible() || !combo->isEnabled() || combo->isEditable()
            || combo->count() < 2 || combo->objectName().isEmpty() || names.contains(u"lista:"_s + combo->objectName()))
            continue;
        names << u"lista:"_s + combo->objectName();
        bool wrote = false;
        const auto before = c.onStatement;
        c.onStatement = [&](const QString &sql, const QVariantList &values) {
            if (before)
                before(sql, values);
            wrote = wrote || !schema().writtenBy(sql).isEmpty();
        };
        const QPointer<QComboBox> held(combo);
        chooseAnother(combo);
        c.onStatement = before;
        tests::dialogs().take();
        if (wrote && held)
            found.append({.name = combo->objectName(), .label = u"escolha em "_s + combo->objectName(),
                          .isCombo = true});
    }
    return found;
}

void bringToRow(QWidget *window)
{
    // A window that shows a product once its reference is typed is shown the
    // demo's ring, as the clerk looks it up.
    if (auto *reference = window->findChild<QLineEdit *>(u"edtRefConf"_s);
        reference && reference->isVisible() && reference->isEnabled()) {
        QTest::mouseClick(reference, Qt::LeftButton);
        type(reference, u"AN0003"_s);
        QTest::keyClick(reference, Qt::Key_Return);
    }
    // A list that shows its rows once asked for them is asked, as the clerk
    // asks before acting on one.
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QString caption = platform::plainCaption(b->text());
        if (b->window() == window && b->isVisible() && b->isEnabled()
            && (caption == u"Pesquisar" || caption == u"Pesquisa")) {
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    }
    walk::askForRows(window);
    walk::typeTheRowsCode(window);
    walk::typeWhatItActsOn(window);
}

// The button that takes the row shown up for a change, where the window
// has one.
QAbstractButton *takingUp(QWidget *window)
{
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        const QString caption = platform::plainCaption(b->text());
        if (b->window() == window && b->isVisible() && b->isEnabled() && !b->objectName().isEmpty()
            && (caption == u"Alterar" || caption == u"Editar" || walk::takesTheRowUp(caption)))
            return b;
    }
    return nullptr;
}

// Presses it on the window; false when the window has it no more, or not to press.
bool pressOn(QWidget *window, const Press &press)
{
    if (press.isGrid) {
        auto *view = window->findChild<QAbstractItemView *>(press.name);
        if (!view || !view->isVisible() || !view->model() || view->model()->rowCount() == 0)
            return false;
        const QModelIndex at = view->currentIndex().isValid() ? view->currentIndex() : view->model()->index(0, 0);
        const QRect rect = view->visualRect(at);
        if (!rect.isValid())
            return false;
        (void)QTest::qWaitForWindowActive(window);
        // The row pressed first, as the hand does: a double click alone is
        // taken by the grid for a press on a row not yet pressed.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }
    if (press.isCombo) {
        auto *combo = window->findChild<QComboBox *>(press.name);
        if (!combo || !combo->isVisible() || !combo->isEnabled())
            return false;
        (void)QTest::qWaitForWindowActive(window);
        chooseAnother(combo);
        return true;
    }
    if (press.isAction) {
        for (QAction *a : window->findChildren<QAction *>()) {
            if (!a->isSeparator() && inMenu(a) && actionName(a) == press.name) {
                if (!a->isEnabled())
                    return false;
                a->trigger();
                return true;
            }
        }
        return false;
    }
    auto *b = window->findChild<QAbstractButton *>(press.name);
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    (void)QTest::qWaitForWindowActive(window);
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// The table and key of the rows a dataset shows: those it writes, else of
// the tables its statement names, the first whose one-column key it reads
// and a figure of it too, else the first whose key it reads (a list over a
// join shows the rows of one table, looked up by their key).
std::pair<QString, QString> rowsOf(platform::Query *q)
{
    if (!q->updateTable().isEmpty() && !q->keyField().isEmpty())
        return {q->updateTable().toLower(), q->keyField()};
    static const QRegularExpression word(u"[A-Za-z_][A-Za-z0-9_]*"_s);
    QStringList named;
    for (const QRegularExpressionMatch &m : word.globalMatch(q->sql())) {
        const QString w = m.captured().toLower();
        if (schema().tables.contains(w) && !named.contains(w))
            named << w;
    }
    std::pair<QString, QString> first;
    for (const QString &table : std::as_const(named)) {
        const QStringList keys = schema().keys.value(table);
        if (keys.size() != 1 || !q->FindField(keys.first()))
            continue;
        const std::pair<QString, QString> rows{table, q->FindField(keys.first())->fieldName()};
        if (first.first.isEmpty())
            first = rows;
        for (const platform::ColumnInfo &c : q->connection()->columns(table)) {
            // A figure of the same name read from another table of the join
            // (a card title's rate beside its card's) is not this table's.
            const platform::Field *f = q->FindField(c.name);
            const QString from = f ? f->tableName().toLower() : QString();
            if (isFigure(c) && f && (from.isEmpty() || from == table || !schema().tables.contains(from)))
                return rows;
        }
    }
    return first;
}

bool readsColumn(platform::Query *q, const QString &table, const platform::Field &f)
{
    if (q->updateTable().compare(table, Qt::CaseInsensitive) == 0)
        return q->columnOf(f).has_value();
    return true;
}

// In sight, or on a page of the window's tabs the clerk brings to the front.
bool inSight(QWidget *w, QWidget *window)
{
    for (QWidget *at = w; at && at != window; at = at->parentWidget()) {
        if (at->isHidden() && !qobject_cast<QStackedWidget *>(at->parentWidget()))
            return false;
    }
    return true;
}

// The fields of a dataset the window shows: bound to a control in sight, or
// a column of a grid in sight. A dataset the window only reads (its
// parameters, a lookup) shows none.
QSet<QString> shownFields(QWidget *window, platform::Query *q)
{
    QSet<QString> shown;
    for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
        auto *control = qobject_cast<QWidget *>(binder->parent());
        if (binder->query() == q && control && control->isVisible())
            shown << binder->fieldName().toLower();
    }
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        auto *model = qobject_cast<platform::DatasetModel *>(view->model());
        if (!model || model->query() != q || !inSight(view, window))
            continue;
        for (const platform::GridColumn &column : model->columns())
            shown << column.field.toLower();
    }
    return shown;
}

// The other desk's change, on its own connection, of every row the window
// shows: a money or quantity column of each, and a line added to each
// document's lines. Gives the rows, as it left them; `notes` says what was
// left out and why.
// The rows this workstation added in readying the press (the lines of the
// document it is still typing, by "table:key"): no other desk has them in
// sight, so the other desk leaves them alone.
QSet<QString> &ownNewRows()
{
    static QSet<QString> rows;
    return rows;
}

// What the other desk changes of the rows shown: a figure of each and a
// line of each document, or the column of each that names a register the
// dataset shows beside it (a document's customer, supplier or salesperson:
// `pedido.codcli` of a list that shows `cadcliente`), given another row of
// that register.
enum class OtherChange
{
    Figures,
    RegisterNamed,
};

// The columns of `table` that name a person the dataset shows beside its
// rows (a customer, supplier or salesperson whose columns it reads): a
// column named as that register's key.
QList<std::pair<QString, QString>> registersNamed(platform::Query *q, const QString &table)
{
    static const QStringList people{u"cadcliente"_s, u"cadfornec"_s, u"cadfunc"_s};
    QSet<QString> shown;
    for (const platform::ColumnOrigin &origin : platform::columnOrigins(*q->connection(), q->sentSql())) {
        if (people.contains(origin.table.toLower()))
            shown << origin.table.toLower();
    }
    QList<std::pair<QString, QString>> found; // the column, the register
    for (const platform::ColumnInfo &c : q->connection()->columns(table)) {
        if (c.primaryKey || c.generated || platform::isKeptColumn(table, c.name))
            continue;
        for (const QString &other : std::as_const(shown)) {
            if (other != table && schema().keys.value(other) == QStringList{c.name.toLower()}) {
                found.append({c.name, other});
                break;
            }
        }
    }
    return found;
}

QList<OtherRow> changeWhatIsShown(QWidget *window, QStringList &notes, OtherChange what = OtherChange::Figures)
{
    struct Change
    {
        QString table, keyColumn, sql;
        QVariant key;
        bool added = false;
        QString column = {};
        QVariant before = {};
    };
    QList<Change> changes;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!q->Active() || q->IsEmpty())
            continue;
        const QSet<QString> shown = shownFields(window, q);
        if (shown.isEmpty())
            continue;
        const std::pair<QString, QString> shownRows = rowsOf(q);
        const QString table = shownRows.first;
        const QString key = shownRows.second;
        if (table.isEmpty()) {
            notes << q->objectName() + u": sem tabela de linhas"_s;
            continue;
        }
        int keyAt = -1;
        const QList<platform::Field *> fields = q->fields();
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i]->fieldName().compare(key, Qt::CaseInsensitive) == 0)
                keyAt = i;
        }
        if (keyAt < 0) {
            notes << q->objectName() + u": sem chave lida"_s;
            continue;
        }
        if (what == OtherChange::RegisterNamed) {
            const int rows = std::min(q->RecordCount(), 30);
            for (const auto &[column, reg] : registersNamed(q, table)) {
                const QString regKey = schema().keys.value(reg).first();
                for (int row = 0; row < rows; ++row) {
                    const QVariant keyValue = q->valueAt(row, keyAt);
                    if (keyValue.isNull() || ownNewRows().contains(table + u':' + keyValue.toString()))
                        continue;
                    QSqlQuery was = query();
                    was.prepare(u"select `%1` from `%2` where `%3` = ?"_s.arg(column, table, key));
                    was.addBindValue(keyValue);
                    if (!was.exec() || !was.next() || was.value(0).isNull())
                        continue;
                    changes.append({table, key,
                                    u"update `%1` set `%2` = coalesce((select `%4` from `%3` where `%4` <> `%1`.`%2` "
                                    "order by `%4` limit 1), `%2`) where `%5` = ?"_s.arg(table, column, reg, regKey, key),
                                    keyValue, false, column, was.value(0)});
                }
            }
            continue;
        }
        // A figure the window shows first, else one its row holds for the
        // action; on a list that shows no figure, a number it shows (the
        // invoice an order got).
        const platform::ColumnInfo *figure = nullptr;
        const QList<platform::ColumnInfo> columns = q->connection()->columns(table);
        for (const int rank : {0, 1, 2, 3, 4}) {
            const bool money = rank % 2 == 0;
            for (const platform::ColumnInfo &c : columns) {
                const platform::Field *f = q->FindField(c.name);
                if (figure || !f || ((rank < 2 || rank == 4) && !shown.contains(f->fieldName().toLower()))
                    || !readsColumn(q, table, *f) || c.name.compare(key, Qt::CaseInsensitive) == 0
                    || c.generated || c.autoIncrement || platform::isKeptColumn(table, c.name)
                    || (rank == 4 ? !isWhole(c) : money ? !isFigure(c) : !isCount(c)))
                    continue;
                figure = &c;
            }
        }
        if (!figure)
            notes << q->objectName() + u": sem valor nem quantidade mostrados"_s;
        const int rows = std::min(q->RecordCount(), 30);
        for (int row = 0; figure && row < rows; ++row) {
            const QVariant keyValue = q->valueAt(row, keyAt);
            if (!keyValue.isNull() && !ownNewRows().contains(table + u':' + keyValue.toString()))
                changes.append({table, key,
                                u"update `%1` set `%2` = ifnull(`%2`, 0) + 1 where `%3` = ?"_s.arg(table, figure->name,
                                                                                                   key),
                                keyValue, false, figure->name});
        }
        // A document's lines (a detail of its header, or a table of items):
        // one more, a copy of the line shown.
        bool counts = false;
        for (const platform::ColumnInfo &c : q->connection()->columns(table))
            counts = counts || (c.autoIncrement && c.name.compare(key, Qt::CaseInsensitive) == 0);
        static const QRegularExpression lines(u"itens$"_s);
        if (q->master() || lines.match(table).hasMatch()) {
            if (!counts)
                notes << q->objectName() + u": linhas sem chave que conte sozinha (nenhuma linha acrescentada)"_s;
            // A copy of a line a unique key allows once (a product in a
            // count) is refused by the server, and the other desk's whole
            // change with it: its figures are changed, no line added.
            else if (schema().oneLineEach.contains(table))
                notes << q->objectName() + u": linhas de chave única (nenhuma linha acrescentada)"_s;
            // The lines of a document this workstation is still typing are
            // in no other desk's sight.
            else if (ownNewRows().contains(table + u':' + q->FieldByName(key).value().toString()))
                notes << q->objectName() + u": linhas do documento ainda em digitação nesta estação"_s;
            else {
                QStringList columns = schema().writable.value(table);
                columns.removeIf([&](const QString &c) { return c.compare(u'`' + key + u'`', Qt::CaseInsensitive) == 0; });
                changes.append({table, key,
                                u"insert into `%1` (%2) select %2 from `%1` where `%3` = ?"_s.arg(
                                    table, columns.join(u", "_s), key),
                                q->FieldByName(key).value(), true});
            }
        }
    }
    QList<OtherRow> rows;
    if (changes.isEmpty())
        return rows;
    tests::OtherWorkstation other([&](platform::Connection &c, tests::OtherWorkstation &) {
        (void)c.execute(u"start transaction"_s, {});
        for (Change &change : changes) {
            const platform::StatementResult r = c.execute(change.sql, {change.key});
            if (change.added)
                change.key = r.lastInsertId();
        }
        (void)c.execute(u"commit"_s, {});
    });
    const QString failed = other.finish();
    if (!failed.isEmpty()) {
        notes << u"a outra mesa não mudou as linhas: "_s + failed;
        return rows;
    }
    for (const Change &change : std::as_const(changes)) {
        OtherRow row{change.table, change.keyColumn, change.key, {}, change.column, change.before};
        row.left = storedNow(row);
        // A register no other row of which there is: nothing changed.
        if (what == OtherChange::RegisterNamed && storedColumn(row) == change.before)
            continue;
        rows << row;
    }
    return rows;
}

// One press on a fresh window: what it wrote, the boxes and windows it met.
struct Run
{
    bool reached = false;
    QSet<QString> tables;
    QList<std::pair<QChar, StoredRow>> written;
    QStringList told;
    QStringList modals;
    QList<OtherRow> others;
    QStringList notes;
    QStringList touched; // rows of the other desk the press changed
    // Rows the press wrote before the other desk first changed them, as it
    // wrote them (walk::writtenBeforeOther).
    QList<std::pair<QChar, StoredRow>> ownFirst;
    QStringList before;  // what the window wrote before the press
    QStringList opened;  // what the windows the press opened came to
    QStringList offered; // the buttons the press brought into sight
    bool judged = false; // written and touched taken before the clerk went on
    QStringList afterRefusal; // what stood in the clerk's way after a refusal
};

bool tellsWhatChanged(const QStringList &told)
{
    static const QRegularExpression changed(
        u"outr[ao] (estação|usuário)|mudou|foi alterad|foi excluíd|não está mais|já foi"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &text : told) {
        if (changed.match(text).hasMatch())
            return true;
    }
    return false;
}

// What the press wrote, as the tables hold it now against the copy, and the
// other desk's rows it wrote over.
void judge(Run &run, QSet<QString> tables)
{
    for (const OtherRow &o : std::as_const(run.others))
        tables << o.table;
    run.written = delta(tables);
    // The other desk's rows leave the comparison: as it left them, or touched.
    for (const OtherRow &o : std::as_const(run.others)) {
        if (const QString changed = touchedColumns(o); !changed.isEmpty())
            run.touched << u"%1 %2=%3 (%4)"_s.arg(o.table, o.keyColumn, o.key.toString(), changed);
    }
    run.written.removeIf([&](const std::pair<QChar, StoredRow> &r) {
        for (const OtherRow &o : std::as_const(run.others)) {
            if (isRow(r.second, o))
                return true;
        }
        return false;
    });
    run.written << run.ownFirst;
    run.written.removeIf([&](const std::pair<QChar, StoredRow> &r) {
        return run.before.contains(QString(r.first) + u' ' + r.second.table + u": "_s + r.second.text);
    });
}

// Whether the refusal names what changed as the clerk reads it: a caption
// with the figure the window showed and the one stored now ("Valor (80,00
// na tela, 95,00 agora)", "Qtde (2 lido, 5 agora, 4 digitado)", "Valor de
// 80,00 para 95,00"), or a row gone.
bool namesCaptionAndBothFigures(const QStringList &told)
{
    static const QRegularExpression named(
        u"\\w[^();:]*\\((?:[^()]|\\([^()]*\\))+ (?:na tela|lido|mostrado),\\s*(?:[^()]|\\([^()]*\\))+ agora"
        "|\\bde \\S.* para \\S|foi excluíd|não está mais|não existe mais|já foi "_s,
        QRegularExpression::CaseInsensitiveOption);
    return std::any_of(told.begin(), told.end(), [](const QString &t) { return named.match(t).hasMatch(); });
}

// The clerk's next steps after the press was refused: the way its words
// name, the refused press again (a chain's second step), then leaving. Gives
// what stood in the way: a way named that the window does not offer, a
// figure shown that was never stored, a second refusal of the press with
// nothing changed since, a column the other desk changed written back over
// by the next press though the clerk never typed it, a window that cannot
// be left.
QStringList afterRefusal(QWidget *at, const Press &press, const QStringList &told, const QList<OtherRow> &others,
                         const QSet<QString> &ownColumns)
{
    const QPointer<QWidget> window(at);
    const auto open = [&] { return window && window->isVisible(); };
    QStringList faults;
    if (const QString way = walk::wayNamed(told); !way.isEmpty()) {
        QAbstractButton *b = open() ? walk::captioned(window, {way}) : nullptr;
        if (!b) {
            faults << u"a recusa manda a \"%1\", que a janela não oferece"_s.arg(way);
        } else {
            (void)QTest::qWaitForWindowActive(window);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        tests::dialogs().take();
    }
    if (open()) {
        platform::Connection &c = tests::TestDatabase::connection();
        QStringList again;
        const auto hook = c.onError;
        c.onError = [&](const QString &message) { again << message; };
        if (press.then.isEmpty())
            pressOn(window, press);
        else
            walk::pressOffered(window, press.then);
        c.onError = hook;
        for (const tests::RecordedDialog &d : tests::dialogs().take()) {
            if (d.kind != tests::RecordedDialog::Kind::Modal)
                again << d.text;
        }
        if (tellsWhatChanged(again) && walk::wayNamed(told).isEmpty())
            faults << u"a mesma tecla, sem nada mudado desde a recusa, foi recusada de novo: "_s
                          + again.join(u" / "_s).left(200);
        // What the other desk changed stays, unless the clerk typed over it
        // and the refusal said so.
        const bool typedOver = std::any_of(told.begin(), told.end(), [](const QString &t) {
            return t.contains(u"digitado"_s);
        });
        for (const OtherRow &o : others) {
            // A column the press writes itself (a discount worked out over
            // the figure now shown) is the press's own write.
            if (o.column.isEmpty() || typedOver || ownColumns.contains(o.table + u'.' + o.column.toLower()))
                continue;
            QSqlQuery left = query();
            left.prepare(u"select `%1` from `%2` where `%3` = ?"_s.arg(o.column, o.table, o.keyColumn));
            left.addBindValue(o.key);
            if (!left.exec() || !left.next())
                continue; // gone: the press's own delete, judged apart
            const QString wasLeft = [&] {
                for (const QString &part : o.left.split(u'|')) {
                    if (part.section(u'=', 0, 0).compare(o.column, Qt::CaseInsensitive) == 0)
                        return part.section(u'=', 1);
                }
                return QString();
            }();
            if (walk::storedValue(left.value(0)) != wasLeft)
                faults << u"a tecla depois da recusa gravou %1.%2 de %3=%4 por cima da outra mesa (%5, agora %6)"_s.arg(
                    o.table, o.column, o.keyColumn, o.key.toString(), wasLeft, walk::storedValue(left.value(0)));
        }
    }
    if (open()) {
        if (const QStringList shown = walk::shownNotStored(window, copyName()); !shown.isEmpty())
            faults << u"mostra o que não está gravado: "_s + shown.join(u", "_s);
    }
    if (!walk::leaveWindow(window))
        faults << u"não há como sair: nem Sair, nem Cancelar, nem Salvar a deixam"_s;
    return faults;
}

Run runPress(const QString &name, const Press &press, bool otherDesk, OtherChange what = OtherChange::Figures,
             const QSet<QString> &ownColumns = {})
{
    Run run;
    walk::CountingKept counting;
    {
        Recorder recorder;
        {
            const OpenedWindow window(name);
            if (window) {
                walk::handRow(window);
                bringToRow(window);
                // A figure of those the program keeps that the window shows
                // is the clerk's own write in a chain that types it.
                for (platform::Query *q : window->findChildren<platform::Query *>()) {
                    if (!press.then.isEmpty() && q->Active())
                        counting.count(rowsOf(q).first, shownFields(window, q));
                }
                walk::beforeNew(window, press.typed);
                if (!press.first.isEmpty()) {
                    auto *first = window->findChild<QAbstractButton *>(press.first);
                    if (first && first->isVisible() && first->isEnabled())
                        QTest::mouseClick(first, Qt::LeftButton);
                    walk::typeAfterTakingUp(window);
                }
                tests::dialogs().take();
                // What opening and bringing the window to its row wrote is
                // no part of the press, nor what readied it (a line put on
                // the document).
                if (window)
                    walk::readyBeforeOtherDesk(window, name, press.typed);
                const QList<std::pair<QChar, StoredRow>> readied = delta(recorder.tables);
                run.before = texts(readied);
                ownNewRows().clear();
                for (const auto &[sign, row] : readied) {
                    const QStringList keys = schema().keys.value(row.table);
                    if (sign == u'+' && keys.size() == 1)
                        ownNewRows() << row.table + u':' + row.columns.value(keys.first()).toString();
                }
                if (otherDesk && window && what == OtherChange::RegisterNamed) {
                    run.others = changeWhatIsShown(window, run.notes, what);
                } else if (otherDesk && window) {
                    const auto sources = walk::changeLineSources(window, press.typed, run.notes, ownNewRows());
                    if (walk::changesWhatIsShown(press.typed)) {
                        run.others = changeWhatIsShown(window, run.notes);
                        // The rows its opener handed it, which it shows as handed.
                        QSet<QString> changed;
                        for (const OtherRow &o : std::as_const(run.others))
                            changed << o.table + u':' + o.key.toString();
                        for (const auto &[table, keyColumn, key] : walk::changeHandedRows(changed, run.notes)) {
                            OtherRow row{table, keyColumn, key, {}};
                            row.left = storedNow(row);
                            run.others << row;
                        }
                    }
                    for (const auto &[table, column, key] : sources) {
                        OtherRow row{table, column, key, {}};
                        row.left = storedNow(row);
                        run.others << row;
                    }
                }
                recorder.errors.clear();
                walk::typeAfterOtherDesk(window, press.typed);
                // Refused as a field typed was left, the row read again under
                // the typing (a total worked out and posted as its field is
                // left): the typing was the press's start and is judged so,
                // and the press is then the clerk going on over the row as
                // the window now shows it.
                const QStringList toldInTyping = [&] {
                    QStringList told = recorder.errors;
                    for (const tests::RecordedDialog &d : tests::dialogs().recorded()) {
                        if (d.kind != tests::RecordedDialog::Kind::Modal)
                            told << d.text;
                    }
                    return told;
                }();
                if (otherDesk && window && tellsWhatChanged(toldInTyping)
                    && std::any_of(toldInTyping.begin(), toldInTyping.end(), [](const QString &t) {
                           return t.contains(u"como está agora, com o que foi digitado"_s);
                       })) {
                    run.reached = true;
                    run.told = toldInTyping;
                    tests::dialogs().take();
                    judge(run, recorder.tables);
                    run.judged = true;
                    run.afterRefusal = afterRefusal(window, press, run.told, run.others, ownColumns);
                } else {
                    const QStringList offeredBefore = walk::offered(window);
                    const auto sameRow = [](const OtherRow &a, const OtherRow &b) {
                        return a.table == b.table && a.keyColumn == b.keyColumn && a.key == b.key;
                    };
                    {
                        // A window the press opens reads its rows anew: the
                        // other desk changes them before it is confirmed.
                        const bool changeInOpened = otherDesk;
                        const walk::FollowOpened follow(
                            changeInOpened ? std::function<void(QDialog *)>([&](QDialog *opened) {
                                // A row the press wrote before this change (the part
                                // an installments window added) is the clerk's own,
                                // judged as the press's write; the other desk's change of it
                                // then only must not be written over.
                                const QList<std::pair<QChar, StoredRow>> soFar = delta(recorder.tables);
                                QList<OtherRow> changed = changeWhatIsShown(opened, run.notes, what);
                                const QList<OtherRow> first = [&] {
                                    QList<OtherRow> rows = changed;
                                    rows.removeIf([&](const OtherRow &r) {
                                        return std::any_of(
                                            run.others.begin(), run.others.end(),
                                            [&](const OtherRow &o) { return sameRow(o, r); });
                                    });
                                    return rows;
                                }();
                                run.ownFirst << walk::writtenBeforeOther(
                                    soFar, first, [](const auto &w, const OtherRow &o) {
                                        return isRow(w.second, o);
                                    });
                                walk::changeAgain(run.others, changed, sameRow);
                            })
                                           : std::function<void(QDialog *)>());
                        if (window)
                            run.reached = pressOn(window, press);
                        // The second step acts on what the first one showed: the
                        // document a search loaded, the row a panel read again
                        // (over the other desk's change, which the clerk then
                        // saw). The other desk changes what the window shows
                        // then too, between that read and the second press.
                        if (run.reached && !press.then.isEmpty() && otherDesk && window)
                            walk::changeAgain(run.others, changeWhatIsShown(window, run.notes, what), sameRow);
                        if (run.reached && !press.then.isEmpty())
                            run.reached = walk::pressOffered(window, press.then);
                        run.opened = follow.notes();
                    }
                    run.offered = walk::newlyOffered(window, offeredBefore);
                    run.notes.removeDuplicates();
                    run.told << recorder.errors;
                    for (const tests::RecordedDialog &d : tests::dialogs().take()) {
                        if (d.kind == tests::RecordedDialog::Kind::Modal)
                            run.modals << d.text;
                        else
                            run.told << d.text;
                    }
                    // Refused: judged as the refusal left the tables, then the
                    // clerk goes on, writing what the window then offers.
                    if (otherDesk && run.reached && window && tellsWhatChanged(run.told)) {
                        judge(run, recorder.tables);
                        run.judged = true;
                        run.afterRefusal = afterRefusal(window, press, run.told, run.others, ownColumns);
                    }
                }
            }
        }
        tests::dialogs().take();
        run.tables = recorder.tables;
    }
    if (!run.judged)
        judge(run, run.tables);
    for (const OtherRow &o : std::as_const(run.others))
        run.tables << o.table;
    putBack(run.tables);
    return run;
}

// Where two runs wrote apart: each row of one beside the row of the other
// with the same first column, by the columns that differ.
QString apart(const QStringList &extra, const QStringList &missing)
{
    QStringList lines;
    for (const QString &row : extra) {
        const QString head = row.section(u'|', 0, 0);
        const QString other = [&] {
            for (const QString &m : missing) {
                if (m.section(u'|', 0, 0).mid(1) == head.mid(1))
                    return m;
            }
            return QString();
        }();
        if (other.isEmpty()) {
            lines << u"a mais "_s + row.left(200);
            continue;
        }
        const QStringList a = row.split(u'|'), b = other.split(u'|');
        QStringList differ;
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] != b[i])
                differ << a[i] + u" (sozinha: "_s + b[i].section(u'=', 1) + u')';
        }
        lines << head + u": "_s + differ.join(u", "_s);
    }
    for (const QString &row : missing) {
        bool paired = false;
        for (const QString &e : extra)
            paired = paired || e.section(u'|', 0, 0).mid(1) == row.section(u'|', 0, 0).mid(1);
        if (!paired)
            lines << u"a menos "_s + row.left(200);
    }
    return lines.mid(0, 6).join(u"; "_s);
}

// What the walk finds still standing in a window, each with why, told in
// the log rather than failing it: a press that books from a list without
// comparing the customer or supplier the document names, and a press whose
// refusal leaves the window refusing the same press once more.
const QHash<QString, QString> &stillOpen()
{
    static const QHash<QString, QString> open{
    };
    return open;
}

} // namespace

class TestDuasMesasRegistro : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void writesOnlyOverWhatWasShown_data();
    void writesOnlyOverWhatWasShown();

private:
    QStringList m_reached;
    QStringList m_unreached;
    int m_besideJoins = 0; // joins to a person's register the lists asked for were held to
};

void TestDuasMesasRegistro::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    // The seeds bill and receive as ADMIN does, through the cash box the
    // login gives it.
    CurrentLogin = u"ADMIN"_s;
    CurrentUserCode = u"1"_s;
    CurrentCashAccount = u"1"_s;
    seedRowsToEdit();
    walk::seedRowsToType();
    walk::seedChequeInHand();
    walk::seedTripAccounts();
    // A billed order waiting for its invoice, for the lists that show those.
    demoOrder(699, 1).dismiss();
    tests::exec(u"update pedido set faturado = 'S', dtfatura = '2026-03-16' where numped = 699"_s);
    walk::seedRowsToAskFor();
    // The rows the windows that take one from their opener are handed.
    QVERIFY(walk::seedHanded());
    walk::findOpenedAloneToo();
    schema().make(u"_mesas"_s);
    readSchema();
}

void TestDuasMesasRegistro::init()
{
    tests::TestCase::init();
    tests::dialogs().setLenient(true);
    tests::dialogs().setLenientAgrees(true);
    CurrentProfileCode = u"1"_s;
    CurrentUserCode = u"1"_s;
    CurrentLogin = u"ADMIN"_s;
    CurrentCashAccount = u"1"_s;
}

void TestDuasMesasRegistro::cleanup()
{
    tests::dialogs().setLenientAgrees(false);
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestDuasMesasRegistro::cleanupTestCase()
{
    schema().drop();
    qInfo("ações que gravam, alcançadas com a outra mesa: %lld", qsizetype(m_reached.size()));
    for (const QString &line : std::as_const(m_reached))
        qInfo("  %s", qPrintable(line));
    qInfo("junções de cadastro ao lado das linhas pedidas: %d", m_besideJoins);
    qInfo("janelas e ações não alcançadas, e por quê: %lld", qsizetype(m_unreached.size()));
    for (const QString &line : std::as_const(m_unreached))
        qInfo("  %s", qPrintable(line));
}

void TestDuasMesasRegistro::writesOnlyOverWhatWasShown_data()
{
    QTest::addColumn<QString>("name");
    // The part of the registry this run walks ("2/4": every fourth window
    // from the second), so that the parts run side by side.
    const QStringList part = qEnvironmentVariable("TARVELO_WALK_PART", u"1/1"_s).split(u'/');
    const int at = part.value(0).toInt() - 1;
    const int parts = std::max(1, part.value(1).toInt());
    int i = 0;
    for (const QString &name : platform::WindowRegistry::instance().names()) {
        if (i++ % parts != at)
            continue;
        QTest::newRow(qPrintable(name)) << name;
        if (walk::opensAloneToo(name))
            QTest::newRow(qPrintable(name + walk::kOpenedAlone)) << name;
    }
}

void TestDuasMesasRegistro::writesOnlyOverWhatWasShown()
{
    QFETCH(QString, name);
    const walk::CurrentLoad currentLoad(name);
    QList<Press> presses;
    int shownRows = 0;
    QString noRows;
    bool namesRegisters = false; // a row shown names a register shown beside it
    // The lists the clerk asked for, whose statements are set only then, held
    // to reading the row's own column beside a person's register.
    QStringList beside;
    {
        Recorder recorder;
        {
            const OpenedWindow window(name);
            QVERIFY(window);
            walk::handRow(window);
            bringToRow(window);
            noRows = walk::whyNoRows(window);
            for (const platform::Query *q : window->findChildren<platform::Query *>()) {
                if (!window->inherits("ReportWindow"))
                    beside << tests::registerBesideFaults(name + u'/' + q->objectName(), q, &m_besideJoins);
            }
            presses = pressesOf(window);
            for (platform::Query *q : window->findChildren<platform::Query *>()) {
                if (q->Active() && !shownFields(window, q).isEmpty()) {
                    shownRows += q->RecordCount();
                    const QString table = rowsOf(q).first;
                    namesRegisters = namesRegisters || (!table.isEmpty() && q->RecordCount() > 0
                                                        && !registersNamed(q, table).isEmpty());
                }
            }
        }
        // The row taken up for a change ("Alterar"), and what the window
        // then offers.
        {
            const OpenedWindow window(name);
            walk::handRow(window);
            bringToRow(window);
            if (QAbstractButton *first = window ? takingUp(window) : nullptr) {
                const QString firstName = first->objectName();
                const QString caption = platform::plainCaption(first->text());
                QTest::mouseClick(first, Qt::LeftButton);
                if (window) {
                    for (Press press : pressesOf(window)) {
                        if (press.name == firstName)
                            continue;
                        press.first = firstName;
                        press.label = u"após "_s + caption + u", "_s + press.label;
                        presses << press;
                    }
                }
            }
        }
        tests::dialogs().take();
        // A change typed into the row taken up, a new row's fields or a
        // document's first line typed after "Novo": each save then.
        presses << walk::typedPresses<Press>(
            name, presses,
            // Handed its row as when its presses are made: a window that
            // takes one from its opener has none to take up otherwise.
            [](QWidget *w) {
                if (w) {
                    walk::handRow(w);
                    bringToRow(w);
                }
            },
            [](QWidget *w) { return pressesOf(w); },
            m_unreached);
        tests::dialogs().take();
        putBack(recorder.tables);
    }
    if (presses.isEmpty()) {
        m_unreached << walk::loggedName(name, true) + u": nenhum botão nem menu a pressionar"_s + walk::whyUnreached(name);
        if (!beside.isEmpty())
            QFAIL(qPrintable(walk::loggedName(name) + u":\n    "_s + beside.join(u"\n    "_s)));
        return;
    }
    QStringList faults = beside;
    QStringList silent;
    for (qsizetype at = 0; at < presses.size(); ++at) {
        const Press press = presses.at(at);
        const QString where = walk::loggedName(name) + u'/' + press.label;
        const Run alone = runPress(name, press, false);
        if (!alone.reached) {
            silent << press.label + u" (fora de alcance numa janela nova)"_s;
            continue;
        }
        if (alone.written.isEmpty()) {
            // Nothing written alone: a question refused, a window it opens
            // that came to nothing, or a button that only reads or prints.
            // The buttons it brought into sight are pressed after it.
            if (press.then.isEmpty()) {
                for (const QString &next : std::as_const(alone.offered)) {
                    Press chained = press;
                    chained.then = next;
                    chained.label = press.label + u" e então "_s + next;
                    presses << chained;
                }
            }
            silent << press.label
                          + (!alone.opened.isEmpty() ? u" (abriu "_s + alone.opened.join(u"; "_s) + u')'
                             : alone.modals.isEmpty() ? QString()
                                                      : u" (parou em "_s + alone.modals.join(u", "_s) + u')')
                          + walk::whyNothing(press.then, alone.told)
                          + (press.typed.kind == walk::Typed::Nothing || alone.told.isEmpty() || !press.then.isEmpty()
                                 ? QString()
                                 : u" (\""_s + alone.told.join(u" / "_s).left(120) + u"\")"_s);
            continue;
        }
        // The other desk's change judged against what the press wrote alone:
        // a figure of each row shown and a line of each document, or the
        // register each document shown names (`changed` says which).
        const auto judgeBoth = [&](const Run &both, const QString &changed) {
            QString outcome;
            QStringList wrong;
            const QStringList aloneRows = texts(alone.written);
            const QStringList bothRows = texts(both.written);
            const bool aloneTouches = [&] {
                for (const auto &r : alone.written) {
                    // Written the same before the other desk changed it.
                    if (std::any_of(both.ownFirst.begin(), both.ownFirst.end(), [&](const auto &w) {
                            return w.first == r.first && w.second.table == r.second.table &&
                                   w.second.text == r.second.text;
                        }))
                        continue;
                    for (const OtherRow &o : std::as_const(both.others)) {
                        if (isRow(r.second, o))
                            return true;
                    }
                }
                return false;
            }();
            if (both.others.isEmpty()) {
                if (changed.isEmpty())
                    m_unreached << where + u": a outra mesa não teve linha a mudar ("_s + both.notes.join(u"; "_s) + u')';
                return;
            }
            if (!both.touched.isEmpty())
                wrong << u"gravou sobre linhas que a outra mesa mudou: "_s + both.touched.join(u", "_s);
            QStringList known; // still open (stillOpen), told in the log
            QStringList afterRefusal = both.afterRefusal;
            if (const QString why = stillOpen().value(u"de novo:"_s + name); !why.isEmpty()) {
                for (const QString &fault : both.afterRefusal) {
                    if (fault.contains(u"foi recusada de novo"_s)) {
                        afterRefusal.removeOne(fault);
                        known << why;
                    }
                }
            }
            if (!afterRefusal.isEmpty())
                wrong << u"depois da recusa ("_s + both.told.join(u" / "_s).left(200) + u"): "_s
                             + afterRefusal.join(u"; "_s);
            // What the press wrote after the other desk's change: a step
            // refused then leaves standing what an earlier step of it wrote
            // before that change (a part added in a window it opened).
            const QStringList bothAfter = [&] {
                QStringList rows = bothRows;
                for (const QString &first : texts(both.ownFirst))
                    rows.removeOne(first);
                return rows;
            }();
            if (bothRows == aloneRows && !aloneTouches && both.touched.isEmpty()) {
                outcome = u"gravou o mesmo que sozinha"_s;
            } else if (bothAfter.isEmpty() && both.touched.isEmpty()) {
                if (tellsWhatChanged(both.told)) {
                    outcome = u"recusou: "_s + both.told.join(u" / "_s);
                    if (!namesCaptionAndBothFigures(both.told))
                        wrong << u"a recusa não nomeia o campo mudado com o valor da tela e o de agora: "_s
                                     + both.told.join(u" / "_s).left(300);
                } else {
                    wrong << u"nada gravou e nada disse do que mudou ("_s +
                                 (both.told.isEmpty() ? u"nenhuma caixa"_s : both.told.join(u" / "_s)) +
                                 u"); sozinha gravou "_s +
                                 apart(aloneRows.filter(QRegularExpression(u"^\\+"_s)),
                                       aloneRows.filter(QRegularExpression(u"^-"_s)))
                                     .left(600);
                }
            } else if (both.touched.isEmpty() &&
                       (walk::refusedTheLine(press.typed, tellsWhatChanged(both.told), bothRows,
                                             aloneRows) ||
                        walk::refusedInOpened(alone.opened, tellsWhatChanged(both.told), bothRows,
                                              aloneRows))) {
                outcome = u"recusou a linha e gravou só o que sozinha gravou: "_s + both.told.join(u" / "_s);
                if (!namesCaptionAndBothFigures(both.told))
                    wrong << u"a recusa não nomeia o campo mudado com o valor da tela e o de agora: "_s
                                 + both.told.join(u" / "_s).left(300);
            } else if (both.touched.isEmpty()) {
                QStringList extra, missing;
                for (const QString &r : bothRows) {
                    if (!aloneRows.contains(r))
                        extra << r;
                }
                for (const QString &r : aloneRows) {
                    if (!bothRows.contains(r))
                        missing << r;
                }
                wrong << u"gravou outra coisa que sozinha: "_s + apart(extra, missing)
                             + (both.told.isEmpty() ? QString() : u" (disse: "_s + both.told.join(u" / "_s).left(300) + u')')
                             + (both.opened.isEmpty() ? QString() : u" (abriu "_s + both.opened.join(u"; "_s) + u')');
            }
            // The document now names another customer, supplier or salesperson:
            // a write in the name of the one the window showed books it under a
            // register the document no longer names.
            if (!tellsWhatChanged(both.told)) {
                for (const auto &[sign, row] : both.written) {
                    for (const OtherRow &o : std::as_const(both.others)) {
                        if (sign == u'+' && !o.before.isNull() && row.table != o.table
                            && row.columns.value(o.column.toLower()).toString() == o.before.toString())
                            wrong << u"gravou %1 em nome de %2=%3, que %4 %5=%6 já não nomeia"_s.arg(
                                row.table, o.column, o.before.toString(), o.table, o.keyColumn, o.key.toString());
                    }
                }
                wrong.removeDuplicates();
            }
            if (const QString why = stillOpen().value(u"cadastro:"_s + name); !changed.isEmpty() && !why.isEmpty()
                                                                               && !wrong.isEmpty()) {
                known << why + u": "_s + wrong.join(u"; "_s).left(300);
                wrong.clear();
            }
            known.removeDuplicates();
            if (!known.isEmpty())
                m_unreached << where + changed + u": ainda aberto: "_s + known.join(u"; "_s);
            m_reached << where + changed + u": "_s + (wrong.isEmpty() ? outcome : u"FALHA"_s)
                             + (alone.opened.isEmpty() ? QString() : u" (abriu "_s + alone.opened.join(u"; "_s) + u')')
                             + (both.notes.isEmpty() ? QString() : u" (fora: "_s + both.notes.join(u"; "_s) + u')');
            if (!wrong.isEmpty())
                faults << press.label + changed + u": "_s + wrong.join(u"; "_s);
        };
        // The columns the press writes alone, by table.
        QSet<QString> ownColumns;
        for (const auto &[sign, row] : alone.written) {
            for (const auto &[otherSign, was] : alone.written) {
                if (sign != u'+' || otherSign != u'-' || was.table != row.table)
                    continue;
                const QStringList keys = schema().keys.value(row.table);
                if (keys.size() != 1 || row.columns.value(keys.first()) != was.columns.value(keys.first()))
                    continue;
                for (auto it = row.columns.cbegin(); it != row.columns.cend(); ++it) {
                    if (it.value() != was.columns.value(it.key()))
                        ownColumns << row.table + u'.' + it.key();
                }
            }
        }
        judgeBoth(runPress(name, press, true, OtherChange::Figures, ownColumns), {});
        if (namesRegisters)
            judgeBoth(runPress(name, press, true, OtherChange::RegisterNamed, ownColumns),
                      u" (com o cadastro do documento mudado)"_s);
    }
    if (!silent.isEmpty())
        m_unreached << walk::loggedName(name, true) + (shownRows == 0 ? u" (sem linhas na tela: "_s + noRows + u')' : QString())
                           + u": não gravam sozinhas: "_s + silent.join(u", "_s);
    if (!faults.isEmpty())
        QFAIL(qPrintable(walk::loggedName(name) + u":\n    "_s + faults.join(u"\n    "_s)));
}

TARVELO_TEST_MAIN(TestDuasMesasRegistro)
#include "tst_duasmesasregistro.moc"
