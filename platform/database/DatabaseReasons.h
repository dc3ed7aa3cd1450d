#pragma once

#include <QString>

namespace platform {

// What a message of the database engine (or of the record set) means, in words for the operator: "database
// is locked" becomes that another program is writing to the file. A message without a known meaning is
// passed on as the engine gave it.
QString reasonForOperator(const QString& engineMessage);

} // namespace platform
