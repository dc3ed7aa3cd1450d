// A scoreboard "+" click to the redrawn board, ten teams: the click goes through the button as a mouse
// press and release, its handler writes the score to 分数 and reads the teams back, and the whole board is
// then painted. The reference is the same board painted with nothing changed. Each click is followed, out
// of the timing, by a "-" on the same team, so the scores stay where they started; the medians count.
//   QT_QPA_PLATFORM=offscreen bench_scoreboard [clicks]
#include "bench/BenchReport.h"
#include "core/GlobalState.h"
#include "platform/dialogs/MessageBox.h"
#include "scoreboard/ScoreboardWindow.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double milliseconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QStringList teams;
    for (int k = 1; k <= 10; ++k)
        teams << QStringLiteral("insert into 分数 (选手, 分数) values ('第%1代表队', %2)").arg(k).arg(100 + 10 * k);
    const QString database = makeTestDatabase(work.path(), teams);
    // The full-scale score sits beside the program.
    QFile settings(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("font.ini")));
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        settings.write("[myset]\nq=26\na=38\nmax=400\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(settings.fileName()));
        return 1;
    }
    settings.close();

    int messages = 0;
    platform::setMessageHandler([&](const platform::MessageRecord&) { ++messages; });
    数据库连接 screenConnection;
    if (!screenConnection.connect(database, QString())) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(database));
        return 1;
    }
    计分窗口 board(screenConnection);
    board.show();
    QCoreApplication::processEvents();

    std::vector<double> clicked;
    std::vector<double> painted;
    QElapsedTimer clock;
    for (int i = 0; i < clicks; ++i) {
        const int team = 1 + i % 10;
        clock.start();
        board.repaint();
        painted.push_back(milliseconds(clock));

        clock.restart();
        QTest::mouseClick(board.plusButton(team), Qt::LeftButton);
        board.repaint();
        clicked.push_back(milliseconds(clock));

        QTest::mouseClick(board.minusButton(team), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    const QStringList scores = queryRows(database, QStringLiteral("select sum(分数) from 分数"));
    QFile::remove(settings.fileName());
    reportFigure("scoreboard \"+\" click to the redrawn board, 10 teams", median(clicked),
                 "the same board redrawn unchanged", median(painted), "under 16 ms");
    // Every click reached the database and was taken back.
    return messages == 0 && scores.value(0) == QLatin1String("1550") ? 0 : 1;
}
