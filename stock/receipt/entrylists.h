#pragma once

#include "platform/data/datasetmodel.h"

#include <QList>

// The grids of the windows that list saved incoming entries and the lines of
// the one chosen (their later stock update and their cancellation).
namespace receipt {

// nfentradas joined with cadfornec (fornecedor).
QList<platform::GridColumn> entryColumns();
// nfentradasitens joined with cadprod (descricao, revenda).
QList<platform::GridColumn> entryLineColumns();

} // namespace receipt
