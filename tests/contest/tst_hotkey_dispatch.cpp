// The ten hotkeys of the contest screen: their registration and the dispatcher, with a service that
// hands out ids and presses keys on the test's word.
#include "ContestFixture.h"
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
    QMap<int, int> idFor;        // virtual key -> id handed out
    QMap<int, int> forcedIds;    // virtual key -> id to hand out instead of the next one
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
        f->open({F::question("必答题", "必1", "5"), F::question("必答题", "必2", "5"), F::question("抢答题", "抢1"),
                 F::question("风险题", "险10", "45", "10"), F::question("风险题", "险20", "45", "20"),
                 F::question("风险题", "险30", "45", "30")});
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

    void eachKeyRunsItsCommandOnce_data() {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<QString>("effect");
        QTest::addRow("Ctrl+1") << 0x31 << "value 10";
        QTest::addRow("Ctrl+2") << 0x32 << "value 20";
        QTest::addRow("Ctrl+3") << 0x33 << "value 30";
        QTest::addRow("Ctrl+C") << 0x43 << "draw";
        QTest::addRow("F5") << 0x74 << "cover";
        QTest::addRow("F1") << 0x70 << "必答题";
        QTest::addRow("Ctrl+V") << 0x56 << "answer";
        QTest::addRow("F2") << 0x71 << "抢答题";
        QTest::addRow("F3") << 0x72 << "风险题";
        QTest::addRow("Ctrl+X") << 0x58 << "timer";
    }
    void eachKeyRunsItsCommandOnce() {
        QFETCH(int, virtualKey);
        QFETCH(QString, effect);
        std::unique_ptr<F> f(fixture());
        主窗口& w = *f->window;
        int covers = 0;
        platform::setModalHandler([&](QWidget*) { ++covers; });
        // A state in which every command shows: a compulsory question drawn, its answer hidden.
        w.选必答题();
        w.随机出题();
        const QString drawnBefore = w.透明标签2->caption();
        f->messages.clear();

        keys_->press(virtualKey);

        QCOMPARE(covers, effect == "cover" ? 1 : 0);
        QCOMPARE(风险分值, effect == "value 10" ? 10 : effect == "value 20" ? 20 : effect == "value 30" ? 30 : 0);
        QCOMPARE(当前题型, effect.startsWith("value") ? QStringLiteral("风险题")
                           : effect == "抢答题"        ? QStringLiteral("抢答题")
                                                       : QStringLiteral("必答题"));
        QCOMPARE(f->drawnTitles().size(), effect == "draw" ? 2 : 1);
        QCOMPARE(!w.答案背景->isHidden(), effect == "answer");
        QCOMPARE(w.时钟1.interval(), effect == "timer" ? 1000 : 0);
        const bool badgesShown = !w.分值按钮1->isHidden() && !w.分值按钮2->isHidden() && !w.分值按钮3->isHidden();
        QCOMPARE(badgesShown, effect == "风险题");
        const bool questionKept = w.透明标签2->caption() == drawnBefore;
        QCOMPARE(questionKept, effect == "cover" || effect == "answer" || effect == "timer" || effect == "风险题" ||
                                   effect.startsWith("value"));
        QVERIFY(f->messages.isEmpty());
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
