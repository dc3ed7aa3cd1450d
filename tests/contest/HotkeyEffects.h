#pragma once

#include "platform/dialogs/ModalWindow.h"
#include "tests/contest/ContestFixture.h"

#include <QTest>

// The ten keys of the contest screen and what each must do, for the dispatcher's tests and the tests on
// a real X server.
struct HotkeyCase {
    const char* name; // as xdotool names the key
    int virtualKey;
    const char* effect;
};

inline const HotkeyCase kHotkeyCases[] = {
    {"ctrl+1", 0x31, "value 10"}, {"ctrl+2", 0x32, "value 20"}, {"ctrl+3", 0x33, "value 30"}, {"ctrl+c", 0x43, "draw"},
    {"F5", 0x74, "cover"},        {"F1", 0x70, "必答题"},       {"ctrl+v", 0x56, "answer"},   {"F2", 0x71, "抢答题"},
    {"F3", 0x72, "风险题"},       {"ctrl+x", 0x58, "timer"},
};

inline void addHotkeyRows() {
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("effect");
    for (const HotkeyCase& c : kHotkeyCases)
        QTest::newRow(c.name) << c.virtualKey << QString::fromLatin1(c.name) << QString::fromUtf8(c.effect);
}

// Questions enough for a dozen rounds of every command.
inline QStringList hotkeyQuestions() {
    QStringList statements;
    for (int i = 1; i <= 24; ++i)
        statements << ContestFixture::question("必答题", QStringLiteral("必%1").arg(i), "5");
    statements << ContestFixture::question("抢答题", "抢1") << ContestFixture::question("风险题", "险10", "45", "10")
               << ContestFixture::question("风险题", "险20", "45", "20")
               << ContestFixture::question("风险题", "险30", "45", "30");
    return statements;
}

// Watches the screen around one key: before() puts it where every command shows (a compulsory question
// drawn, its answer hidden, no count running), verify() checks that exactly the key's command ran.
struct HotkeyEffect {
    ContestFixture& f;
    int covers = 0;
    QString question{};
    qsizetype drawn = 0;

    void before() {
        主窗口& w = *f.window;
        platform::setModalHandler([this](QWidget*) { ++covers; });
        w.选必答题();
        w.随机出题();
        w.时钟1.setInterval(0);
        风险分值 = 0; // the compulsory button leaves the last risk value as it was
        question = w.透明标签2->caption();
        drawn = f.drawnTitles().size();
        covers = 0;
        f.messages.clear();
    }

    void verify(const QString& effect) {
        主窗口& w = *f.window;
        QCOMPARE(covers, effect == "cover" ? 1 : 0);
        QCOMPARE(风险分值, effect == "value 10" ? 10 : effect == "value 20" ? 20 : effect == "value 30" ? 30 : 0);
        QCOMPARE(当前题型, effect.startsWith("value") ? QStringLiteral("风险题")
                           : effect == "抢答题"       ? QStringLiteral("抢答题")
                                                      : QStringLiteral("必答题"));
        QCOMPARE(f.drawnTitles().size(), drawn + (effect == "draw" ? 1 : 0));
        QCOMPARE(!w.答案背景->isHidden(), effect == "answer");
        QCOMPARE(w.时钟1.interval(), effect == "timer" ? 1000 : 0);
        const bool badgesShown = !w.分值按钮1->isHidden() && !w.分值按钮2->isHidden() && !w.分值按钮3->isHidden();
        QCOMPARE(badgesShown, effect == "风险题");
        const bool questionKept = w.透明标签2->caption() == question;
        QCOMPARE(questionKept, effect != "draw" && effect != "必答题" && effect != "抢答题");
        QVERIFY(f.messages.isEmpty());
    }
};
