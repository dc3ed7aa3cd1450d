#include "CoverWindow.h"

#include "Files.h"
#include "hotkeys/Hotkeys.h"

#include <QPixmap>

namespace {
platform::StoredWindow::Definition windowDefinition() {
    return {.title = QString(), .geometry = QRect(50, 50, 380, 250), .border = false, .maximised = true};
}
} // namespace

封面窗口::封面窗口() : StoredWindow(windowDefinition()) {
    // Over the cover the keys keep running the contest screen's commands.
    platform::keepHotkeysOver(this);
    透明标签1 = new platform::TransparentLabel({}, this);
    透明标签1->setGeometry(8, 3, 48, 24);
    透明标签1->setCaption(QStringLiteral("ESC返回"));
    封面窗口_创建完毕();
}

void 封面窗口::封面窗口_创建完毕() {
    QPixmap picture;
    const QByteArray bytes = readWholeFile(封面图片路径());
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    setBackgroundPicture(picture); // drawn stretched over the whole window
}
