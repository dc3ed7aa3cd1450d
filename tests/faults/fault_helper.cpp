// Run by the fault tests as a program of its own, so that a crash, a hang or a kill ends it and not the test.
// Its folder is its program folder (font.ini and the pictures); data.mdb is in its working folder.
//
//   fault_helper open <contest|scoreboard|bank|settings>
//       Opens that window, lets its start finish, then tries the write the window makes (a draw's mark, a
//       "+", the bank's save, the contestant save). Prints "message|<title>|<text>" for every message box,
//       line breaks in the text written as "\n", and "done" at the end.
//
//   fault_helper save <bank|contestants|font|title|cover> <first> <second>
//       Opens the window that makes that save and runs it over and over, alternating between two contents:
//       bank and contestants take a number of rows, font takes two question font sizes, the pictures take
//       two source files. Prints "ready" before the first save and never ends by itself.
#include "contest/MainWindow.h"
#include "question_bank/BankWindow.h"
#include "scoreboard/ScoreboardWindow.h"
#include "settings/SettingsWindow.h"

#include "core/Files.h"
#include "platform/dialogs/MessageBox.h"
#include "settings/ContestantText.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void printMessages() {
    platform::setMessageHandler([](const platform::MessageRecord& m) {
        print(QStringLiteral("message|%1|%2").arg(m.title, QString(m.text).replace(QLatin1Char('\n'), "\\n")));
    });
}

int open(const QString& window) {
    printMessages();
    if (window == QStringLiteral("contest")) {
        主窗口 w;
        w.show();
        QCoreApplication::processEvents(); // the start's boxes come once the screen is shown
        w.选必答题();
        w.随机出题();
    } else if (window == QStringLiteral("scoreboard")) {
        // The contest screen's connection, which the scoreboard runs its statements on; what it could not
        // open, the contest screen has said already.
        数据库连接 screenConnection;
        if (!screenConnection.connect(数据库路径(), QString()))
            screenConnection.close();
        计分窗口 w(screenConnection);
        w.show();
        QCoreApplication::processEvents(); // its start's boxes
        if (w.plusButton(1)->isVisible())
            w.plusButton(1)->click();
    } else if (window == QStringLiteral("bank")) {
        QWidget contestScreen;
        auto* w = new 题库维护窗口(&contestScreen, [&contestScreen] { contestScreen.close(); });
        w->show();
        QCoreApplication::processEvents(); // its start's boxes
        w->按钮2->click();
    } else if (window == QStringLiteral("settings")) {
        参数设置窗口 w([] {});
        w.show();
        QCoreApplication::processEvents(); // its start's boxes
        setMultiLineText(w.编辑框3, QStringLiteral("新队"));
        w.按钮7->click();
    } else {
        return 2;
    }
    print(QStringLiteral("done"));
    return 0;
}

// Rows of the bank or teams that a save writes: `count` of them, each naming the count, so that what is
// stored tells which of the two saves it came from.
QStringList rowsOf(int count) {
    QStringList rows;
    for (int i = 1; i <= count; ++i)
        rows << QStringLiteral("%1-%2").arg(count).arg(i);
    return rows;
}

int saveOverAndOver(const QString& what, const QString& first, const QString& second) {
    platform::setMessageHandler([](const platform::MessageRecord& m) {
        // A save that fails would make the test's "old or new" trivially true: end with what went wrong.
        if (m.title == QStringLiteral("错误")) {
            print(QStringLiteral("failed|") + m.text);
            std::exit(3);
        }
    });
    const QString contents[] = {first, second};
    if (what == QStringLiteral("bank")) {
        QWidget contestScreen;
        auto* w = new 题库维护窗口(&contestScreen, [&contestScreen] { contestScreen.close(); });
        print(QStringLiteral("ready"));
        for (int n = 0;; ++n) {
            const QStringList titles = rowsOf(contents[n % 2].toInt());
            w->高级表格1->setRowCount(1);
            w->高级表格1->setRowCount(static_cast<int>(titles.size()) + 1);
            for (int r = 1; r <= titles.size(); ++r) {
                w->高级表格1->setCell(r, 1, QStringLiteral("必答题"));
                w->高级表格1->setCell(r, 2, titles[r - 1]);
                w->高级表格1->setCell(r, 6, QStringLiteral("0"));
            }
            if (!w->写回题库())
                return 3;
        }
    }
    参数设置窗口 w([] {});
    w.show();
    print(QStringLiteral("ready"));
    for (int n = 0;; ++n) {
        const QString& content = contents[n % 2];
        if (what == QStringLiteral("contestants")) {
            setMultiLineText(w.编辑框3, rowsOf(content.toInt()).join(QStringLiteral("\r\n")));
            w.保存选手();
        } else if (what == QStringLiteral("font")) {
            w.编辑框1->setText(content);
            w.编辑框2->setText(content);
            w.保存字号();
        } else if (what == QStringLiteral("title")) {
            w.路径编辑框->setText(content);
            w.保存标题图片();
        } else if (what == QStringLiteral("cover")) {
            w.路径编辑框1->setText(content);
            w.保存赛前图片();
        } else {
            return 2;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("open"))
        return open(arguments[2]);
    if (arguments.size() == 5 && arguments[1] == QStringLiteral("save"))
        return saveOverAndOver(arguments[2], arguments[3], arguments[4]);
    print(QStringLiteral("usage: fault_helper open <window> | save <what> <first> <second>"));
    return 2;
}
