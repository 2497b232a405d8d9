/*
 * Negates three columns of the current row within one Edit and Post, so a second call restores the
 * signs.
 */
#include "app/exchangeline.h"

#include "platform/data/query.h"

void turnLineIntoExchange(platform::Query &lines)
{
    lines.Edit();
    for (const char *name : {"qt", "punit", "vlliq"}) {
        platform::Field &field = lines.FieldByName(QString::fromLatin1(name));
        field.setValue((-field.AsMoney()).toDouble());
    }
    lines.Post();
}
