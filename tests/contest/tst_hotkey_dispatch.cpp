// The ten hotkeys of the contest screen: their registration and the dispatcher, with a service that
// hands out ids and presses keys on the test's word.
#include "platform/hotkeys/Hotkeys.h"
#include "platform/widgets/FeedbackLabel.h"
#include "tests/contest/ContestFixture.h"
#include "tests/contest/HotkeyEffects.h"

#include <QTest>

namespace {

struct Key {
    int modifier;
    int virtualKey;
    bool operator==(const Key&) const = default;
};

class FakeHotkeys : public platform::HotkeyService {
public:
    QList<Key> registered;
    QMap<int, int> idFor;     // virtual key -> id handed out
    QMap<int, int> forcedIds; // virtual key -> id to hand out instead of the next one
    platform::FeedbackLabel* receiver = nullptr;
    int nextId = 100;
    // Keys pressed once the last key is registered, while the start handler is still at work.
    QList<int> pressedDuringStart;

    int registerHotkey(QWidget*, platform::FeedbackLabel* label, int modifier, int virtualKey) override {
        registered << Key{modifier, virtualKey};
        receiver = label;
        const int id = forcedIds.value(virtualKey, nextId++);
        idFor[virtualKey] = id;
        if (registered.size() == 10)
            for (int key : pressedDuringStart)
                deliver(key);
        return id;
    }
    // The dispatcher's event, raised at once.
    void press(int virtualKey) { receiver->raiseFeedback(idFor.value(virtualKey), 0); }
    // A press as the services deliver it: from the event loop, unless the hotkeys are held by then.
    void deliver(int virtualKey) { platform::deliverHotkey(receiver, idFor.value(virtualKey)); }
};

using F = ContestFixture;

} // namespace

class HotkeyDispatchTest : public QObject {
    Q_OBJECT

    FakeHotkeys* keys_ = nullptr;

    F* fixture(FakeHotkeys* keys = nullptr, bool withDatabase = true) {
        keys_ = keys ? keys : new FakeHotkeys;
        platform::setHotkeyServiceForTesting(std::unique_ptr<platform::HotkeyService>(keys_));
        auto* f = new F(F::Keys::AsInstalled);
        if (withDatabase)
            f->open(hotkeyQuestions());
        else
            f->window = std::make_unique<主窗口>();
        f->window->show(); // as the program shows it; the start's boxes come over it
        return f;
    }

private slots:
    void registersTheTenKeysInOrder() {
        std::unique_ptr<F> f(fixture());
        const QList<Key> expected{{2, 0x31}, {2, 0x32}, {2, 0x33}, {2, 0x43}, {0, 0x74},
                                  {2, 0x56}, {0, 0x70}, {0, 0x71}, {0, 0x72}, {2, 0x58}};
        QCOMPARE(keys_->registered, expected);
        QCOMPARE(热键10分, keys_->idFor[0x31]);
        QCOMPARE(热键答案, keys_->idFor[0x56]);
        QCOMPARE(热键必答, keys_->idFor[0x70]);
        QCOMPARE(热键计时, keys_->idFor[0x58]);
        QCOMPARE(keys_->receiver, f->window->标签20);
    }

    void eachKeyRunsItsCommandOnce_data() { addHotkeyRows(); }
    void eachKeyRunsItsCommandOnce() {
        QFETCH(int, virtualKey);
        QFETCH(QString, effect);
        std::unique_ptr<F> f(fixture());
        HotkeyEffect watch{*f};
        watch.before();
        keys_->press(virtualKey);
        watch.verify(effect);
    }

    void idsThatMatchNoKeyRunNothing_data() {
        QTest::addColumn<int>("id");
        QTest::addRow("failed registration") << platform::kFailedRegistration;
        QTest::addRow("before registration") << 0;
        QTest::addRow("unknown") << 12345;
    }
    void idsThatMatchNoKeyRunNothing() {
        QFETCH(int, id);
        std::unique_ptr<F> f(fixture());
        主窗口& w = *f->window;
        int covers = 0;
        platform::setModalHandler([&](QWidget*) { ++covers; });
        w.热键分派(id, 0);
        QCOMPARE(covers, 0);
        QCOMPARE(当前题型, QString());
        QCOMPARE(w.透明标签7->caption(), QString());
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(f->messages.isEmpty());
    }

    void aKeyThatFailedToRegisterDoesNothing() {
        auto* keys = new FakeHotkeys;
        keys->forcedIds[0x70] = platform::kFailedRegistration;
        std::unique_ptr<F> f(fixture(keys));
        QCOMPARE(热键必答, platform::kFailedRegistration);
        keys_->press(0x71); // the other keys still work
        QCOMPARE(当前题型, QStringLiteral("抢答题"));
    }

    void keysThatCouldNotBeRegisteredAreNamedOnceTheScreenIsUp_data() {
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<QString>("named");
        QTest::addRow("none") << QList<int>{} << QString();
        QTest::addRow("F1 and Ctrl+C, in registration order") << QList<int>{0x70, 0x43} << "Ctrl+C、F1";
        QTest::addRow("all ten, as in a second copy")
            << QList<int>{0x31, 0x32, 0x33, 0x43, 0x74, 0x56, 0x70, 0x71, 0x72, 0x58}
            << "Ctrl+1、Ctrl+2、Ctrl+3、Ctrl+C、F5、Ctrl+V、F1、F2、F3、Ctrl+X";
    }
    void keysThatCouldNotBeRegisteredAreNamedOnceTheScreenIsUp() {
        QFETCH(QList<int>, refused);
        QFETCH(QString, named);
        auto* keys = new FakeHotkeys;
        for (int key : refused)
            keys->forcedIds[key] = platform::kFailedRegistration;
        std::unique_ptr<F> f(fixture(keys));
        QVERIFY(f->messages.isEmpty());
        QCoreApplication::processEvents();
        QStringList shown;
        for (const platform::MessageRecord& m : f->messages)
            shown << m.title + QLatin1Char(':') + m.text;
        QCOMPARE(shown, named.isEmpty() ? QStringList()
                                        : QStringList{QStringLiteral("错误:以下热键已被其他程序（或另一个正在运行的本"
                                                                     "软件）占用，在本软件中按下它们不起作用：") +
                                                      named});
    }

    void aPressDuringTheStartRunsOnceItHasFinished() {
        auto* keys = new FakeHotkeys;
        keys->pressedDuringStart = {0x70}; // F1
        std::unique_ptr<F> f(fixture(keys));
        QCOMPARE(当前题型, QString()); // not inside the start handler
        QCoreApplication::processEvents();
        QCOMPARE(当前题型, QStringLiteral("必答题"));
        // It ran on the open connection: the count found the 24 compulsory questions.
        QCOMPARE(f->window->透明标签6->caption(), QStringLiteral("题库中还有24道该未抽过的该类型题"));
        QVERIFY(f->messages.isEmpty());
    }

    void aPressDuringTheStartIsDroppedWhileItsBoxIsUp() {
        auto* keys = new FakeHotkeys;
        keys->pressedDuringStart = {0x74, 0x70};    // F5, F1
        std::unique_ptr<F> f(fixture(keys, false)); // no data.mdb: the start ends with a box
        int covers = 0;
        platform::setModalHandler([&](QWidget*) { ++covers; });
        QStringList shown;
        // The box runs what is waiting in the event loop until it is answered, as a modal box does.
        platform::setMessageHandler([&](const platform::MessageRecord& m) {
            shown << m.text;
            QCoreApplication::sendPostedEvents();
        });
        QCoreApplication::processEvents();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(QStringLiteral("无法打开数据库文件：")));
        QCOMPARE(covers, 0);
        QCOMPARE(当前题型, QString());
        // Once the box is answered the keys work.
        keys_->deliver(0x74);
        QCoreApplication::processEvents();
        QCOMPARE(covers, 1);
    }

    void pressesWhileABoxIsOpenAreDropped() {
        std::unique_ptr<F> f(fixture());
        主窗口& w = *f->window;
        QStringList shown;
        // The operator hammers Ctrl+C and then presses F2 while the first "none left" box is open.
        platform::setMessageHandler([&](const platform::MessageRecord& m) {
            shown << m.text;
            if (shown.size() > 1)
                return; // a box under the box: the presses were not dropped
            for (int key : {0x43, 0x43, 0x43, 0x71})
                keys_->deliver(key);
            QCoreApplication::sendPostedEvents();
        });
        w.随机出题(); // no type chosen yet: none left
        QCoreApplication::processEvents();
        QCOMPARE(shown, QStringList{QStringLiteral("无未抽过的该类型题，请添加！")});
        QCOMPARE(当前题型, QString()); // the F2 under the box did not choose a type behind it
        QCOMPARE(w.透明标签7->caption(), QString());
        QVERIFY(f->drawnTitles().isEmpty());
    }

    void testsStandAloneAndFollowTheCover() {
        // Should F5 and F1 ever carry the same id, both commands run, F1's after the cover has closed.
        auto* keys = new FakeHotkeys;
        keys->forcedIds[0x74] = 7;
        keys->forcedIds[0x70] = 7;
        std::unique_ptr<F> f(fixture(keys));
        QString typeWhileCoverOpen = QStringLiteral("unset");
        platform::setModalHandler([&](QWidget*) { typeWhileCoverOpen = 当前题型; });
        f->window->热键分派(7, 0);
        QCOMPARE(typeWhileCoverOpen, QString());
        QCOMPARE(当前题型, QStringLiteral("必答题"));
    }
};

QTEST_MAIN(HotkeyDispatchTest)
#include "tst_hotkey_dispatch.moc"
