#pragma once

#include <QString>

// The route map page: the map service's script with its key, and the route
// from the origin to the destination. The two addresses go into the script as
// JSON strings, so no address can end the string or add script of its own.
QString mapPage(const QString &origin, const QString &destination, const QString &serviceKey);

// Deletes an existing page and writes the new one (ISO-8859-1, as the page
// declares). False when the file cannot be written.
bool writeMapPage(const QString &path, const QString &page);
