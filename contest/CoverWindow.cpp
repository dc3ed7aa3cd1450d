#include "contest/CoverWindow.h"

#include "core/Files.h"
#include "platform/hotkeys/Hotkeys.h"
#include "platform/widgets/PictureReading.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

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
    // Read at the size of the screen it fills, so a cover of any size shows and takes no more memory than
    // the screen. A file that is no picture leaves the plain background.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize shown = screen ? screen->geometry().size() * screen->devicePixelRatio() : size();
    setBackgroundPicture(QPixmap::fromImage(platform::readPictureScaled(readWholeFile(封面图片路径()), shown)));
}
