/*
 * Builds the borderless start window and ties the database connection to its lifetime, opening it
 * in the constructor and closing it in the destructor.
 */
#include "主窗口.h"

#include "Files.h"
#include "dialogs/MessageBox.h"

namespace {
platform::StoredWindow::Definition windowDefinition() {
    return {.title = QString(), .geometry = QRect(50, 0, 1024, 768), .border = false};
}
} // namespace

主窗口::主窗口() : StoredWindow(windowDefinition()) {
    主窗口_创建完毕();
}

主窗口::~主窗口() {
    主窗口_将被销毁();
}

主窗口* 主窗口::载入() {
    auto* window = new 主窗口;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void 主窗口::主窗口_创建完毕() {
    const QString path = 数据库路径();
    // This runs before show(), so the box appears ahead of the window; a failure does not stop
    // construction.
    if (!数据库连接1.connect(path, QString()))
        platform::showMessage(this, QStringLiteral("无法打开数据库文件：") + path, QStringLiteral("错误"));
}

void 主窗口::主窗口_将被销毁() {
    数据库连接1.close();
}
