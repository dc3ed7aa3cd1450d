// The ten hotkeys of the contest screen: their registration and the dispatcher, with a service that
// hands out ids and presses keys on the test's word.
#include "ContestFixture.h"
#include "HotkeyEffects.h"
#include "hotkeys/Hotkeys.h"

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

    int registerHotkey(QWidget*, platform::FeedbackLabel* label, int modifier, int virtualKey) override {
        registered << Key{modifier, virtualKey};
        receiver = label;
        const int id = forcedIds.value(virtualKey, nextId++);
        idFor[virtualKey] = id;
        return id;
    }
    void press(int virtualKey) { receiver->raiseFeedback(idFor.value(virtualKey), 0); }
};

using F = ContestFixture;

} // namespace

class HotkeyDispatchTest : public QObject {
    Q_OBJECT

    FakeHotkeys* keys_ = nullptr;

    F* fixture(FakeHotkeys* keys = nullptr) {
        keys_ = keys ? keys : new FakeHotkeys;
        platform::setHotkeyServiceForTesting(std::unique_ptr<platform::HotkeyService>(keys_));
        auto* f = new F;
        f->open(hotkeyQuestions());
        return f;
    }

private slots:
    void cleanup() { platform::setHotkeyServiceForTesting(nullptr); }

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
