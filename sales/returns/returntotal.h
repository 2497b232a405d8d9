#pragma once

#include <QtGlobal>

class QLabel;

// "Total Devolução:" of an exchange or a warranty return: what its lines are
// worth, right-aligned, with room for six figures before it is shown.
void prepareReturnTotal(QLabel *total);
void showReturnTotal(QLabel *total, qint64 codtroca);
