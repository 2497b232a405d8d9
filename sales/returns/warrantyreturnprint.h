#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace sales {

// The lines of a warranty return as stored, under its customer, with their
// total; the warranty screen and the returns list print it alike.
void printWarrantyReturn(QWidget *parent, qint64 codtroca, qint64 codcli, const QString &cliente);

} // namespace sales
