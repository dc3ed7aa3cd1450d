// The boxes a window raises while it is built (a database file that is missing, write-protected, locked or
// unreadable) come once the window is shown, each with the window as its parent, so that it is centred on
// the window and not placed before it on an empty screen. Each dialog is opened by the contest screen's
// opener, as the operator opens it.
#include "tests/contest/ContestFixture.h"
#include "tests/support/OtherProgramHoldingTheFile.h"

#include <QTest>

namespace {
using F = ContestFixture;

// A box as the window raised it.
struct Box {
    QString text;
    QString title;
    QWidget* parent = nullptr;
    bool parentShown = false;
};
} // namespace

class StartBoxesTest : public QObject {
    Q_OBJECT

    QList<Box> boxes_;
    std::unique_ptr<OtherProgramHoldingTheFile> other_;

    // Makes the database file unusable in the way `condition` says.
    void spoil(const QString& path, const QString& condition) {
        if (condition == "missing") {
            QVERIFY(QFile::remove(path));
        } else if (condition == "read-only") {
            数据库连接::setReadOnlyOpenForTesting(true);
        } else {
            other_ = std::make_unique<OtherProgramHoldingTheFile>(
                path, condition == "locked" ? QStringLiteral("begin exclusive")
                                            : QStringLiteral("begin immediate; update 分数 set 分数 = 0"));
            QVERIFY(other_->held());
        }
    }

    void recordBoxes() {
        platform::setMessageHandler([this](const platform::MessageRecord& m) {
            boxes_.append({m.text, m.title, m.parent, m.parent && m.parent->isVisible()});
        });
    }

    // Every box came over `window`, shown by then, titled "错误"; `starts` is how the first one begins.
    void checkBoxesOver(QWidget* window, const QString& starts) {
        QVERIFY(!boxes_.isEmpty());
        for (const Box& box : std::as_const(boxes_)) {
            QCOMPARE(box.title, QStringLiteral("错误"));
            QVERIFY2(box.parent == window, qPrintable(box.text));
            QVERIFY2(box.parentShown, qPrintable(box.text));
        }
        QVERIFY2(boxes_[0].text.startsWith(starts), qPrintable(boxes_[0].text));
    }

private slots:
    void cleanup() {
        other_.reset();
        boxes_.clear();
    }

    void eachWindowsStartBoxComesOverItOnceShown_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("starts"); // how the window's first box begins
        const QVariantMap readFailure{
            {"scoreboard", "无法读取各队的分数："}, {"bank", "无法读取题库："}, {"settings", "无法读取参赛选手："}};
        for (const QString window : {"contest", "scoreboard", "bank", "settings"}) {
            const QByteArray w = window.toUtf8();
            QTest::addRow("%s, missing file", w.constData()) << window << "missing"
                                                             << "无法打开数据库文件：";
            QTest::addRow("%s, write-protected file", w.constData()) << window << "read-only"
                                                                     << "数据库文件是只读的：";
            QTest::addRow("%s, another program's write under way", w.constData()) << window << "writing"
                                                                                  << "数据库文件正被其他程序锁定：";
            QTest::addRow("%s, another program holding the whole file", w.constData())
                << window << "locked" << readFailure.value(window, "数据库文件正被其他程序锁定：").toString();
        }
    }
    void eachWindowsStartBoxComesOverItOnceShown() {
        QFETCH(QString, window);
        QFETCH(QString, condition);
        QFETCH(QString, starts);
        F f;
        recordBoxes();
        if (window == "contest") {
            f.databasePath = makeTestDatabase(f.workDir.path(), F::sampleBank());
            spoil(f.databasePath, condition);
            f.window = std::make_unique<主窗口>();
            QCoreApplication::processEvents();
            QVERIFY(boxes_.isEmpty()); // not before the screen is shown
            f.window->show();
            QCoreApplication::processEvents();
            checkBoxesOver(f.window.get(), starts);
            return;
        }

        主窗口& screen = f.open(F::sampleBank());
        screen.show();
        QCoreApplication::processEvents();
        QVERIFY(boxes_.isEmpty());
        spoil(f.databasePath, condition);
        QWidget* opened = nullptr;
        int boxesBeforeShown = -1;
        platform::setModalHandler([&](QWidget* dialog) {
            opened = dialog;
            boxesBeforeShown = static_cast<int>(boxes_.size());
            // The dialog's modal loop runs what is waiting.
            QCoreApplication::processEvents();
        });
        f.openFromScreen(window);
        QVERIFY(opened);
        QCOMPARE(boxesBeforeShown, 0);
        checkBoxesOver(opened, starts);
    }
};

QTEST_MAIN(StartBoxesTest)
#include "tst_start_boxes.moc"
