#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace platform {

// An open-file dialog. `filter` is written as "description|pattern[|description|pattern...]", for
// example "excel文件|*.xls"; an empty filter offers every file. Only an existing file can be chosen.
// Returns the chosen file's full path, or the empty text when the operator cancelled.
QString chooseFileToOpen(QWidget* parent, const QString& filter = {});

// Tests answer file dialogs here instead of a person: while a handler is set, every dialog goes to it
// (with the filter it was given) and none is shown; the handler returns the path chosen, or the empty
// text for a cancel. Pass an empty function to show them again.
struct FileDialogRecord {
    QString filter;
};
void setFileDialogHandler(std::function<QString(const FileDialogRecord&)> handler);

} // namespace platform
