#pragma once

#include "platform/data/rowasread.h"

#include <QList>
#include <QString>

// The invoices a workstation has chosen for the NF-e issuer program, and the
// changes the generator makes to an invoice before it is sent. Every change
// is refused once the invoice has its protocol (it was transmitted).
namespace nfe {

// This workstation's name: the "estacao/nome" setting, else the host name.
QString workstation();

enum class Added { Added, Transmitted, AlreadyListed };

// Puts the invoice on the station's list and gives it its access key when it
// has none (fiscal::AccessKeyRefused leaves it listed without one). Only as
// the list shows the invoice (`listed`): changed meanwhile, it is neither
// listed nor given a key (platform::sql::RowChanged).
Added addToWorkList(const platform::sql::RowAsRead &listed, const QString &station);
void removeFromWorkList(qint64 numnota, const QString &station);
void clearWorkList(const QString &station);

// 'N', 'C' or 'A', written only over the invoice as the list shows it
// (platform::sql::RowChanged, nothing written, when it changed meanwhile).
// False when the invoice was transmitted meanwhile.
bool setPurpose(const platform::sql::RowAsRead &listed, QChar purpose);
// The discount in cents comes off the invoice's total of products, taxes,
// freight and insurance, read under the invoice's lock: one larger than that
// total would leave an invoice of less than nothing and is refused;
// `totalCents` gets the total it was held against.
enum class Discount { Set, Transmitted, OverTheTotal };
// Written only over the invoice as the list shows it (platform::sql::
// RowChanged, nothing written, when it changed meanwhile).
Discount setGlobalDiscount(const platform::sql::RowAsRead &listed, qint64 cents, qint64 *totalCents = nullptr);

struct Driver
{
    QString name, address, city, state, cpf;
};
// The driver (and the plate and its state, each when given) on every invoice
// of `listed` not yet transmitted, in one statement, and only over the
// invoices as the list shows them: one changed or gone meanwhile is named
// (platform::sql::RowChanged) and no invoice gets the driver.
void setDriverOnAll(const QList<platform::sql::RowAsRead> &listed, const Driver &driver, const QString &plate,
                    const QString &plateState);

} // namespace nfe
