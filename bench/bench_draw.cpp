// Draws every question of a bank of N compulsory questions (default 2000) on the contest screen, as an
// operator would with "随机出题", and prints the time per draw. Each draw opens the type's questions,
// picks one and marks it, so the bank's size sets the cost.
//   QT_QPA_PLATFORM=offscreen bench_draw [N]
#include "GlobalState.h"
#include "MainWindow.h"
#include "TestDatabase.h"
#include "dialogs/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int questions = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QStringList statements{QStringLiteral("begin")};
    for (int i = 1; i <= questions; ++i)
        statements << QStringLiteral("insert into 题库 (类型, 题目, 答案, 限时, 分值, 是否抽过) "
                                     "values ('必答题', '题目%1', '答案%1', '30', '', '0')")
                          .arg(i);
    statements << QStringLiteral("commit");
    makeTestDatabase(work.path(), statements);

    int messages = 0;
    platform::setMessageHandler([&](const platform::MessageRecord&) { ++messages; });
    主窗口 window;
    window.选必答题();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < questions; ++i)
        window.随机出题();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QStringList left = queryRows(work.filePath(QStringLiteral("data.mdb")),
                                       QStringLiteral("select count(*) from 题库 where 是否抽过='0'"));
    std::printf("%d draws from %d questions: %.3f ms per draw, %s left undrawn, %d messages\n", questions, questions,
                ms / questions, qPrintable(left.value(0)), messages);
    return left.value(0) == QLatin1String("0") && messages == 0 ? 0 : 1;
}
