#pragma once

#include <QString>

namespace platform {

// Whether the server, reporting `code` with `serverText`, undid the statement
// or its transaction for another workstation's, so that the same work run
// again a moment later goes through: a deadlock, a lock waited for too long,
// and on a node of a database cluster (`clusterNode`) what a statement
// reports when another node's commit undoes its transaction halfway through
// it. Anything else is an error to show. The connection runs a transaction
// again on these (retryOnConflict).
bool isConflictError(int code, const QString &serverText, bool clusterNode);

} // namespace platform
