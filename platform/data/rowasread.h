#pragma once

#include "platform/connection.h"
#include "platform/numbers/money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

class Query;

// Whether a value read when a row was shown and one read now are the same
// stored value. Rows are read through two protocols (text and binary) that
// may spell a number differently, so numbers compare by value: whole numbers
// exactly (a 64-bit one is past what a double tells apart), others within
// what the column keeps. A fixed-width text comes back without its trailing
// blanks; any other text is compared as it is. The one comparison of a row as
// read with the row as it is now: a dataset's Post and every action below
// judge by it.
bool sameStored(const QVariant &asRead, const QVariant &now, const ColumnInfo &column);

// What a window showed is what an action writes from it. An edit goes
// through its dataset's Post (query.h), which is written only over the row
// as read; an action that writes with statements of its own from what a
// window showed (a receipt of the title listed, the commission listed paid,
// a cheque deposited at the value on the batch) comes here. Under the
// action's lock every column of the row as the window read it, but the
// figures the program keeps for itself (declareKeptColumns), and every figure
// the clerk confirmed must still hold; if not, nothing is written and the
// clerk is told what changed (RowChanged), and the window reads the row again
// to show it as it now is.
namespace sql {

// Told when a row was changed or deleted meanwhile.
extern const QString kRowChanged; // "O registro foi alterado por outro usuário; nada foi gravado."
extern const QString kRowDeleted; // "O registro foi excluído por outro usuário; nada foi gravado."

// The row as a window read it: the columns of one table it showed, by name,
// each with the value read, and the row's key.
struct RowAsRead
{
    QString table;
    QString keyColumn;
    QVariant key;
    QVariantMap columns;

    // A column whose change is told in words of its own, before any other:
    // a title settled meanwhile ("Este título já foi baixado em outro
    // caixa."), a figure the clerk confirmed (its name, as read and now);
    // the words before the figures.
    struct Told
    {
        QString column;
        QString message; // empty for a figure
        QString figure;  // "O valor do título 9"
        // How the figure's values are shown (a code by its name: "11
        // MARIA RIO"); none: a number as money, anything else as it is.
        std::function<QString(const QVariant &)> shownAs = {};
    };
    QList<Told> told;

    // The dataset's current row: each of its fields that is a column of
    // `table` read from that table (`alias` when the statement names it
    // so), the key among them.
    static RowAsRead of(const Query &dataset, const QString &table, const QString &keyColumn,
                        const QString &alias = {});
    // A row no window showed (a step of a walk, another workstation's
    // action): only that it is still there.
    static RowAsRead byKey(const QString &table, const QString &keyColumn, const QVariant &key)
    {
        return {table, keyColumn, key, {}, {}};
    }
    // A column the window read only as a condition of its list ("open
    // titles": dtquitacao null), or one it holds apart from a dataset.
    RowAsRead &with(const QString &column, const QVariant &asRead);
    // A column the clerk confirmed as a figure: told by name with the figure
    // shown and the figure now.
    RowAsRead &figure(const QString &column, const QString &name);
    // The same, its values shown as `shownAs` gives them (a code with the
    // name it stands for), each read when the refusal is told.
    RowAsRead &figure(const QString &column, const QString &name,
                      std::function<QString(const QVariant &)> shownAs);
    // A column whose change is told with `message`.
    RowAsRead &tellAs(const QString &column, const QString &message);
    // Every money or quantity column read (a float one, but the key, the
    // figures the program keeps and those the server works out) told as a
    // figure, by the name declared for it (declareFigureName), else as
    // "O campo" and its name: a refusal names the figure that changed, with
    // what the window showed and what it holds now. A Delete's comparison,
    // and any action's, without words of its own.
    RowAsRead &figuresTold(Connection *connection = nullptr);
};

// How a refusal names a column of a table that the clerk reads as a figure
// ("A quantidade do item"), declared by the window that shows it.
void declareFigureName(const QString &table, const QString &column, const QString &name);

// A figure the clerk confirmed that no one column holds (the commission a
// settlement lists, a receipt's total over its lines): worked out again
// under the lock, it must still be the figure shown.
struct Figure
{
    QString name; // "A comissão de ANA"
    Money shown;
    std::function<Money()> now;
};

// A row changed or deleted meanwhile, or a figure no longer the one shown:
// nothing was written. The message says what changed, in the clerk's words;
// the window that catches it tells it ("Atenção") and reads the row again,
// and one nobody catches ends in the error box as any failed statement.
class RowChanged : public DatabaseError
{
public:
    explicit RowChanged(const QString &message) : DatabaseError(message) {}
};

// Locks the rows (in the order of their keys, so that two workstations lock
// them alike), compares each with the row as read and works each figure out
// again, in the caller's transaction. Gives what changed, in the clerk's
// words: empty when everything holds. Tells nobody.
//
// A row that a dataset of an open window of this workstation shows is also
// compared on every other column that window read of it, each in the
// action's words when it tells of that column, else a figure by its name
// (figuresTold), and after the action's own columns, words and figures:
// the clerk acted on what the window showed, whatever columns the action
// passed. Only in a clerk's action that has written nothing yet (a row it
// wrote itself, or a list it has not read again since, shows what the
// action made of it),
// only from datasets that read their rows after this workstation last wrote
// the table, and only the columns every window showing the row read alike.
// The same holds below the actions: a locking read (`for update`, `lock in
// share mode`) such an action sends is compared on the columns it carries
// (on all they show of a row it reads only the key of) with the rows the
// windows show, and a difference is thrown (RowChanged,
// naming the figure) as the action sends its first change, after any
// comparison of its own in its own words: an action that locks before it
// writes cannot act past a change the clerk never saw, whether or not it
// passes a RowAsRead.
QString whatChanged(const QList<RowAsRead> &rows, const QList<Figure> &figures = {},
                    Connection *connection = nullptr);

// One row: as whatChanged (the windows' columns of it too), `now` given the
// row as it is now, locked, its columns read by their lower-case names (none
// when it is gone).
QString whatChanged(const RowAsRead &row, QVariantMap &now, Connection *connection = nullptr);

// As the one-row whatChanged, in a transaction of its own run again on a
// conflict: a list that checks its row before it asks the clerk anything.
QString whatChangedNow(const RowAsRead &row, QVariantMap &now, Connection *connection = nullptr);

// Whether the rows the windows show are compared with an action's (the rows
// it passes, and those its locking reads return); on unless turned off, to
// see what the comparison guards against.
void setShownRowsCompared(bool on);

// For its lifetime, the rows the locking reads return are compared by their
// caller under a rule of its own (a dataset's Post locking the row it
// edits, judged by its own columns and those it follows itself), not by the
// windows' rows.
class OwnComparison
{
public:
    OwnComparison();
    ~OwnComparison();
    OwnComparison(const OwnComparison &) = delete;
    OwnComparison &operator=(const OwnComparison &) = delete;
};

// As whatChanged, but a change fails the action: RowChanged is thrown, for
// the window to tell the clerk and show the row as it now is.
void holdAsRead(const QList<RowAsRead> &rows, const QList<Figure> &figures = {},
                Connection *connection = nullptr);

// The action: one transaction, run again whole when another workstation's
// took its place, in which the rows are locked and held as read
// (holdAsRead) before `work` writes. What `work` gives is given; it commits
// with it. Inside a caller's transaction it runs there.
template <class Work>
auto runOverRowAsRead(const QList<RowAsRead> &rows, const QList<Figure> &figures, Work &&work,
                      Connection *connection = nullptr) -> decltype(work())
{
    return retryOnConflict(connection, [&]() -> decltype(work()) {
        Transaction transaction(connection);
        holdAsRead(rows, figures, connection);
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            transaction.commit();
        } else {
            auto result = work();
            transaction.commit();
            return result;
        }
    });
}

template <class Work>
auto runOverRowAsRead(const RowAsRead &row, Work &&work, Connection *connection = nullptr) -> decltype(work())
{
    return runOverRowAsRead(QList<RowAsRead>{row}, {}, std::forward<Work>(work), connection);
}

} // namespace sql
} // namespace platform
