// Draws every question of a bank of N compulsory questions (default 2000) on the contest screen, as an
// operator would with "随机出题", and prints the time per draw. Each draw opens the type's questions,
// picks one and marks it, so the bank's size sets the cost.
//   QT_QPA_PLATFORM=offscreen bench_draw [N]
#include "BenchBank.h"
#include "GlobalState.h"
#include "MainWindow.h"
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
    const QString path = work.filePath(QStringLiteral("data.mdb"));
    if (!makeQuestionBank(path, questions))
        return 1;

    int messages = 0;
    platform::setMessageHandler([&](const platform::MessageRecord&) { ++messages; });
    主窗口 window;
    window.选必答题();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < questions; ++i)
        window.随机出题();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const int left = undrawnQuestions(path);
    std::printf("%d draws from %d questions: %.3f ms per draw, %d left undrawn, %d messages\n", questions, questions,
                ms / questions, left, messages);
    return left == 0 && messages == 0 ? 0 : 1;
}
