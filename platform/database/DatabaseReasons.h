#pragma once

#include "platform/failure/Failure.h"

#include <QString>

struct sqlite3;

namespace platform {

// What a failure of SQLite means, told by its (extended) result code; SQLite's own message goes along as
// the detail. reasonForOperator() (failure/Failure.h) gives the operator's words for it.
Failure failureOf(int resultCode, const QString& engineMessage);

// The last failure on a connection, from its result code and message. A null handle is a connection that
// is not open.
Failure failureOf(sqlite3* db);

} // namespace platform
