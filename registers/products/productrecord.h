#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

// Steps the product screen and the product register take alike.
namespace productrecord {

// The boxes of the product screens, titled "Atenção".
void warn(const QString &message, QWidget *parent);
void inform(const QString &message, QWidget *parent);
bool ask(const QString &message, QWidget *parent); // Yes

// Why the product may not be deleted (used in an order line, an issued or a
// received invoice), or the empty text when it may.
QString deletionRefusal(const QVariant &code, QWidget *parent);

// The picture-file dialog of "Foto".
QString choosePicture(QWidget *parent);

// "Foto": the picture the user chooses, copied into the photo folder under
// the product's reference. Gives the file name to store (empty when no file
// was chosen), or nothing when the step stopped with its message.
std::optional<QString> copyPhoto(QWidget *parent, const QString &reference,
                                 const QString &folder,
                                 const std::function<QString(QWidget *)> &choose);

} // namespace productrecord
