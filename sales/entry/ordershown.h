#pragma once

#include "platform/data/rowasread.h"

#include <QList>
#include <QString>

// What an order's window shows is what its line and header actions write
// over: each such action, under the order's lock, compares the row as the
// window showed it with the row as it now is, and a difference refuses the
// whole action with words naming what changed.
namespace ordershown {

// A column the clerk reads on the screen, told by name when it changed.
struct Named
{
    const char *column;
    QString name;  // "O cliente do pedido"
    enum class Kind { Code, Money, Text } kind = Kind::Money;
};

// What changed in the row since the window read it (empty when it holds),
// the row locked until the caller's transaction ends. Every named column
// that changed is told with both figures; else any other column with
// `changed`; a row gone with `gone` (both without the closing "nada foi
// gravado.", which the refusal adds once).
QString whatChanged(const platform::sql::RowAsRead &row, const QList<Named> &named,
                    const QString &changed, const QString &gone);

// The order's header as the window read it (its billing stamp left out: the
// cash desk's billing writes it while the clerk types, and every write
// follows it).
QString headerChanged(const platform::sql::RowAsRead &header);

// One of the order's lines, named by its product's reference.
QString lineChanged(const platform::sql::RowAsRead &line, const QString &reference);

// One line of the order as the window's grid showed it.
struct LineAsShown
{
    platform::sql::RowAsRead row;
    QString reference;
};

// Every change of the order as the window showed it, its header (when
// given) and each of its lines, in one refusal: the clerk is told at once
// all that the window will show as it now is, so the same press then goes
// through.
QString orderChanged(const platform::sql::RowAsRead *header, const QList<LineAsShown> &lines);

// A refusal and what more the window found changed when it read the order
// again (the header's changes, platform::Query::readAgainTellingChanges).
QString together(const QString &refusal, const QString &more);

// The sentence a refusal ends with: the window has read the order again.
QString shownAsNow(const QString &refusal);

} // namespace ordershown
