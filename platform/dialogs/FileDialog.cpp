/*
 * Asks for one existing file and returns its path, or empty text on a cancel. A handler kept in a
 * function-local static, when set, answers before any dialog is built.
 */
#include "platform/dialogs/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

namespace platform {

namespace {
std::function<QString(const FileDialogRecord&)>& fileDialogHandler() {
    static std::function<QString(const FileDialogRecord&)> handler;
    return handler;
}

// "excel文件|*.xls" in Qt's words: "excel文件 (*.xls)", one entry per pair.
QStringList qtFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps over whole pairs only: "a|*.x|b" gives the single entry "a (*.x)", and an empty filter
    // splits into one part and gives none, which leaves the dialog's own default in place.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters;
}
} // namespace

void setFileDialogHandler(std::function<QString(const FileDialogRecord&)> handler) {
    fileDialogHandler() = std::move(handler);
}

QString chooseFileToOpen(QWidget* parent, const QString& filter) {
    if (const auto& handler = fileDialogHandler())
        return handler({filter});
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = qtFilters(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace platform
