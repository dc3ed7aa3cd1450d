// The contest screen's questions, driven through its handlers: the type and value buttons, the draw, the
// countdown and the answer reveal.
#include "tests/contest/ContestFixture.h"

#include <QTest>

namespace {
using F = ContestFixture;

// The draw counts down to line(0), whereas a type or value button that finds nothing empties the
// line and shows a message. Tests therefore expect either line(0) or an empty caption, depending
// on which command came last.
QString line(int n) {
    return QStringLiteral("题库中还有%1道该未抽过的该类型题").arg(n);
}
} // namespace

// The buttons choose what to draw through 当前题型 and 风险分值, the draw marks a row in the table and
// fills the labels, and the countdown and the reveal work on what it left there. The tests call
// these handlers in the order an operator would and tick the countdown by hand, so they need not
// wait for the clock.
class QuestionFlowTest : public QObject {
    Q_OBJECT

private slots:
    // A row gives the presses and the state after the last of them. An empty message means no box,
    // and visibleBadges lists the numbers of the badges on show, "123" for all three. The rule
    // line is compared by its beginning only.
    void typeAndValueButtons_data() {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("visibleBadges");
        QTest::addColumn<QString>("ruleStart");
        const QString noneLeft = QStringLiteral("无未抽过的该类型题，请添加！");
        QTest::addRow("必答题") << QStringList{"必答"} << line(3) << ""
                                << "必答题" << 0 << ""
                                << "当前题型为必答题";
        QTest::addRow("抢答题") << QStringList{"抢答"} << line(1) << ""
                                << "抢答题" << 0 << ""
                                << "当前题型为抢答题";
        // The risk button counts and shows badges but sets neither type nor value; a value button
        // sets both. That is why this row ends with an empty type and 0, and the next one with 风险题
        // and 20.
        QTest::addRow("风险题 counts every value") << QStringList{"风险"} << line(5) << ""
                                                   << "" << 0 << "123"
                                                   << "当前题型为风险题";
        QTest::addRow("value 20") << QStringList{"风险", "20"} << line(2) << ""
                                  << "风险题" << 20 << "2"
                                  << "当前题型为风险题";
        QTest::addRow("风险题 after 必答题 keeps the type") << QStringList{"必答", "风险"} << line(5) << ""
                                                            << "必答题" << 0 << "123"
                                                            << "当前题型为风险题";
        // The opposite case: the value button changes type and value but not the rule line, which
        // still names the type pressed before.
        QTest::addRow("value without 风险题 keeps the rule line") << QStringList{"必答", "10"} << line(1) << ""
                                                                  << "风险题" << 10 << "1"
                                                                  << "当前题型为必答题";
        // The first "30" finds the one question of that value, the draw uses it up, and the second
        // "30" finds none. It empties the count line and gives the single message, yet type, value
        // and badge are set as usual.
        QTest::addRow("value with none left")
            << QStringList{"必答", "30", "出题", "30"} << QString() << noneLeft << "风险题" << 30 << "3"
            << "当前题型为必答题";
        QTest::addRow("抢答题 with none left")
            << QStringList{"抢答", "出题", "抢答"} << QString() << noneLeft << "抢答题" << 0 << ""
            << "当前题型为抢答题";
    }
    void typeAndValueButtons() {
        QFETCH(QStringList, presses);
        QFETCH(QString, countLine);
        QFETCH(QString, message);
        QFETCH(QString, type);
        QFETCH(int, value);
        QFETCH(QString, visibleBadges);
        QFETCH(QString, ruleStart);
        F f;
        主窗口& w = f.open(F::sampleBank());
        // A press that matches no command fails the row, so a misspelt entry in the data cannot
        // pass as a press without effect.
        for (const QString& press : presses) {
            if (press == "必答")
                w.选必答题();
            else if (press == "抢答")
                w.选抢答题();
            else if (press == "风险")
                w.选风险题();
            else if (press == "10")
                w.选10分风险题();
            else if (press == "20")
                w.选20分风险题();
            else if (press == "30")
                w.选30分风险题();
            else if (press == "出题")
                w.随机出题();
            else
                QFAIL(qPrintable(press));
        }
        QCOMPARE(w.透明标签6->caption(), countLine);
        QStringList shown;
        for (const platform::MessageRecord& m : f.messages)
            shown << m.title + QLatin1Char(':') + m.text;
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{QStringLiteral("错误:") + message});
        QCOMPARE(当前题型, type);
        QCOMPARE(风险分值, value);
        // Built in ascending order, so the text can be compared directly: badges 1 and 3 on show
        // would give "13".
        QString badges;
        for (int k = 1; k <= 3; ++k)
            if (!w.unit(QStringLiteral("分值按钮%1").arg(k))->isHidden())
                badges += QString::number(k);
        QCOMPARE(badges, visibleBadges);
        QVERIFY(w.透明标签7->caption().startsWith(ruleStart));
        // Every row ends with a type or value button, and these put the stage back even when they
        // find nothing. In the two rows with a draw, the countdown label had held that question's
        // limit before.
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        QCOMPARE(w.时钟1.interval(), 0);
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());
        // A command must close its recordset before it returns, also on the way out through the
        // message.
        QVERIFY(!w.记录集1.isOpen());
    }

    // The bank has only a 抢答题, so 必答题 finds nothing. The caption set beforehand shows that the
    // count line is really emptied and was not just empty from the start.
    void noneLeftShowsMessageAndStillSetsType() {
        F f;
        主窗口& w = f.open({F::question("抢答题", "x")});
        w.透明标签6->setCaption(QStringLiteral("earlier"));
        w.选必答题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("无未抽过的该类型题，请添加！"));
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QCOMPARE(w.透明标签6->caption(), QString());
        QCOMPARE(当前题型, QStringLiteral("必答题"));
        w.随机出题();
        // The type was set in spite of the message, so the draw looks for 必答题 too and reports for
        // itself.
        QCOMPARE(f.messages.size(), 2);
    }

    void typeButtonClearsTheStage() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        w.选必答题();
        w.随机出题();
        QVERIFY(!w.透明标签2->caption().isEmpty());
        w.选必答题();
        QCOMPARE(w.透明标签2->caption(), QString());
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        // A draw leaves the three switches at 0, 1, 0, as drawsEveryUndrawnQuestionOnce checks, so
        // the type button has to set them back to 1, 0, 1 along with the empty caption.
        QCOMPARE(w.透明标签2->版式开关1, 1);
        QCOMPARE(w.透明标签2->版式开关2, 0);
        QCOMPARE(w.透明标签2->版式开关3, 1);
        QCOMPARE(w.透明标签6->caption(), line(2));
        // A risk button hides the question label, and it stays hidden after a type button until a draw.
        w.选风险题();
        QVERIFY(w.透明标签2->isHidden());
        w.选抢答题();
        QVERIFY(w.透明标签2->isHidden());
        w.随机出题();
        QVERIFY(!w.透明标签2->isHidden());
    }

    void drawsEveryUndrawnQuestionOnce() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        w.选必答题();
        QStringList shown;
        // Three undrawn questions: after the first draw 2 remain, and after the third the line
        // reads 0.
        for (int remaining : {2, 1, 0}) {
            w.随机出题();
            QCOMPARE(w.透明标签6->caption(), line(remaining));
            shown << w.透明标签2->caption();
            QCOMPARE(w.透明标签3->caption(), QStringLiteral("30"));
            QCOMPARE(w.透明标签5->caption(), shown.last() + QStringLiteral("的答案"));
            QVERIFY(w.透明标签5->isHidden());
            QCOMPARE(w.时钟1.interval(), 0);
            // The bank comes with one question already marked as drawn, 必旧, hence the 1 added: two
            // titles after the first draw, four after the third.
            QCOMPARE(f.drawnTitles().size(), shown.size() + 1); // the mark is in the table at once
        }
        // The draw order is random, so the titles are sorted before comparing; the test asks that
        // each came up once, not when.
        shown.sort();
        QCOMPARE(shown, (QStringList{"必1", "必2", "必3"}));
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(w.透明标签2->版式开关1, 0);
        QCOMPARE(w.透明标签2->版式开关2, 1);
        QCOMPARE(w.透明标签2->版式开关3, 0);

        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("无未抽过的该类型题，请添加！"));
        QCOMPARE(w.透明标签6->caption(), line(0)); // kept from the last draw
        QCOMPARE(f.drawnTitles().size(), 4);
        // The screen's own count agrees with the table.
        w.选必答题();
        QCOMPARE(w.透明标签6->caption(), QString());
    }

    void pickIsUniformOverTheFilteredRows() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        QList<QPair<int, int>> bounds;
        // Both bounds are included. Two undrawn questions of value 20 give (0, 1), and returning 1
        // picks 险20b; with one left the bounds are (0, 0) and 险20a follows.
        platform::setRandomForTesting([&](int low, int high) {
            bounds << qMakePair(low, high);
            return high; // the last candidate
        });
        w.选20分风险题();
        w.随机出题();
        QCOMPARE(bounds, (QList<QPair<int, int>>{{0, 1}}));
        QCOMPARE(w.透明标签2->caption(), QStringLiteral("险20b"));
        w.随机出题();
        QCOMPARE(bounds.last(), qMakePair(0, 0));
        QCOMPARE(w.透明标签2->caption(), QStringLiteral("险20a"));
        // The titles do not come in the order of drawing: 险20b was drawn first but stands last.
        QCOMPARE(f.drawnTitles(), (QStringList{"必旧", "险20a", "险20b"}));
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
    }

    void drawBeforeAnyTypeShowsMessage() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        w.选风险题(); // shows the badges but chooses no type
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        // With no type chosen no question is marked, so the one drawn title is the bank's own. The
        // stage changes all the same: the badges go and the question label comes back.
        QCOMPARE(f.drawnTitles(), QStringList{"必旧"});
        QVERIFY(w.分值按钮1->isHidden());
        QVERIFY(!w.透明标签2->isHidden());
    }

    // The draw goes by 当前题型, which the risk button leaves at 必答题, and not by the badges or the
    // rule line on the screen.
    void riskAfterCompulsoryDrawsCompulsory() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        w.选必答题();
        w.选风险题();
        w.随机出题();
        QVERIFY(w.透明标签2->caption().startsWith(QStringLiteral("必")));
        QVERIFY(w.分值按钮2->isHidden());
    }

    // Each tick takes 1 from the caption's number, and the clock stops when the caption becomes
    // exactly "0". 5.0 gets there through 4, 3, 2, 1; 2.5 passes from 0.5 to -0.5 and runs on. An
    // empty limit counts as 0. Starting is refused for the text "0" alone, so "00" starts and
    // shows -1 first.
    void countdown_data() {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("stopsByItself");
        QTest::addRow("30") << "30" << QStringList{"29", "28"} << true;
        QTest::addRow("5.0") << "5.0" << QStringList{"4", "3", "2", "1", "0"} << true;
        QTest::addRow("2.5 runs below zero") << "2.5" << QStringList{"1.5", "0.5", "-0.5", "-1.5"} << false;
        QTest::addRow("00") << "00" << QStringList{"-1", "-2"} << false;
        QTest::addRow("-3") << "-3" << QStringList{"-4", "-5"} << false;
        QTest::addRow("empty") << "" << QStringList{"-1"} << false;
    }
    void countdown() {
        QFETCH(QString, limit);
        QFETCH(QStringList, ticks);
        QFETCH(bool, stopsByItself);
        F f;
        主窗口& w = f.open({F::question("必答题", "q", limit)});
        w.选必答题();
        w.随机出题();
        QCOMPARE(w.透明标签3->caption(), limit);
        w.开始计时();
        QCOMPARE(w.时钟1.interval(), 1000);
        for (const QString& expected : ticks) {
            // Called directly, because the event loop does not run here and the real timer cannot
            // add ticks of its own.
            w.倒计时();
            QCOMPARE(w.透明标签3->caption(), expected);
            if (expected != QStringLiteral("0")) {
                QCOMPARE(w.时钟1.interval(), 1000);
                w.开始计时(); // pressing again never stops a running count
                QCOMPARE(w.时钟1.interval(), 1000);
            }
        }
        if (stopsByItself) {
            // The row "30" lists just two ticks, so the remaining 28 are made here; "5.0" is
            // already at 0 and makes none. Rows that pass zero must stay out of this loop, as it
            // would never end for them.
            while (w.透明标签3->caption() != QStringLiteral("0"))
                w.倒计时();
            QCOMPARE(w.时钟1.interval(), 0);
            w.开始计时();
            QCOMPARE(w.时钟1.interval(), 0);
        } else {
            QCOMPARE(w.时钟1.interval(), 1000);
            // The bank has no risk question, so this command finds nothing, and it still stops the
            // clock and sets the caption to 0.
            w.选10分风险题(); // only a type, value or draw command stops it
            QCOMPARE(w.时钟1.interval(), 0);
            QCOMPARE(w.透明标签3->caption(), QStringLiteral("0"));
        }
    }

    void drawThatFindsNothingStopsTheCount() {
        F f;
        主窗口& w = f.open({F::question("必答题", "q", "10")});
        w.选必答题();
        w.随机出题();
        w.开始计时();
        w.倒计时();
        w.随机出题();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(w.时钟1.interval(), 0);
        // Unlike a type or value button, a draw that finds nothing stops the clock but leaves the
        // caption where it was, here at 9 after one tick from 10.
        QCOMPARE(w.透明标签3->caption(), QStringLiteral("9"));
    }

    void timerStartsNothingOnZero() {
        F f;
        主窗口& w = f.open({});
        w.开始计时();
        QCOMPARE(w.时钟1.interval(), 0);
    }

    void repeatedStartKeepsThePeriod() {
        platform::IntervalTimer timer;
        timer.setInterval(1000);
        QTest::qWait(250);
        timer.setInterval(1000);
        // About 750 ms are left of the first period after the wait of 250. Had the second call
        // begun a new period, it would be near 1000; the limit of 800 leaves room for an inexact
        // timer.
        QVERIFY(timer.remainingTime() <= 800);
        timer.setInterval(0);
        QCOMPARE(timer.remainingTime(), -1);
    }

    void reveal() {
        F f;
        主窗口& w = f.open(F::sampleBank());
        w.显隐答案(); // before any draw: the card with an empty answer
        QVERIFY(!w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        QCOMPARE(w.透明标签5->caption(), QString());
        w.显隐答案();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());

        w.选风险题();
        // The value button brings up badge 2 and sets the type the draw needs; the risk button
        // before it set none.
        w.选20分风险题();
        w.随机出题();
        w.开始计时();
        w.显隐答案();
        QVERIFY(!w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        QCOMPARE(w.时钟1.interval(), 1000); // the count goes on
        // Each switches from its own state.
        w.透明标签5->hide();
        // With the text hidden by hand, card and text are out of step. The toggle hides the card
        // and shows the text, so it does not bring them back together; a value button does.
        w.显隐答案();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(!w.透明标签5->isHidden());
        // A value button hides both together.
        w.选20分风险题();
        QVERIFY(w.答案背景->isHidden());
        QVERIFY(w.透明标签5->isHidden());
        w.显隐答案();
        // The value button had just shown this badge again, so it is the reveal that hides it.
        QVERIFY(w.分值按钮2->isHidden());
    }
};

QTEST_MAIN(QuestionFlowTest)
#include "tst_question_flow.moc"
