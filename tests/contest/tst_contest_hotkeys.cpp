// The contest screen's ten keys on a real X server, pressed from outside while another client holds
// the keyboard focus.
#include "ContestFixture.h"
#include "HotkeyEffects.h"
#include "X11TestSupport.h"

#include <QTest>

class ContestHotkeysTest : public QObject {
    Q_OBJECT

    // One screen for the whole run: its keys are registered once and belong to this process from then on.
    std::unique_ptr<ContestFixture> f_;
    FocusClient other_;

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server (scripts/test starts one)");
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
};

QTEST_MAIN(ContestHotkeysTest)
#include "tst_contest_hotkeys.moc"
