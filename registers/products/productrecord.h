#pragma once

#include "platform/data/rowasread.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace platform {
class Connection;
class Query;
enum class Button;
}

// Steps the product screen and the product register take alike.
namespace productrecord {

// The boxes of the product screens, titled "Atenção".
void warn(const QString &message, QWidget *parent);
void inform(const QString &message, QWidget *parent);
bool ask(const QString &message, QWidget *parent); // Yes

// The reference proposed for a product, kept free at its save: when another
// product has taken it since (another workstation saved first), the next
// reference of its prefix. Both are read under a lock inside the save's
// transaction, so that two saves never keep one reference. Nothing when the
// proposal is still free.
std::optional<QString> nextFreeReference(platform::Connection *connection,
                                         const QString &proposed, const QVariant &code);

// What the person is told when the save kept `kept` because another product
// took the proposed `taken` meanwhile.
QString referenceTakenNotice(const QString &taken, const QString &kept);

// Deletes the product unless it is used in an order line, an issued or a
// received invoice, in that order: returns why it was not deleted, or the
// empty text when it was. The uses are read under a lock in the transaction
// that deletes: an order line another workstation is writing for the product
// is waited for and seen, and none can be written until the deletion ends.
// The product only as the window shows it (`shown`): one changed or deleted
// at another workstation meanwhile throws RowChanged, nothing deleted.
QString deleteUnlessInUse(platform::Connection *connection, const platform::sql::RowAsRead &shown);

// The product row a window shows, as it read it (its edits given up), every
// money and quantity column told by name when it changed.
platform::sql::RowAsRead shownProduct(platform::Query &product);

// The picture-file dialog of "Foto".
QString choosePicture(QWidget *parent);

// "Foto": the picture the user chooses, copied into the photo folder under
// the product's reference. Gives the file name to store (empty when no file
// was chosen), or nothing when the step stopped with its message.
std::optional<QString> copyPhoto(QWidget *parent, const QString &reference,
                                 const QString &folder,
                                 const std::function<QString(QWidget *)> &choose);

// The next barcode of the company's counter (cadparametos.BarrasAtual), read
// and advanced under a row lock in a transaction of its own, so that two
// workstations never draw the same number; empty when there is no counter.
QString drawBarcode(platform::Connection *connection);

// "Gerar EAN" of the product register: the next short internal code, one
// more than the highest of the codes shorter than seven characters (1 when
// there is none yet). No counter is written: the products are read under
// their row locks, so a code another workstation is saving is waited for and
// counted. Inside an open transaction (a product's save) the locks hold until
// it ends; otherwise in a transaction of its own.
qint64 nextShortCode(platform::Connection *connection);
// Whether a product other than `except` holds that barcode, read under the
// same locks.
bool barcodeTaken(platform::Connection *connection, const QString &barcode, const QVariant &except);

// The product of a reference, as stored.
struct FoundProduct
{
    QVariant code;
    QString reference;
};
std::optional<FoundProduct> findByReference(platform::Connection *connection,
                                            const QString &reference);

// The statement of the navigation set: the keys of the products of one
// reference prefix (parameter "prefixo").
QString prefixListSql();
// Opens the navigation set on the prefix of the product's reference, as
// stored, positioned on the product; closed when it has no reference.
void openPrefix(platform::Query &list, const QString &reference, const QVariant &code);

// Moves the navigation set: 0 first, -1 previous, 1 next, 2 last.
void moveInPrefix(platform::Query &list, int step);

// The four small buttons that step through a prefix ("Primeiro Registro" …
// "Último Registro"), made by the window's own button factory.
struct StepButtons
{
    QPushButton *first;
    QPushButton *previous;
    QPushButton *next;
    QPushButton *last;
};
StepButtons makeStepButtons(
    const std::function<QPushButton *(const char *name, const QString &caption)> &button);

// A product with changes not saved: "Sim" saves them, "Não" throws them away,
// "Cancelar" stays on the product.
platform::Button askToSaveChanges(QWidget *parent);

// Price fields the product's family types in are white, the others silver;
// a locked figure still reads dark.
void paintPriceField(QWidget *field, bool white);

} // namespace productrecord
