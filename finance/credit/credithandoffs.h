#pragma once

#include <QtGlobal>

#include <functional>

// The customer whose titles the cheque search lists, and where its pick goes:
// the opener answers whether it took the title.
struct ChequesOfCustomer
{
    qint64 codcli = 0;
    std::function<bool(qint64 codrec)> take;
};
