/*
 * Loads a product's JPEG, or else the logo from the same folder, into a label; folder and file
 * name are joined as given, so the folder must already end in its separator.
 */
#include "app/productphoto.h"

#include "platform/settings.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

bool showProductPhoto(QLabel *picture, const QString &folder, const QString &reference)
{
    QPixmap photo;
    // An empty reference goes straight to the logo, without trying a file called ".jpg".
    const bool loaded =
        (!reference.isEmpty() &&
         photo.load(platform::windowsPath(folder + reference + QStringLiteral(".jpg")))) ||
        photo.load(platform::windowsPath(folder + QStringLiteral("logo.jpg")));
    if (loaded)
        picture->setPixmap(photo.scaled(picture->size(), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation));
    return loaded;
}

bool productPhotoExists(const QString &folder, const QString &reference)
{
    return !reference.isEmpty() &&
           QFileInfo::exists(platform::windowsPath(folder + reference + QStringLiteral(".jpg")));
}
