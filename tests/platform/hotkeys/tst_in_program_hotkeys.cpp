// The hotkeys where there is no X11 display: keys pressed in the program's own windows.
#include "platform/hotkeys/Hotkeys.h"
#include "platform/hotkeys/InProgramHotkeys.h"
#include "platform/widgets/FeedbackLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// A focused widget of the program that records the keys it still gets (the modifier keys aside). Its
// window keeps the hotkeys, as the contest screen does.
class Typing : public QWidget {
public:
    // The keys this widget received, in order; init empties the list so that a test function sees
    // just its own.
    QList<int> keys;

protected:
    // Qt::Key_Shift to Qt::Key_Alt is the run Shift, Control, Meta, Alt. QTest::keyClick also
    // sends presses of the modifier keys, so without this test a ctrl+shift+1 would record three
    // keys and not the one the rows expect.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() < Qt::Key_Shift || event->key() > Qt::Key_Alt)
            keys << event->key();
    }
};
} // namespace

class InProgramHotkeysTest : public QObject {
    Q_OBJECT

    platform::InProgramHotkeyService service_;
    platform::FeedbackLabel receiver_;
    Typing typing_;
    QList<int> raised_;
    int ctrl1_ = 0;
    int f5_ = 0;

private slots:
    // Runs once before the tests, which rely on ctrl1_ and f5_. The ids must differ, or raised_
    // could not tell which key was pressed.
    void initTestCase() {
        connect(&receiver_, &platform::FeedbackLabel::feedback, this, [this](int id, int) { raised_ << id; });
        ctrl1_ = service_.registerHotkey(&typing_, &receiver_, platform::kModifierControl, 0x31);
        f5_ = service_.registerHotkey(&typing_, &receiver_, platform::kModifierNone, 0x74);
        QVERIFY(ctrl1_ > 0 && f5_ > 0 && ctrl1_ != f5_);
        platform::keepHotkeysOver(&typing_);
        typing_.show();
        typing_.setFocus();
    }

    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the ids or keys of the one before.
    void init() {
        raised_.clear();
        typing_.keys.clear();
    }

    void keysOfTheProgramWindowRaiseTheirIdAndGoNoFurther_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("raised");
        QTest::addColumn<QList<int>>("typed");
        const int ctrl = Qt::ControlModifier;
        // The 1 and 2 in the raised column stand for the first and second registration; the test
        // function puts ctrl1_ and f5_ in their place.
        QTest::newRow("ctrl+1") << int(Qt::Key_1) << ctrl << QList<int>{1} << QList<int>{};
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << QList<int>{2} << QList<int>{};
        QTest::newRow("plain 1") << int(Qt::Key_1) << 0 << QList<int>{} << QList<int>{Qt::Key_1};
        // The keypad's 1 has the same key code as the main one, and only KeypadModifier tells them
        // apart.
        QTest::newRow("ctrl with the keypad's 1")
            << int(Qt::Key_1) << int(ctrl | Qt::KeypadModifier) << QList<int>{} << QList<int>{Qt::Key_1};
        // An extra modifier makes it another key: ctrl+shift+1 holds ctrl+1 but must still reach
        // the widget.
        QTest::newRow("ctrl+shift+1") << int(Qt::Key_1) << int(ctrl | Qt::ShiftModifier) << QList<int>{}
                                      << QList<int>{Qt::Key_1};
        QTest::newRow("ctrl+F5") << int(Qt::Key_F5) << ctrl << QList<int>{} << QList<int>{Qt::Key_F5};
    }
    void keysOfTheProgramWindowRaiseTheirIdAndGoNoFurther() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, raised);
        QFETCH(QList<int>, typed);
        QTest::keyClick(&typing_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Lets an id that is delivered through the event queue arrive before the lists are
        // compared.
        QCoreApplication::processEvents();
        // The ids come in registration order, from 1.
        for (int& id : raised)
            id = id == 1 ? ctrl1_ : f5_;
        QCOMPARE(raised_, raised);
        QCOMPARE(typing_.keys, typed);
    }

    void heldKeyRunsOnce() {
        QTest::keyPress(&typing_, Qt::Key_F5);
        for (int i = 0; i < 5; ++i) {
            // The last argument marks the event as auto-repeat, which QTest::keyPress does not do.
            // One real press and five repeats must give a single id.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(&typing_, &repeat);
        }
        QTest::keyRelease(&typing_, Qt::Key_F5);
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>{f5_});
    }

    void hotkeyWinsOverAShortcutOfTheWindow() {
        int shortcutRan = 0;
        // Lives on the stack, so ctrl+1 is free of this shortcut again when the function ends.
        QShortcut shortcut(QKeySequence(Qt::CTRL | Qt::Key_1), &typing_);
        connect(&shortcut, &QShortcut::activated, this, [&] { ++shortcutRan; });
        QTest::keyClick(&typing_, Qt::Key_1, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>{ctrl1_});
        QCOMPARE(shortcutRan, 0);
    }

    void inAPlainDialogTheKeysAreOrdinaryKeys() {
        // A dialog of the program, such as the question bank's, marks nothing.
        QDialog dialog;
        auto* edit = new QLineEdit(QStringLiteral("第一题的答案"), &dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->clear();

        QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("第一题的答案"));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("第一题的答案第一题的答案"));
        QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_F5);
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>());

        // Back in the window that keeps them, the keys run their commands again.
        QTest::keyClick(&typing_, Qt::Key_1, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>{ctrl1_});
    }

    void aPressWhileTheHotkeysAreHeldIsDropped() {
        {
            // The hold lasts to the end of this block. The check after the block shows that the
            // press was dropped, not kept back until the hold ended.
            const platform::HotkeyHold hold; // a message box is open
            QTest::keyClick(&typing_, Qt::Key_F5);
            QCoreApplication::processEvents();
            QCOMPARE(typing_.keys, QList<int>()); // taken from the window all the same
        }
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>());
        QTest::keyClick(&typing_, Qt::Key_F5);
        QCoreApplication::processEvents();
        QCOMPARE(raised_, QList<int>{f5_});
    }

    void registrationsThatCannotBeHad_data() {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("a key already had") << platform::kModifierControl << 0x31;
        QTest::newRow("a key without a counterpart") << platform::kModifierNone << 0x07;
        // Nothing here registers 0x32, so the modifier is the reason for the refusal.
        QTest::newRow("an unknown modifier") << 4 << 0x32;
    }
    void registrationsThatCannotBeHad() {
        QFETCH(int, modifier);
        QFETCH(int, virtualKey);
        QCOMPARE(service_.registerHotkey(&typing_, &receiver_, modifier, virtualKey), platform::kFailedRegistration);
    }

    void withoutAnX11DisplayTheProgramUsesItsOwnWindows() {
        // The offscreen platform has Qt's X11 interface but no display.
        QVERIFY(dynamic_cast<platform::InProgramHotkeyService*>(&platform::hotkeyService()) != nullptr);
    }
};

// Creates the QApplication before the test object, which the widgets among its members need.
QTEST_MAIN(InProgramHotkeysTest)
#include "tst_in_program_hotkeys.moc"
