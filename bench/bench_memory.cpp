// Peak memory with the question bank window open on a bank of 100,000 questions (or the size given), as the
// operator opens it: the contest screen started, then "题库" pressed and the grid drawn. Each figure is the
// peak resident set (VmHWM) of a process of its own, started afresh for it in the same run:
//   the bank window       the contest screen, then the bank window open over it;
//   reference 1           the contest screen alone on the same bank, as the program stands before "题库";
//   reference 2           a bare Qt program with one window that reads the same six texts of every question
//                         into memory, the least a window that shows the whole bank must hold.
//   bench_memory [questions]
#include "bench/BenchBank.h"
#include "bench/PeakMemory.h"
#include "contest/MainWindow.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalWindow.h"
#include "question_bank/BankWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

// The child's report: its peak and how many questions it holds, for the parent to check.
int report(long long rows) {
    std::printf("%lld %lld\n", peakResidentKb(), rows);
    return rows >= 0 ? 0 : 1;
}

// The program's way: the contest screen, then the bank window opened from it, shown and drawn.
int bankWindow() {
    int errors = 0;
    platform::setMessageHandler([&](const platform::MessageRecord& m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        ++errors;
    });
    主窗口 screen;
    screen.show();
    QCoreApplication::processEvents();
    long long rows = -1;
    platform::setModalHandler([&](QWidget* window) {
        QCoreApplication::processEvents(); // the grid hears of its cells and is drawn
        if (auto* bank = dynamic_cast<题库维护窗口*>(window))
            rows = bank->高级表格1->rowCount() - 1;
    });
    screen.打开题库();
    return report(errors == 0 ? rows : -1);
}

int contestScreenAlone() {
    主窗口 screen;
    screen.show();
    QCoreApplication::processEvents();
    return report(0);
}

// A window, and the six texts of every question read into memory.
int textsAlone() {
    QWidget window;
    window.resize(709, 580);
    window.show();
    QCoreApplication::processEvents();
    const std::vector<QString> texts = readBankTexts(QStringLiteral("data.mdb"));
    return report(static_cast<long long>(texts.size() / 6));
}

struct Peak {
    double mb = 0;
    long long rows = -1;
};

// Runs this program again in `mode` in the bank's folder and reads its report.
Peak measure(const QString& mode, const QString& folder) {
    QProcess child;
    child.setWorkingDirectory(folder);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s: the measuring process failed\n", qPrintable(mode));
        return {};
    }
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {.mb = fields.value(0).toDouble() / 1024.0, .rows = fields.value(1).toLongLong()};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--child")) {
        if (arguments[2] == QStringLiteral("bank"))
            return bankWindow();
        if (arguments[2] == QStringLiteral("screen"))
            return contestScreenAlone();
        return textsAlone();
    }

    const int questions = arguments.size() > 1 ? arguments[1].toInt() : 100000;
    QTemporaryDir work;
    if (!work.isValid() || !makeQuestionBank(QDir(work.path()).filePath(QStringLiteral("data.mdb")), questions))
        return 2;

    const Peak bank = measure(QStringLiteral("bank"), work.path());
    const Peak screen = measure(QStringLiteral("screen"), work.path());
    const Peak texts = measure(QStringLiteral("texts"), work.path());

    std::printf("figure: peak resident memory (VmHWM) of a process with the bank window open on %d questions; "
                "target: under 300 MB\n",
                questions);
    std::printf("%7d questions  bank window open %7.1f MB  reference, the contest screen alone %7.1f MB  "
                "ratio %.2f\n",
                questions, bank.mb, screen.mb, bank.mb / screen.mb);
    std::printf("%7d questions  bank window open %7.1f MB  reference, a bare Qt window holding the texts %7.1f MB  "
                "ratio %.2f\n",
                questions, bank.mb, texts.mb, bank.mb / texts.mb);
    const bool whole = bank.rows == questions && texts.rows == questions && screen.rows == 0;
    if (!whole)
        std::printf("wrong result: %lld rows in the grid, %lld texts read\n", bank.rows, texts.rows);
    return whole ? 0 : 1;
}
