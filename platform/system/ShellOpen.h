#pragma once

#include <QString>

#include <functional>

namespace platform {

// Opens a document with the program that the desktop associates with its type (xdg-open on Linux), and
// returns at once without waiting for that program. A missing file or a missing association is the
// desktop's to report, so nothing comes back to act on.
void openDocument(const QString& path);

// Tests take the requests here instead of the desktop: while a handler is set, every request goes to it
// and nothing is started. Pass an empty function to hand them to the desktop again.
void setDocumentOpenerForTesting(std::function<void(const QString& path)> opener);

} // namespace platform
