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
// the row locked until the caller's transaction ends. A named column that
// changed is told with both figures; any other column with `changed`; a row
// gone with `gone`.
QString whatChanged(const platform::sql::RowAsRead &row, const QList<Named> &named,
                    const QString &changed, const QString &gone);

// The order's header as the window read it (its billing stamp left out: the
// cash desk's billing writes it while the clerk types, and every write
// follows it).
QString headerChanged(const platform::sql::RowAsRead &header);

// One of the order's lines, named by its product's reference.
QString lineChanged(const platform::sql::RowAsRead &line, const QString &reference);

// The sentence a refusal ends with: the window has read the order again.
QString shownAsNow(const QString &refusal);

} // namespace ordershown
