// The contest screen's ten keys on a real X server, pressed from outside while another client holds
// the keyboard focus.
#include "tests/contest/ContestFixture.h"
#include "tests/contest/HotkeyEffects.h"
#include "tests/support/X11TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

class ContestHotkeysTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("ContestHotkeysTest"); }

private:
    // One screen for the whole run: its keys are registered once and belong to this process from then on.
    std::unique_ptr<ContestFixture> f_;
    FocusClient other_;

private slots:
    void initTestCase() {
        f_ = std::make_unique<ContestFixture>(ContestFixture::Keys::AsInstalled);
        f_->open(hotkeyQuestions());
        f_->window->show();
        for (int* id : {&热键10分, &热键20分, &热键30分, &热键出题, &热键封面, &热键必答, &热键答案, &热键抢答,
                        &热键风险, &热键计时})
            QVERIFY(*id > 0);
        QVERIFY2(other_.start(), "the focus client did not get the keyboard focus");
    }

    void cleanupTestCase() { f_.reset(); }

    void eachKeyRunsItsCommandWhileAnotherClientHasTheFocus_data() { addHotkeyRows(); }
    void eachKeyRunsItsCommandWhileAnotherClientHasTheFocus() {
        QFETCH(QString, key);
        QFETCH(QString, effect);
        HotkeyEffect watch{*f_};
        watch.before();
        other_.focus();
        other_.takePresses();
        xdotool({"key", key});
        QTest::qWait(300);
        watch.verify(effect);
        // Ctrl+C, Ctrl+V and Ctrl+X no longer copy, paste or cut in the focused program.
        QCOMPARE(other_.takePresses(), QStringList());
    }

    void ctrlWithTheKeypadOneChoosesNoRiskValue() {
        HotkeyEffect watch{*f_};
        watch.before();
        other_.focus();
        xdotool({"key", "ctrl+KP_1"});
        QTest::qWait(300);
        watch.verify(QStringLiteral("nothing"));
    }

    void inADialogOfTheProgramCtrlCCopiesAndDrawsNothing() {
        HotkeyEffect watch{*f_};
        watch.before();
        // A dialog of the program over the screen, as the question bank window will be.
        QDialog dialog(f_->window.get());
        auto* edit = new QLineEdit(QStringLiteral("题目正文"), &dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        xdotool({"windowfocus", "--sync", QString::number(dialog.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->clear();
        xdotool({"key", "ctrl+c", "ctrl+v", "F5", "F2"});
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("题目正文"));
        QTest::qWait(300);
        watch.verify(QStringLiteral("nothing"));
        QCOMPARE(edit->text(), QStringLiteral("题目正文")); // pasted over its own selection
        dialog.close();
        QCoreApplication::processEvents(); // the screen takes its keys back
        other_.focus();
        QTRY_VERIFY(QGuiApplication::focusWindow() == nullptr);
    }

    void overTheCoverTheKeysRunTheirCommands() {
        HotkeyEffect watch{*f_};
        watch.before();
        QString typeUnderTheCover;
        // The cover as F5 opens it: in front, with the keyboard.
        platform::setModalHandler([&](QWidget* cover) {
            ++watch.covers;
            QVERIFY(QTest::qWaitForWindowActive(cover));
            xdotool({"key", "F2"});
            QTRY_COMPARE(当前题型, QStringLiteral("抢答题"));
            typeUnderTheCover = 当前题型;
        });
        other_.focus();
        xdotool({"key", "F5"});
        QTRY_COMPARE(watch.covers, 1);
        QCOMPARE(typeUnderTheCover, QStringLiteral("抢答题"));
        platform::setModalHandler({});
        other_.focus();
        QTRY_VERIFY(QGuiApplication::focusWindow() == nullptr);
    }
};

QTEST_MAIN(ContestHotkeysTest)
#include "tst_contest_hotkeys.moc"
