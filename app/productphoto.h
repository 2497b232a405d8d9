#pragma once

#include <QString>

class QLabel;

// Puts a product's photo (folder + reference + ".jpg"), else the company's
// logo (folder + "logo.jpg"), into the picture, scaled to it. False, leaving
// the picture as it was, when neither file loads. The folder is the
// parameters' `fotos`, a Windows path.
bool showProductPhoto(QLabel *picture, const QString &folder, const QString &reference = {});

// Whether the product has a photo of its own in the folder.
bool productPhotoExists(const QString &folder, const QString &reference);
