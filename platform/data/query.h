#pragma once

#include "platform/connection.h"
#include "platform/numbers/money.h"
#include "platform/numbers/typednumber.h"

#include <QDateTime>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QSqlQuery;

namespace platform {

class Query;
namespace sql {
struct RowAsRead;
}

// A dataset used the wrong way by the code (unknown field, edit of a closed or
// read-only dataset): a fault of the screen, not of the server, so it does not
// go through the connection's error hook.
class DatasetError : public std::runtime_error
{
public:
    explicit DatasetError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// Values for LIKE parameters: `%`, `_` and `\` of the typed text match only
// themselves. Bind the result: "where secao like :texto".
QString likeContains(const QString &text); // %text%
QString likePrefix(const QString &text);   // text%

// The SQL with each ":name" outside quotes and comments replaced by '?', and
// the names in order of occurrence.
QString parseParameters(const QString &sql, QStringList *names);

// A named parameter (":name" in the SQL text). Its value outlives Close and
// a new SQL text that names it again; an unset parameter is sent as NULL.
class Param
{
public:
    explicit Param(const QString &name) : m_name(name) {}
    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    void setValue(Money value) { m_value = value.toDouble(); }
    void clear() { m_value = QVariant(); }

private:
    QString m_name;
    QVariant m_value;
};

// One column of a dataset, read on the current row. An SQL null reads as ""
// or 0. A Field reference stays valid across Close, Refresh and a new Open
// that returns a column of the same name.
class Field
{
public:
    QString fieldName() const { return m_name; }
    int index() const { return m_index; }
    QMetaType type() const { return m_type; }
    bool isFloat() const; // float, double and decimal columns
    bool isNumeric() const;
    bool isAutoIncrement() const { return m_autoIncrement; }
    QString tableName() const { return m_table; }

    // The grid's title: the label given, else the column's name.
    QString displayLabel() const;
    void setDisplayLabel(const QString &label);
    // Mask of platform::FormatFloat for numeric columns (",0.00;-,0.00",
    // "00000"); kept for the column of that name across new opens.
    QString displayFormat() const;
    void setDisplayFormat(const QString &format);
    Qt::Alignment alignment() const; // numbers to the right
    // What a user may type into a number column (Query::setTypedNumber); a
    // float column with none set takes a figure without a sign, up to the
    // decimals its display format shows. None for a whole number column
    // without one (a code), a float column with neither, and other columns.
    std::optional<TypedNumber> typedNumber() const;

    QVariant value() const; // raw value; invalid or null for SQL null
    bool IsNull() const;
    // Numbers in the general format with the decimal comma (12,5), dates as
    // dd/mm/yyyy (a date-time adds hh:mm:ss when it has a time), texts as they are.
    QString AsString() const;
    qint64 AsInteger() const; // a float is rounded half to even; unreadable text reads 0
    double AsFloat() const;   // text is read with ',' or '.'; unreadable reads 0
    Money AsMoney() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    // The value as shown: numbers through the display format, else AsString.
    QString DisplayText() const;
    QString displayTextOf(const QVariant &value) const;

    // Only while the dataset is in Edit or Insert state.
    void setValue(const QVariant &value);
    void setValue(Money value) { setValue(QVariant(value.toDouble())); }
    void Clear() { setValue(QVariant()); }
    // Typed text into the column: numbers as platform::typedNumberText reads
    // them (the decimal comma, thousands dots, a pasted decimal dot), dates as dd/mm/yyyy (empty: NULL), texts as typed. Returns false,
    // changing nothing, when textError refuses the text.
    bool setText(const QString &text);
    // Why the column cannot take the typed text, or "" when it can: text that
    // does not read as the column's type, a text longer than the column, a
    // number outside its range (the integer types' own; for float columns the
    // range platform::Money holds, as the screens compute with them as money).
    // The limits come from the schema of the dataset's update table.
    QString textError(const QString &text) const;

    // The field's value in the row being edited and whether this edit has
    // assigned it: what an input that gives up puts back exactly.
    struct EditState
    {
        QVariant value;
        bool assigned = false;
    };
    EditState editState() const;
    void restoreEditState(const EditState &state);

private:
    friend class Query;
    Field(Query *query, int index, const QString &name)
        : m_query(query), m_index(index), m_name(name), m_lowerName(name.toLower())
    {
    }
    std::optional<QVariant> parse(const QString &text, QString *error) const;

    Query *m_query;
    int m_index;
    QString m_name;
    QString m_lowerName; // the key of its display format
    QString m_table;
    QMetaType m_type;
    bool m_autoIncrement = false;
    // The number last formatted for showing, and its text: several controls
    // show one field, and most figures stay the same from one row to the next.
    struct Shown
    {
        QString format;
        double number = 0;
        QString text;
    };
    mutable std::optional<Shown> m_shown;
};

// The columns the program keeps for itself beside the ones windows edit:
// figures its own writers move while others work (a product's stock at every
// sale, a product's last sale date), which no window edits or works a value
// out from. An edit of the row's other columns is posted over them as they
// now are, so that a sale never refuses the edit of a product's description;
// every other column read must still hold what was read. Declared once, for
// every dataset, by the business layer (core/keptfigures.cpp).
void declareKeptColumns(const QString &table, const QStringList &columns);
bool isKeptColumn(const QString &table, const QString &column);

// A dataset over SQL text, owned by its window (a window finds its datasets
// with findChildren<platform::Query *>()). Open fetches every row into memory:
// screens are small, and long lists narrow themselves with WHERE or LIMIT or
// are read a page at a time (setPaging).
//
// Values never go into the SQL text: name them (":codigo") and bind them per
// call. Every server error goes through the connection's error hook (the
// "Atenção" box) and is thrown as DatabaseError; a closed connection is opened
// on demand.
//
// Editing works on one table named by setUpdateTable(). Moving to another row
// while editing posts a modified row first and cancels an untouched one. Post
// writes only the assigned columns of that table, with bound values, in one
// transaction with BeforePost; when anything fails, the dataset stays in its
// edit state with the typed values and nothing of that Post is written.
// An update is written only over the row as it was read: it first checks that
// the row is still there and that every column of the table the dataset read
// still holds the value read (another workstation may have deleted or changed
// it, and what the window worked out from the row would be written over what
// it no longer is): if not, nothing is written, the Post fails with a message
// saying so (setAfterChange: the window's way on). The figures the
// program keeps for itself (declareKeptColumns) are the one exception: an
// edit that leaves them alone is posted over them as they now are. A value longer
// than its column or outside its range fails the Post too, rather than
// reaching the server, which would cut or clamp it.
class Query : public QObject
{
    Q_OBJECT

public:
    explicit Query(QObject *owner, Connection *connection = nullptr);
    ~Query() override;

    Connection *connection() const; // throws DatasetError when there is none

    // A new text closes the dataset; parameters of the same name keep their values.
    void setSql(const QString &sql);
    // A new text for the next Reopen: a dataset open on its own (browsing, no
    // details, nothing pending) keeps its rows meanwhile, so what shows them
    // goes from the old statement's rows to the new one's without an empty
    // dataset between them; any other is closed, as setSql does.
    void setSqlForReopen(const QString &sql);
    QString sql() const { return m_sql; }
    // The statement as it goes to the server, a '?' for each parameter.
    QString sentSql() const { return m_paramSlots.empty() ? m_sql : m_text; }
    Param &ParamByName(const QString &name); // throws DatasetError for an unknown name
    Query &bind(const QString &name, const QVariant &value);
    QStringList paramNames() const;

    void Open();  // nothing when already open
    void Close(); // cancels a pending edit
    void setActive(bool active) { active ? Open() : Close(); }
    bool Active() const { return m_state != DatasetState::Inactive; }
    int ExecSQL(); // rows affected; the dataset's rows stay as they are
    // The statement with the values bound now, its rows taken one at a time
    // past the dataset, which stays as it is.
    std::unique_ptr<Cursor> openCursor() const;
    // Reads the rows again (posting a pending change first; opens a closed
    // dataset) and stays on the same key when it is still there.
    void Refresh();
    // Runs the statement again with the values bound now: as Close and Open,
    // but an open dataset stays open meanwhile, so what shows its rows is
    // updated once, with the new rows (a master with details, or a detail
    // holding changes for its master, is closed and opened). A failed
    // statement leaves it closed.
    void Reopen();
    // As Reopen, but when the statement gives no rows the dataset stays as it
    // was (open or closed, on its row) and false comes back: a find that shows
    // what it found and keeps what was shown when nothing is. Only for a
    // dataset browsing on its own (no master, details or pending updates).
    bool ReopenIfFound();
    // Opens the dataset on rows the program worked out itself rather than
    // read by a statement (figures summed from another dataset's rows):
    // `columns` names and types them as a statement would. It drops the
    // statement; a later read without a new one fails. Only for a dataset
    // browsing on its own (no update table, master, details or paging).
    void OpenRows(const QSqlRecord &columns, std::vector<QVariantList> rows);

    // A long list read a page at a time, so that its first rows show at once.
    // Open reads the first `rows` rows; the rest comes a page at a time where
    // it is wanted (a grid scrolled to its end, Next past the last row read,
    // Locate not finding the row among those read) and all of it where every
    // row counts (RecordCount, Last, setRecNo, sorting, filtering). Refresh
    // reads again as many rows as were read. The statement's own text carries
    // on after the last row read: it names ":pagina" (0 on the first page, 1
    // on the next ones) and, for each field of `after`, ":apos_<field>" (the
    // field's value in the last row read), and ends with "limit :linhas".
    // `after` is the statement's order and tells its rows apart. Only for a
    // dataset browsing on its own: no update table, master or details.
    void setPaging(int rows, const QStringList &after);
    bool canFetchMore() const { return m_moreRows; }
    void fetchMore(); // the next page, when there is one
    void fetchAll();
    // The visible rows read so far: what a grid shows before asking for more.
    int readRowCount() const { return int(m_visible.size()); }

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int RecordCount() const; // visible rows (all pages read)
    bool IsEmpty() const { return m_visible.empty(); }
    int RecNo() const; // 1-based; 0 on an empty or closed dataset
    void setRecNo(int recNo);
    // Moves to the first visible row whose field matches; false leaves the row.
    bool Locate(const QString &fieldName, const QVariant &value, LocateOptions options = {});

    int FieldCount() const { return int(m_fields.size()); }
    Field &fieldAt(int index) const;
    Field &FieldByName(const QString &name) const; // throws DatasetError
    Field *FindField(const QString &name) const;   // case-insensitive, first match
    QList<Field *> fields() const;
    // Display settings for a column by name, also before the first Open.
    void setDisplayFormat(const QString &fieldName, const QString &format);
    // What a user may type into a number column by name (decimals, sign,
    // largest value): typed text outside it is refused by textError in the
    // rule's words. Values the program sets are not judged.
    void setTypedNumber(const QString &fieldName, const TypedNumber &rule);
    // The format of every float column that has none of its own.
    void setFloatDisplayFormat(const QString &format);
    QString floatDisplayFormat() const { return m_floatFormat; }
    // Changes whenever the fields are replaced or a display label or format
    // is set: what a view worked out from the fields holds while it stays.
    quint64 fieldsVersion() const { return m_fieldsVersion; }

    // The table Post and Delete write and its key column (empty: its primary key).
    void setUpdateTable(const QString &table, const QString &keyField = {});
    // A row Post inserts is read back (defaults the server gave it) unless
    // this is off: for a dataset whose rows its screen reads again whenever
    // a Post has written them (lines shown with other tables' columns), the
    // row meanwhile holds the values sent and the key the server gave it.
    void setReadBackInserts(bool on) { m_readBackInserts = on; }
    QString updateTable() const { return m_updateTable; }
    QString keyField() const;

    // What each row the dataset shows is, for what acts on it below the
    // window: a row of `table` told apart by `keyField`, its columns those
    // the statement reads from that table (under `alias` when it names the
    // table so). A dataset that writes a table shows its rows
    // (setUpdateTable); one that only reads (a list with other tables'
    // columns beside each row, a lookup) names its rows' table here.
    void setShownRows(const QString &table, const QString &keyField, const QString &alias = {});
    // A dataset whose rows are no table's (a sum, groups, a list worked out
    // in memory, a check of whether something exists) says so, and why.
    void setShowsNoRows(const QString &reason);
    // The table of the rows shown: the update table, else the one named;
    // empty when the dataset shows no table's rows or says nothing.
    QString shownTable() const;
    QString shownKey() const;
    // The name the statement gives the shown table (its alias, else itself).
    QString shownAlias() const;
    // The columns of the shown table this dataset read for its row whose key
    // is `key`, by name, as read (a row being edited as it was before the
    // edit): false when it holds no such stored row, or when its connection
    // has written the table since it read its rows. Every dataset alive on
    // the calling thread is among `live()`, for an action passed a row by its
    // key alone to find what the windows showed of it (rowasread.h).
    bool shownRowAsRead(const QVariant &key, QVariantMap &columns) const;
    static QList<const Query *> live();
    // Why the dataset shows no table's rows; empty when it shows some.
    QString showsNoRowsReason() const { return m_noRowsReason; }
    // The rows' table is named (or written), or their want of one explained.
    bool declaresShownRows() const { return !shownTable().isEmpty() || !m_noRowsReason.isEmpty(); }

    DatasetState State() const { return m_state; }
    // A row being edited or inserted, not yet posted.
    bool Editing() const { return m_state == DatasetState::Edit || m_state == DatasetState::Insert; }
    bool Modified() const { return m_modified; }
    // Data-bound controls put the dataset into Edit when the user types (on by default).
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    void Insert(); // a new row before the current one
    void Append(); // a new row at the end
    void Edit();   // on an empty dataset: Insert
    // Writes the row. Returns false, staying in its state, when an input check
    // or BeforePost refuses.
    bool Post();
    // Post with the window's own statements over the row (a header's totals
    // over its lines) run in its transaction after the row is written, as
    // BeforeCommit runs, the row read again after them: the Save that writes
    // both checks the row against what the window read and holds what they
    // wrote, for one read more; the row is held as read even when the edit
    // changed none of its columns, as the statements write over it. With
    // nothing being edited the statements run as changeOwnRow runs them.
    bool PostWith(const std::function<void()> &ownStatements);
    // Runs `statements`, the window's own, which change the row in hand (the
    // one being edited, else the current one) beside what an edit posts (a
    // header's totals over its lines), and takes what they wrote into it as
    // read: a Post after them is still checked against the rest of the row as
    // it was read. The row is locked before they run, so that what changes
    // in it is theirs, and they run only over the row as it was read
    // (sql::whatChanged in rowasread.h): changed meanwhile by another
    // workstation, but for the figures the program keeps, nothing runs and
    // it fails as a Post does (a row not being edited is read again at once,
    // one being edited at its Cancel). Inside a transaction of the caller's
    // the lock holds until it ends, and undone with it, the row goes back to
    // what it held. Without a stored row in hand, or with the row deleted
    // meanwhile, the statements just run. (A hook of Post needs none of this:
    // the row is read again after its hooks wrote; and statements followed by
    // the row's Post cost a read less through PostWith.)
    void changeOwnRow(const std::function<void()> &statements);
    // Takes the named columns of the row being edited as the table holds
    // them now, as if read so: for a window that reads them again itself
    // under its own lock at every write and acts on what they hold (an order
    // billed meanwhile, whose pending title the order's Save follows), so
    // that another workstation's write there does not refuse its Post. From
    // BeforePost it takes them from the row the Post locked; elsewhere it
    // reads them.
    void takeAsRead(const QStringList &columns);
    // Columns the window reads again itself under its own lock at every
    // write and follows (what the cash desk's billing stamps on an order's
    // header): every Post and every changeOwnRow takes them as the table
    // holds them, as if read so (takeAsRead), before it judges the rest of
    // the row.
    void setFollowedColumns(const QStringList &columns) { m_followed = columns; }
    // What a refusal of the row being edited, because another workstation
    // changed it meanwhile (a Post, or changeOwnRow over it), leaves the
    // window with, and so what its words send the clerk to do.
    enum class AfterChange
    {
        // Still edited with what was typed: a later Cancel reads the row as
        // it now is, and the words send the clerk there when the window
        // offers a "Cancelar" that gives the typing up. A detail's rows,
        // written by their master's Post, stay so.
        KeptAsTyped,
        // Read again under what was typed, once the refused transaction is
        // undone: the columns this edit has not assigned take what the table
        // now holds, and the row counts as read so. The words name the typed
        // columns the other workstation changed too, whose new figures the
        // typing hides; the same press then writes the typing over the row
        // the window shows, and a value loaded but never typed is not
        // written back over the other workstation's change. Every dataset's
        // way unless its window chooses another; one that works figures out
        // of the row's columns works them out again (AfterReadAgain).
        ReadAgainUnderTyping,
        // Given up by the caller, who shows the row as it now is at once
        // (rowrefusal::post).
        ShownAsNow,
    };
    void setAfterChange(AfterChange way) { m_afterChange = way; }
    AfterChange afterChange() const { return m_afterChange; }
    // What the last refusal of the row being edited found another
    // workstation had changed, column by column as the window shows them
    // ("prcompra (5,00 lido, 6,00 agora)"), the columns typed over among
    // them; empty once the row is posted, given up or taken up again.
    QString changedAtRefusal() const { return m_changedAtRefusal; }
    // For a window refused over another row of the document this row heads
    // (a line of an order): the row read again as the table now holds it,
    // under what this edit typed, as a refusal of its own leaves it
    // (ReadAgainUnderTyping), so that the same press then goes through over
    // the whole document the window shows. Gives what another workstation
    // changed in it, in the words such a refusal names it (each caption with
    // both figures, the typed-over columns apart); empty when it holds or is
    // gone. Run once the refused transaction is undone.
    QString readAgainTellingChanges();
    void Cancel();
    void Delete(); // cancels a pending insert instead
    // Deletes the current row only when `stillDeletable`, run inside the
    // delete's own transaction (and again with it when a conflict undoes
    // it), says so: a check that reads what points at the row under a
    // lock there leaves no moment in which another workstation can point
    // at it unseen. Returns whether the row was deleted.
    bool Delete(const std::function<bool()> &stillDeletable);

    // Master/detail: this dataset shows the rows that belong to the master's
    // current row. Its SQL names each link field as a parameter
    // ("where numped = :numped"), bound from the master's field of that name
    // and opened again whenever the master moves, opens, refreshes or cancels
    // (a master with no current row, or on a row it is inserting, has no
    // detail rows stored: once the detail knows its columns, it is then
    // emptied without a read).
    // Its Insert/Edit/Post/Delete stay in memory (a new row takes the link
    // values) and put the master into Edit; the master's Post writes them
    // after its own row, in its transaction, a new master's key going into the
    // new rows' link columns. A failed Post writes nothing and keeps them all.
    // The master's Delete deletes its detail rows in the same transaction.
    void setMaster(Query *master, const QStringList &linkFields);
    Query *master() const { return m_master; }
    // Changes of a detail not yet written by its master.
    bool hasPendingUpdates() const { return !m_pending.empty() || !m_pendingDeletes.isEmpty(); }

    // Rows the predicate refuses are hidden while Filtered is on. The predicate
    // reads the candidate row through this dataset's fields.
    void setFilter(std::function<bool(const Query &)> predicate);
    void setFiltered(bool on);
    bool Filtered() const { return m_filtered; }
    // Orders the rows in memory; kept across Refresh and new opens, and a
    // posted row moves to its place. An empty name stops sorting: the next
    // Open or Refresh gives the server's order.
    void sortBy(const QString &fieldName, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return m_sortField; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Reads visible row `row` (0-based) without moving the cursor: for views.
    QVariant valueAt(int row, int column) const;
    // Runs `read` with the fields reading visible row `row`, cursor unmoved.
    void readRow(int row, const std::function<void()> &read) const;
    int currentRow() const { return m_cursor; } // 0-based; -1 when none

    // Input that has not reached the row yet (a bound field holding text its
    // column refuses) registers a check here; each returns false, having told
    // the user why and shown the field, when its input keeps the row from
    // being saved. Post runs them first; a screen may ask before its own
    // checks. A check ends with its owner.
    void addInputCheck(QObject *owner, std::function<bool()> check);
    bool inputAccepted();

    // The schema's column behind a field, or none for a field that is not
    // a column of the update table. A copy: the dataset's description of its
    // table is built again when its table or its fields change.
    std::optional<ColumnInfo> columnOf(const Field &field);

    // Hooks. BeforePost runs inside Post's transaction, so statements it runs
    // are undone with a failed Post; returning false refuses the Post quietly,
    // throwing fails it.
    std::function<bool(Query &)> BeforePost;
    // While an update posts (BeforePost included): a field's column as the
    // table holds it, read when the row was locked for the post; null
    // otherwise. StoredText gives it as AsString would.
    QVariant StoredValue(const QString &fieldName) const;
    QString StoredText(const QString &fieldName) const;
    // Runs inside Post's transaction after the row and its details are
    // written, for statements over what was just written (a header's totals
    // over its lines): they commit with the rows or not at all. Returning
    // false rolls everything back and refuses the Post quietly, with the
    // details still pending; throwing fails it. When either hook wrote
    // anything, the row is read again after BeforeCommit: what they wrote
    // into it is the row's as posted.
    std::function<bool(Query &)> BeforeCommit;
    std::function<void(Query &)> AfterPost;
    // Runs once a row refused over another workstation's change has been
    // read again under the typing (AfterChange::ReadAgainUnderTyping), the
    // fields showing it: for a window to work out again, and show again,
    // what it takes from the row's columns (a total over its figures, a
    // register the row names), so that nothing is shown or written from
    // the row as first read.
    std::function<void(Query &)> AfterReadAgain;
    std::function<void(Query &)> AfterScroll;
    // Told every read of the whole statement (Open, Refresh, Reopen of a
    // dataset not read a page at a time) with its columns and rows in the
    // statement's order, before they are sorted or filtered in memory: for
    // figures a window works out from the same rows instead of reading them
    // again. It may also fill in a column from the rows as a whole (each
    // row's share of their sum), which the dataset then holds as read.
    // Throwing fails the read as a failed statement does.
    std::function<void(const QSqlRecord &columns, std::vector<QVariantList> &rows)> OnRowsRead;

Q_SIGNALS:
    void stateChanged(platform::DatasetState state);
    // A value of the current row changed (field), or the whole current row did
    // (nullptr: scroll, open, close, cancel, post).
    void dataChanged(const platform::Field *field);
    // The cursor went to another row or the rows were read again.
    void scrolled();
    // The set or order of rows is about to change / has changed.
    void rowsAboutToReset();
    void rowsReset();
    // The rows first..last took new values in place (read again, or written
    // with their header): the set and order of rows stay, so a view redraws
    // those rows alone. Told after the change.
    void rowsChanged(int first, int last);
    // A page of rows, visible rows first to last, is about to go / has gone
    // after the rows read so far.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();

private:
    struct Row
    {
        QVariantList values;
    };
    struct TableInfo
    {
        QList<ColumnInfo> columns;
        QString key;
        bool keyAutoIncrement = false;
        std::vector<bool> kept; // per column: kept by the program for itself
        // The read of a row by its key, built once for the columns it reads
        // (index 1: the one that locks the row).
        struct KeySelect
        {
            QList<int> columns;
            QString sql;
        };
        KeySelect keySelects[2];
    };
    friend class Field;

    QVariant currentValue(int index) const;
    void setCurrentValue(int index, const QVariant &value);
    StatementResult execute() const;
    bool fetch(const std::function<int()> &chooseCursor, bool onlyWhenFound = false, int pageRows = 0);
    void takeRows(const QSqlRecord &record, std::vector<QVariantList> read, bool more,
                  const std::function<int()> &chooseCursor);
    void readMore(int rows);
    void bindPage(int rows, const QVariantList *last, const std::function<int(const QString &)> &indexOf);
    bool sameFields(const QSqlRecord &record) const;
    void rebuildFields(const QSqlRecord &record);
    // The text parsed into its parameters, the dataset as it is.
    void replaceStatement(const QString &sql);
    void rebuildVisible();
    void sortRows();
    void moveTo(int visibleRow);
    void afterScroll();
    void setState(DatasetState state);
    void checkBrowseMode();
    void requireEditable(const char *operation);
    void startInsert(bool append);
    // Copies of the dataset's description of its table, never references:
    // a hook or a box shown in the middle of a write may read the dataset
    // again, which builds them anew.
    TableInfo tableInfo();
    std::vector<int> columnFields();
    int keyIndex();
    bool matches(const Row &row) const;
    QVariantList writeRow(const Row &row);
    void takeBackWhenUndone();
    QVariantList lockStoredRow(const Row &row, const QVariant &key);
    QList<int> changedColumns(const Row &row);
    void readOwnRowAgain(QVariantList &stored);
    QVariant editedKey();
    void checkStillAsRead(const QList<int> &changed, const QVariantList &stored, const QVariantList &typed);
    // Fails the write of the row being edited, `typed` as it holds it,
    // changed meanwhile into `stored` (by field, as lockStoredRow gives it),
    // in the words its AfterChange calls for.
    [[noreturn]] void refuseChangedMeanwhile(const QVariantList &stored, const QVariantList &typed);
    void readAgainUnderTyping();
    static bool storedAsSent(const ColumnInfo &column, const QVariant &value);
    void checkFits(const QList<int> &columns, const Row &row);
    void reloadRow(Row *row);
    void removeRow(Row *row);
    QList<int> heldColumns();
    StatementResult selectByKey(const QList<int> &columns, const QVariant &key, bool forUpdate = false);
    bool readStored(QVariantList &values, const QVariant &key);
    // Master/detail (masterdetail.cpp).
    struct PendingRow
    {
        Row *row = nullptr;
        bool insert = false;
        QVariantList oldValues;
        std::vector<bool> assigned;
    };
    QVariantList boundValues() const;
    void reopenDetails();
    void openEmpty();
    void closeDetails();
    bool detailsPending() const;
    void requireMasterRow(const char *operation);
    void fillLinkValues();
    void cachePost();
    void cacheDelete();
    // The stored row with the values read, every column of the update table
    // the dataset holds (but those the window follows itself) to be compared
    // under the delete's lock, its figures told by name.
    sql::RowAsRead deletedAsRead(const QVariantList &read);
    void writeDetails(const QVariantList &masterValues);
    std::vector<QVariantList> writePending(const QVariantList &masterValues);
    void detailsWritten(const QVariantList &masterValues);
    void deleteDetailRows(const Row &masterRow);
    void resetRows(const std::function<void()> &change);
    void dropRows();

    Connection *m_connection;
    QString m_sql;
    std::vector<std::unique_ptr<Param>> m_params;
    // The text as sent ('?' for each occurrence) and each occurrence's parameter, in order.
    QString m_text;
    std::vector<int> m_paramSlots;

    std::vector<std::unique_ptr<Field>> m_fields;
    QSqlRecord m_fieldsRecord; // the columns the fields were last matched with
    bool m_fieldsRead = false; // the fields are those of the statement's text now
    // Names as the screens ask for them (any case), until the fields are
    // replaced: a screen looks its fields up by name at every row shown.
    mutable QHash<QString, Field *> m_fieldByName;
    quint64 m_fieldsVersion = 1;
    QHash<QString, QString> m_displayFormats; // lower-case field name -> mask
    QHash<QString, TypedNumber> m_typedNumbers; // lower-case field name -> rule
    QHash<QString, QString> m_displayLabels;
    QString m_floatFormat;

    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<Row *> m_visible;
    int m_cursor = -1;
    bool m_bof = true;
    bool m_eof = true;
    mutable const Row *m_readRow = nullptr;

    DatasetState m_state = DatasetState::Inactive;
    bool m_modified = false;
    bool m_autoEdit = true;
    Row *m_editRow = nullptr;
    QVariantList m_oldValues;
    std::optional<QVariantList> m_lockedRow; // while an update posts
    std::vector<bool> m_assigned;

    QString m_updateTable;
    QString m_keyField;
    QString m_shownTable; // setShownRows
    QString m_shownKey;
    QString m_shownAlias;
    QString m_noRowsReason; // setShowsNoRows
    // How many changes of the shown table the connection had sent when the
    // rows were last read: once it has sent more, a row may show what it was
    // before this workstation's own write.
    std::optional<quint64> m_readAtChanges;
    bool m_readBackInserts = true;
    QStringList m_followed; // setFollowedColumns
    bool m_ownStatementsFollow = false; // a PostWith is posting
    std::optional<TableInfo> m_tableInfo;
    // For each column of the update table, the field holding it (or -1).
    std::optional<std::vector<int>> m_columnFields;
    std::optional<QList<int>> m_heldColumns; // the table's columns that have a field
    // The last Post met a row changed or deleted by someone else.
    bool m_conflict = false;
    AfterChange m_afterChange = AfterChange::ReadAgainUnderTyping;
    QString m_changedAtRefusal;
    quint64 m_refusals = 0; // edits refused over another workstation's change
    QList<QPair<QPointer<QObject>, std::function<bool()>>> m_inputChecks;

    QPointer<Query> m_master;
    QStringList m_linkFields;
    std::vector<QPointer<Query>> m_details;
    std::vector<PendingRow> m_pending;
    QList<QVariantList> m_pendingDeletes; // the rows as read, to be compared at the write
    std::vector<QVariantList> m_written; // stored values of m_pending, until the commit

    struct Paging
    {
        int rows;
        QStringList after;
    };
    std::optional<Paging> m_paging;
    bool m_moreRows = false;

    std::function<bool(const Query &)> m_filter;
    bool m_filtered = false;
    QString m_sortField;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::LocateOptions)
