#include "platform/system/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
std::function<void(const QString&)>& testOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}
} // namespace

void openDocument(const QString& path) {
    if (testOpener()) {
        testOpener()(path);
        return;
    }
    // Qt starts the desktop's opener detached. Its answer only says whether that opener could be
    // started, not whether the document opened; the desktop reports a document it has no program for.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDocumentOpenerForTesting(std::function<void(const QString&)> opener) {
    testOpener() = std::move(opener);
}

} // namespace platform
