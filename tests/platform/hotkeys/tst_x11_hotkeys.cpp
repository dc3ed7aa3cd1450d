// The hotkey layer on a real X server, with another client holding the keyboard focus and xdotool
// pressing keys through XTEST, as a person at the keyboard would.
#include "platform/hotkeys/Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"
#include "tests/support/X11TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
struct Key {
    const char* pressed; // as xdotool names it
    int modifier;
    int virtualKey;
};
// The contest screen's ten keys.
const Key kKeys[] = {
    {"ctrl+1", 2, 0x31}, {"ctrl+2", 2, 0x32}, {"ctrl+3", 2, 0x33}, {"ctrl+c", 2, 0x43}, {"F5", 0, 0x74},
    {"ctrl+v", 2, 0x56}, {"F1", 0, 0x70},     {"F2", 0, 0x71},     {"F3", 0, 0x72},     {"ctrl+x", 2, 0x58},
};
} // namespace

class X11HotkeysTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { requireXServer("X11HotkeysTest"); }

private:
    platform::FeedbackLabel receiver_;
    QMap<QString, int> ids_;
    QList<int> raised_;
    FocusClient other_;

    // Presses a key from outside and returns the ids raised for it once the events have settled.
    QList<int> press(const QStringList& xdotoolArguments) {
        raised_.clear();
        xdotool(xdotoolArguments);
        QTest::qWait(250);
        return raised_;
    }

private slots:
    void initTestCase() {
        connect(&receiver_, &platform::FeedbackLabel::feedback, this, [this](int id, int) { raised_ << id; });
        for (const Key& k : kKeys) {
            const int id = platform::hotkeyService().registerHotkey(&receiver_, &receiver_, k.modifier, k.virtualKey);
            QVERIFY2(id > 0, k.pressed);
            QVERIFY(!ids_.values().contains(id));
            ids_[QString::fromLatin1(k.pressed)] = id;
        }
        QVERIFY2(other_.start(), "the focus client did not get the keyboard focus");
    }

    void init() {
        other_.focus();
        other_.takePresses();
    }

    void eachKeyReachesUsAndNotTheFocusedClient_data() {
        QTest::addColumn<QString>("key");
        for (const Key& k : kKeys)
            QTest::newRow(k.pressed) << QString::fromLatin1(k.pressed);
    }
    void eachKeyReachesUsAndNotTheFocusedClient() {
        QFETCH(QString, key);
        QCOMPARE(press({"key", key}), QList<int>{ids_[key]});
        QCOMPARE(other_.takePresses(), QStringList());
    }

    void otherKeysStillReachTheFocusedClient_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("ctrl+b, not a hotkey") << "ctrl+b";
        QTest::newRow("the keypad's 1 with ctrl") << "ctrl+KP_1";
        QTest::newRow("the keypad's 1 with ctrl and Num Lock") << "Num_Lock ctrl+KP_1 Num_Lock";
        QTest::newRow("shift+F1, another modifier") << "shift+F1";
    }
    void otherKeysStillReachTheFocusedClient() {
        QFETCH(QString, key);
        QCOMPARE(press(QStringList{"key"} + key.split(QLatin1Char(' '))), QList<int>());
        QVERIFY(!other_.takePresses().isEmpty());
    }

    void keysWorkWhateverTheLockKeys_data() {
        QTest::addColumn<QString>("lock");
        QTest::newRow("Caps Lock") << "Caps_Lock";
        QTest::newRow("Num Lock") << "Num_Lock";
        QTest::newRow("Scroll Lock") << "Scroll_Lock";
    }
    void keysWorkWhateverTheLockKeys() {
        QFETCH(QString, lock);
        xdotool({"key", lock});
        const QList<int> withLock = press({"key", "ctrl+1", "F5"});
        xdotool({"key", lock});
        QCOMPARE(withLock, (QList<int>{ids_["ctrl+1"], ids_["F5"]}));
        QCOMPARE(press({"key", "ctrl+1"}), QList<int>{ids_["ctrl+1"]});
    }

    void heldKeyRunsOnce() {
        // The server repeats a key held this long, as the focus client shows with a key of its own.
        xdotool({"keydown", "a"});
        QTest::qWait(1200);
        xdotool({"keyup", "a"});
        QVERIFY2(other_.takePresses().size() > 1, "the server does not repeat held keys");

        raised_.clear();
        xdotool({"keydown", "ctrl+1"});
        QTest::qWait(1200);
        xdotool({"keyup", "ctrl+1"});
        QTest::qWait(250);
        QCOMPARE(raised_, QList<int>{ids_["ctrl+1"]});
        // And the next press runs again.
        QCOMPARE(press({"key", "ctrl+1"}), QList<int>{ids_["ctrl+1"]});
    }

    void secondCopyCannotHaveOurKeys() {
        const QStringList second = registerInSecondProcess({"2:31", "0:74", "0:7B"});
        QCOMPARE(second.value(0), QString::number(platform::kFailedRegistration));
        QCOMPARE(second.value(1), QString::number(platform::kFailedRegistration));
        QVERIFY2(second.value(2).toInt() > 0, "a key nobody holds registers");
        QCOMPARE(press({"key", "ctrl+1"}), QList<int>{ids_["ctrl+1"]});
    }

    void inAPlainDialogOfTheProgramTheKeysAreOrdinaryKeys() {
        // A dialog of the program, such as the question bank's, marks nothing.
        QDialog dialog;
        auto* edit = new QLineEdit(QStringLiteral("第一题的答案"), &dialog);
        (new QVBoxLayout(&dialog))->addWidget(edit);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        xdotool({"windowfocus", "--sync", QString::number(dialog.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->clear();

        QCOMPARE(press({"key", "ctrl+c"}), QList<int>());
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("第一题的答案"));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        QCOMPARE(press({"key", "ctrl+v"}), QList<int>());
        QTRY_COMPARE(edit->text(), QStringLiteral("第一题的答案第一题的答案"));
        QCOMPARE(press({"key", "ctrl+x", "F1", "ctrl+1"}), QList<int>());

        // A window that keeps the hotkeys, as the contest screen does, has them back at once.
        QWidget screen;
        platform::keepHotkeysOver(&screen);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        xdotool({"windowfocus", "--sync", QString::number(screen.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(press({"key", "ctrl+c"}), QList<int>{ids_["ctrl+c"]});

        // And so has another program once the dialog is no longer active.
        dialog.activateWindow();
        xdotool({"windowfocus", "--sync", QString::number(dialog.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(press({"key", "F1"}), QList<int>());
        other_.focus();
        QTRY_VERIFY(QGuiApplication::focusWindow() == nullptr);
        QCOMPARE(press({"key", "F1"}), QList<int>{ids_["F1"]});
        QCOMPARE(other_.takePresses(), QStringList());

        // And once the dialog is closed while it is active (Qt then drops the focus without a word).
        xdotool({"windowfocus", "--sync", QString::number(dialog.winId())});
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.close();
        QCoreApplication::processEvents();
        other_.focus();
        QCOMPARE(press({"key", "F1"}), QList<int>{ids_["F1"]});
        QCOMPARE(other_.takePresses(), QStringList());
    }

    void aKeyMovedToAnotherKeycodeIsGrabbedWhereItIsNow() {
        // F9 leaves its keycode for one that carried nothing; a key registered after that is the one at the
        // new keycode, as xdotool (which reads the mapping as it stands) presses it.
        xcb_connection_t* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_setup_t* setup = xcb_get_setup(x);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(
                x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)), nullptr),
            &std::free);
        QVERIFY(reply);
        const int perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        constexpr xcb_keysym_t kF9 = 0xffc6;
        int f9 = -1;
        int unused = -1;
        for (int k = 0; k < count; ++k) {
            const xcb_keysym_t* row = syms + k * perKeycode;
            if (row[0] == kF9 && f9 < 0)
                f9 = k;
            if (std::all_of(row, row + perKeycode, [](xcb_keysym_t s) { return s == 0; }) && unused < 0 && k > 0)
                unused = k;
        }
        QVERIFY(f9 >= 0 && unused >= 0);
        const std::vector<xcb_keysym_t> f9Row(syms + f9 * perKeycode, syms + (f9 + 1) * perKeycode);
        const std::vector<xcb_keysym_t> nothing(static_cast<std::size_t>(perKeycode), 0);
        const auto map = [&](int k, const std::vector<xcb_keysym_t>& row) {
            xcb_change_keyboard_mapping(x, 1, static_cast<xcb_keycode_t>(setup->min_keycode + k),
                                        static_cast<uint8_t>(perKeycode), row.data());
            xcb_flush(x);
        };
        map(f9, nothing);
        map(unused, f9Row);
        QTest::qWait(250); // the server tells every client of the change
        const int id = platform::hotkeyService().registerHotkey(&receiver_, &receiver_, 0, 0x78);
        const QList<int> raised = press({"key", "F9"});
        map(unused, nothing);
        map(f9, f9Row);
        QTest::qWait(250);
        QVERIFY(id > 0);
        QCOMPARE(raised, QList<int>{id});
        QCOMPARE(other_.takePresses(), QStringList());
    }

    void sameKeyTwiceInOneProgramFails() {
        QCOMPARE(platform::hotkeyService().registerHotkey(&receiver_, &receiver_, 2, 0x31),
                 platform::kFailedRegistration);
        QCOMPARE(press({"key", "ctrl+1"}), QList<int>{ids_["ctrl+1"]});
    }
};

QTEST_MAIN(X11HotkeysTest)
#include "tst_x11_hotkeys.moc"
