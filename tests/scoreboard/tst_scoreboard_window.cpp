// The scoreboard driven through its handlers and buttons: its stored layout, the load of the teams, the
// redraw of bars and labels, the score changes written to 分数, the failures an operator must hear of,
// and the board as it is drawn.
#include "tests/scoreboard/ScoreboardFixture.h"
#include "tests/support/ProgramActingMidRead.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {
using F = ScoreboardFixture;

// Asks isHidden() and not isVisible(), because the children of a window that has not been shown
// are never visible, while the hidden flag is the unit's own. Unnamed children are skipped, and
// the names are sorted so that the result can be compared with unitsOfTeams() whatever the
// stacking.
QStringList visibleUnits(const 计分窗口& w) {
    QStringList shown;
    for (const QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && !child->objectName().isEmpty())
            shown << child->objectName();
    shown.sort();
    return shown;
}

// The five units of team k are its bar, name label, score label, "+" and "-"; score labels and "-"
// buttons are numbered from 11. Team 3 has 图片框3, 透明标签3, 透明标签13, 按钮3 and 按钮13. 标签1 is left out, so
// a comparison with visibleUnits() also fails when that label shows.
QStringList unitsOfTeams(int teams) {
    QStringList names;
    for (int k = 1; k <= teams; ++k)
        names << QStringLiteral("图片框%1").arg(k) << QStringLiteral("透明标签%1").arg(k)
              << QStringLiteral("透明标签%1").arg(10 + k) << QStringLiteral("按钮%1").arg(k)
              << QStringLiteral("按钮%1").arg(10 + k);
    names.sort();
    return names;
}

// The largest difference in one channel, not a sum: (245, 44, 37) against (206, 28, 0) differs by
// 39, 16 and 37 and gives 39. A limit on the result therefore holds for red, green and blue
// separately.
int colourDistance(const QColor& a, const QColor& b) {
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// Pixels of text: dark on the light board.
int darkPixels(const QImage& image, const QRect& area) {
    // Lightness is the mean of the largest and smallest channel, so the beige (236, 233, 216) has
    // 226 and a bar's red core (245, 44, 37) has 141. A bar's dark red edge (206, 28, 0) has 103
    // and does count, so an area meant for text must keep clear of the bars.
    int dark = 0;
    // The area is cut to the image, and one wholly outside gives 0. QRect's bottom() and right()
    // are the last row and column inside it, hence the <=.
    for (int y = qMax(0, area.top()); y <= qMin(image.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(image.width() - 1, area.right()); ++x)
            if (image.pixelColor(x, y).lightness() < 110)
                ++dark;
    return dark;
}

// A connection that counts how often the teams are selected through it.
struct TeamQueryCounter {
    int count = 0;
    // SQLite keeps the bare pointer to this object, so the counter must stay where it is while
    // statements run on the connection. A connection holds one trace callback, and a second
    // counter on it would replace the first.
    explicit TeamQueryCounter(数据库连接& connection) {
        sqlite3_trace_v2(connection.handle(), SQLITE_TRACE_STMT, &TeamQueryCounter::trace, this);
    }
    static int trace(unsigned, void* self, void*, void* sql) {
        // For a statement trace the last argument is the SQL text. The whole text must match, so
        // the count, the reads of single rows and the updates are not counted.
        if (QString::fromUtf8(static_cast<const char*>(sql)) == QStringLiteral("select * from 分数 order by id"))
            ++static_cast<TeamQueryCounter*>(self)->count;
        return 0;
    }
};
} // namespace

// Opens real boards on small databases through ScoreboardFixture and compares the widgets, the
// globals 队伍数, 间距, 队伍名称 and 队伍分数, the stored rows and the recorded message boxes. The path
// followed is load, redraw, click, write, redraw. The globals outlive a board, so a test that
// opens twice sees what the first opening left. Message boxes arrive in f.messages and do not stop
// the run.
class ScoreboardWindowTest : public QObject {
    Q_OBJECT

private slots:
    void storedWindow() {
        F f;
        // The board is centred across the screen and sits at its top: (1280 - 1024) / 2 = 128. A
        // fixed width keeps the expected position independent of the machine's screen.
        platform::setScreenWidthForTesting(1280);
        计分窗口& w = f.open(F::teams(4));
        QCOMPARE(w.size(), QSize(1024, 768));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.windowTitle(), QString());
        QCOMPARE(w.pos(), QPoint(128, 0));

        // Stacking, lowest first: the bars, the name labels, 标签1, the score labels, the buttons.
        QStringList expected;
        for (const char* family : {"图片框%1", "透明标签%1"})
            for (int k = 1; k <= 10; ++k)
                expected << QString::fromUtf8(family).arg(k);
        expected << QStringLiteral("标签1");
        for (int k = 11; k <= 20; ++k)
            expected << QStringLiteral("透明标签%1").arg(k);
        for (int k = 1; k <= 20; ++k)
            expected << QStringLiteral("按钮%1").arg(k);
        QStringList stacking;
        // Qt keeps child widgets in stacking order with the topmost last, so children() can be
        // compared directly. The order matters where units overlap: a negative score's label lies
        // among the buttons, which must stay on top to be seen and clicked.
        for (const QObject* child : w.children())
            if (child->isWidgetType() && !child->objectName().isEmpty())
                stacking << child->objectName();
        QCOMPARE(stacking, expected);

        // Focus: the "+" and "-" of team 1, then those of team 2, and so on.
        QStringList focus;
        // The focus chain is a ring through the window's widgets, including those that take no
        // focus, which the inner loop steps over. It also holds the hidden buttons of teams 5 to
        // 10, so twenty stops are expected although four teams are loaded.
        QWidget* next = w.plusButton(1);
        for (int i = 0; i < 20; ++i, next = next->nextInFocusChain()) {
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            focus << next->objectName();
        }
        QStringList focusExpected;
        for (int k = 1; k <= 10; ++k)
            focusExpected << QStringLiteral("按钮%1").arg(k) << QStringLiteral("按钮%1").arg(10 + k);
        QCOMPARE(focus, focusExpected);
        QCOMPARE(w.bar(1)->focusPolicy(), Qt::NoFocus);

        QCOMPARE(w.scoreLabel(1)->drawnFont().family(), QStringLiteral("Noto Serif CJK SC"));
        QCOMPARE(w.nameLabel(1)->drawnFont().family(), QStringLiteral("Noto Sans CJK SC"));
        // 29 pixels a line is also what lets six characters of a name fit in the 176-pixel label,
        // as 6 * 29 = 174.
        QCOMPARE(w.scoreLabel(1)->drawnFont().pixelSize(), 29);
        QCOMPARE(w.nameLabel(1)->drawnFont().pixelSize(), 29);
        QVERIFY(!w.nameLabel(1)->drawnFont().bold());
        QCOMPARE(w.plusButton(1)->text(), QStringLiteral("+"));
        QCOMPARE(w.minusButton(1)->text(), QStringLiteral("-"));
        QVERIFY(w.标签1->isHidden());
        QCOMPARE(w.标签1->geometry(), QRect(800, 88, 192, 24));
        // Placeholders stay on the units of the teams that are not there.
        QCOMPARE(w.scoreLabel(5)->caption(), QStringLiteral("0"));
        QCOMPARE(w.nameLabel(5)->caption(), QString());
        QVERIFY(f.messages.isEmpty());
    }

    // The rows in the table and the teams on the board are separate columns because the board
    // stops at ten: eleven or fifteen rows give the layout of ten teams.
    void layoutForTeamCounts_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("teams");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<int>>("lefts");
        QTest::addRow("no team: the background alone") << 0 << 0 << 1024 << QList<int>{};
        QTest::addRow("1 team") << 1 << 1 << 483 << QList<int>{483};
        QTest::addRow("2 teams") << 2 << 2 << 303 << QList<int>{303, 663};
        QTest::addRow("3 teams") << 3 << 3 << 213 << QList<int>{213, 483, 753};
        QTest::addRow("4 teams") << 4 << 4 << 159 << QList<int>{159, 375, 591, 807};
        QTest::addRow("5 teams") << 5 << 5 << 123 << QList<int>{123, 303, 483, 663, 843};
        QTest::addRow("6 teams") << 6 << 6 << 97 << QList<int>{97, 251, 405, 559, 713, 867};
        QTest::addRow("7 teams") << 7 << 7 << 78 << QList<int>{78, 213, 348, 483, 618, 753, 888};
        QTest::addRow("8 teams") << 8 << 8 << 63 << QList<int>{63, 183, 303, 423, 543, 663, 783, 903};
        QTest::addRow("9 teams") << 9 << 9 << 51 << QList<int>{51, 159, 267, 375, 483, 591, 699, 807, 915};
        const QList<int> ten{41, 139, 237, 335, 433, 531, 629, 727, 825, 923};
        QTest::addRow("10 teams") << 10 << 10 << 41 << ten;
        QTest::addRow("eleven rows: the first ten teams") << 11 << 10 << 41 << ten;
        QTest::addRow("fifteen rows: the first ten teams") << 15 << 10 << 41 << ten;
    }
    void layoutForTeamCounts() {
        QFETCH(int, rows);
        QFETCH(int, teams);
        QFETCH(int, gap);
        QFETCH(QList<int>, lefts);
        F f;
        计分窗口& w = f.open(F::teams(rows));
        QCOMPARE(队伍数, teams);
        QCOMPARE(间距, gap);
        // 标签1 stays hidden, yet its text is still written on opening and tells which count and gap
        // the board worked with.
        QCOMPARE(w.标签1->text(), QStringLiteral("%1个队，间距是%2").arg(teams).arg(gap));
        QCOMPARE(visibleUnits(w), unitsOfTeams(teams));
        for (int k = 1; k <= teams; ++k) {
            const int left = lefts[k - 1];
            // The fixture's teams have 100 points each and full scale is 400, so a bar is 100
            // pixels tall and its top is 553 - 100 = 453. The score label is 40 pixels higher;
            // names and buttons keep their heights on the board whatever the score.
            QCOMPARE(w.bar(k)->geometry(), QRect(left, 453, 57, 100));
            QCOMPARE(w.scoreLabel(k)->geometry(), QRect(left, 413, 57, 32));
            QCOMPARE(w.nameLabel(k)->geometry(), QRect(left, 579, 57, 176));
            QCOMPARE(w.plusButton(k)->geometry(), QRect(left, 556, 25, 20));
            QCOMPARE(w.minusButton(k)->geometry(), QRect(left + 32, 556, 25, 20));
            QCOMPARE(w.nameLabel(k)->caption(), QStringLiteral("队%1").arg(k));
            QCOMPARE(队伍名称.at(k), QStringLiteral("队%1").arg(k));
            QCOMPARE(w.scoreLabel(k)->caption(), QStringLiteral("100"));
        }
        // What is left over from the truncated gap stays at the right edge.
        if (teams > 0)
            QVERIFY(lefts.last() + 57 + gap <= 1024);
        QVERIFY(f.messages.isEmpty());
        // Rows beyond the tenth are left out of the display but must remain in the table.
        QCOMPARE(f.storedRows().size(), rows);
    }

    // The redraw moves the bars, score labels and name labels of the teams that are there, while
    // buttons are placed for absent teams too, from the stored left of the name label: 136 for "+"
    // and 136 + 32 = 168 for "-".
    void hiddenTeamsKeepTheirStoredPlaces() {
        F f;
        计分窗口& w = f.open(F::teams(4));
        // Team 5: its name label and score label where they were stored; its buttons follow the label.
        QCOMPARE(w.nameLabel(5)->pos(), QPoint(136, 579));
        QCOMPARE(w.scoreLabel(5)->pos(), QPoint(288, 556));
        QCOMPARE(w.scoreLabel(10)->pos(), QPoint(248, 620));
        QCOMPARE(w.plusButton(5)->pos(), QPoint(136, 556));
        QCOMPARE(w.minusButton(5)->pos(), QPoint(168, 556));
        // Its bar has its stored left but the height of its slot's score, 0.
        QCOMPARE(w.bar(10)->geometry(), QRect(912, 553, 57, 0));

        // With an empty table even team 1 keeps its stored places, so its score label is at (56,
        // 137) and not at a computed column.
        F empty;
        计分窗口& none = empty.open({});
        QCOMPARE(none.plusButton(1)->pos(), QPoint(53, 556));
        QCOMPARE(none.minusButton(1)->pos(), QPoint(85, 556));
        QCOMPARE(none.scoreLabel(1)->pos(), QPoint(56, 137));
        QVERIFY(visibleUnits(none).isEmpty());
    }

    // Here height is what the widget ends up with, not what barHeight() returns: a widget cannot
    // be less than 0 tall, so -10 gives a flat bar whose top is still 563. The label follows that
    // top, to 523.
    void barsAndScoreLabels_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("labelTop");
        const QByteArray max400("[myset]\nmax=400\n");
        QTest::addRow("400: score 100") << max400 << 100 << 453 << 100 << 413;
        QTest::addRow("400: score 400") << max400 << 400 << 153 << 400 << 113;
        QTest::addRow("400: score 0") << max400 << 0 << 553 << 0 << 513;
        QTest::addRow("300: score 100") << QByteArray("[myset]\nmax=300\n") << 100 << 420 << 133 << 380;
        QTest::addRow("100: score 150 reaches past the top")
            << QByteArray("[myset]\nmax=100\n") << 150 << -47 << 600 << -87;
        QTest::addRow("max 0: every bar flat") << QByteArray("[myset]\nmax=0\n") << 150 << 553 << 0 << 513;
        // A settings file without the key must behave like max=0, where a division by full scale
        // has to be avoided and the bar stays flat.
        QTest::addRow("no max key: as 0") << QByteArray("[myset]\nq=26\n") << 150 << 553 << 0 << 513;
        QTest::addRow("negative score: no bar, label below the baseline") << max400 << -10 << 563 << 0 << 523;
        // The top is 553 + 40 = 593 and the label starts at 553, so its 32 rows cross the buttons,
        // which begin at 556.
        QTest::addRow("negative score: label among the buttons") << max400 << -40 << 593 << 0 << 553;
    }
    void barsAndScoreLabels() {
        QFETCH(QByteArray, settings);
        QFETCH(int, score);
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, labelTop);
        F f;
        计分窗口& w = f.open({F::team("甲", score)}, settings);
        // A single team stands at (1024 - 57) / 2 = 483, truncated from 483.5.
        QCOMPARE(w.bar(1)->geometry(), QRect(483, top, 57, height));
        QCOMPARE(w.scoreLabel(1)->geometry(), QRect(483, labelTop, 57, 32));
        QCOMPARE(w.scoreLabel(1)->caption(), QString::number(score));
        QVERIFY(!w.scoreLabel(1)->isHidden());
        // A bar without height is still not hidden. Hiding marks a team that is absent, not one
        // without points.
        QVERIFY(!w.bar(1)->isHidden());
        // 计算柱顶() gives the same top as the bar's geometry, also for a negative score, where the
        // widget's height no longer shows how far below the baseline it is.
        QCOMPARE(w.计算柱顶(score), top);
    }

    void readsTheTableTwicePerOpeningAndPerChange() {
        F f;
        f.open(F::teams(2));
        // Attached after the first opening, so the counts start with the reopened board. A
        // different number means that a load was added or dropped, or that it went through another
        // connection.
        TeamQueryCounter counter(f.screenConnection);
        计分窗口& w = f.reopen();
        QCOMPARE(counter.count, 2); // the load, then the reload inside the redraw
        w.plusButton(1)->click();
        QCOMPARE(counter.count, 4); // the change's own query, then the redraw's reload
        // Nothing runs on the board's own connection.
        TeamQueryCounter own(w.数据库连接1);
        w.minusButton(2)->click();
        QCOMPARE(own.count, 0);
        QCOMPARE(counter.count, 6);
    }

    // A load overwrites the slots up to the new count and leaves those above it alone. The first
    // opening fills five slots; the second has three rows.
    void slotsAboveTheCountKeepAnEarlierLoad() {
        F f;
        f.open({F::team("一", 10), F::team("二", 20), F::team("三", 30), F::team("四", 40), F::team("五", 50)});
        f.execute(QStringLiteral("delete from 分数 where id > 3"));
        // Names and scores both change, so that a slot loaded again can be told from a kept one:
        // slot 3 goes from 三 with 30 to 新三 with 31, while slot 4 still says 四.
        f.execute(QStringLiteral("update 分数 set 选手 = '新' || 选手, 分数 = 分数 + 1"));
        计分窗口& w = f.reopen();
        QCOMPARE(队伍数, 3);
        QCOMPARE(队伍名称.at(3), QStringLiteral("新三"));
        QCOMPARE(队伍分数.at(3), 31);
        QCOMPARE(队伍名称.at(4), QStringLiteral("四"));
        QCOMPARE(队伍分数.at(5), 50);
        QCOMPARE(visibleUnits(w), unitsOfTeams(3));
        // The hidden units carry the kept slots, as the redraw writes every caption.
        QCOMPARE(w.scoreLabel(5)->caption(), QStringLiteral("50"));
    }

    // The ids have gaps and are inserted out of order. Team 2 is the second row by id, here id 8,
    // so a change that took the team's number for an id would miss the row.
    void teamsAreRowsInIdOrder() {
        F f;
        计分窗口& w = f.open({QStringLiteral("insert into 分数 (id, 选手, 分数) values (20, '丙', 300)"),
                              QStringLiteral("insert into 分数 (id, 选手, 分数) values (3, '甲', 100)"),
                              QStringLiteral("insert into 分数 (id, 选手, 分数) values (8, '乙', 200)")});
        QCOMPARE(w.nameLabel(1)->caption(), QStringLiteral("甲"));
        QCOMPARE(w.nameLabel(2)->caption(), QStringLiteral("乙"));
        QCOMPARE(w.nameLabel(3)->caption(), QStringLiteral("丙"));
        w.plusButton(2)->click();
        QCOMPARE(f.storedRows(), (QStringList{"3|甲|100", "8|乙|210", "20|丙|300"}));
        QCOMPARE(w.scoreLabel(2)->caption(), QStringLiteral("210"));
    }

    // A click changes the score by 10 and neither end is limited: 400 becomes 410 above full
    // scale, and 0 becomes -10.
    void scoreChanges_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("end");
        QTest::addRow("100 and five times +") << 100 << "+++++" << 150;
        QTest::addRow("0 and - goes below zero") << 0 << "-" << -10;
        QTest::addRow("full scale and + goes above it") << 400 << "+" << 410;
        QTest::addRow("+ then - comes back") << 70 << "+-" << 70;
        QTest::addRow("far below zero") << -300 << "---" << -330;
    }
    void scoreChanges() {
        QFETCH(int, start);
        QFETCH(QString, clicks);
        QFETCH(int, end);
        F f;
        计分窗口& w = f.open({F::team("甲", 100), F::team("乙", 100), F::team("丙", start), F::team("丁", 100)});
        // The places of the other three teams are recorded before the clicks, because each change
        // redraws the board and must put them back exactly where they were.
        QList<QRect> others;
        for (int k : {1, 2, 4})
            others << w.bar(k)->geometry() << w.scoreLabel(k)->geometry() << w.plusButton(k)->geometry();
        // Each character is one click on team 3, so every change starts from the score the
        // previous one stored.
        for (const QChar click : clicks)
            (click == QLatin1Char('+') ? w.plusButton(3) : w.minusButton(3))->click();
        QCOMPARE(队伍分数.at(3), end);
        QCOMPARE(f.storedRows(), (QStringList{"1|甲|100", "2|乙|100", QStringLiteral("3|丙|%1").arg(end), "4|丁|100"}));
        QCOMPARE(w.scoreLabel(3)->caption(), QString::number(end));
        // With full scale 400 a point is one pixel, which makes 553 - end the top: 150 gives 403,
        // and -10 gives 563 with a height of 0.
        QCOMPARE(w.bar(3)->geometry(), QRect(591, 553 - end, 57, qMax(0, end)));
        QCOMPARE(w.scoreLabel(3)->pos(), QPoint(591, 513 - end));
        // Only team 3's bar and label moved.
        QList<QRect> after;
        for (int k : {1, 2, 4})
            after << w.bar(k)->geometry() << w.scoreLabel(k)->geometry() << w.plusButton(k)->geometry();
        QCOMPARE(after, others);
        QVERIFY(f.messages.isEmpty());
    }

    // Three ways for the write to fail: the database rejects it, cannot be locked for it, or no
    // longer has the row. In each case one box must give the reason, and the board must go on
    // showing the score from before the click.
    void failedWriteKeepsTheStoredScore_data() {
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("reason");
        QTest::addRow("the database refuses the change") << "trigger"
                                                         << "分数表只读";
        QTest::addRow("another program holds the write lock") << "lock"
                                                              << "数据库文件正被其他程序锁定";
        QTest::addRow("the row is gone") << "deleted"
                                         << "没有当前记录：要读写的那一行不在查询结果中，可能已被其他程序删除。";
    }
    void failedWriteKeepsTheStoredScore() {
        QFETCH(QString, why);
        QFETCH(QString, reason);
        F f;
        计分窗口& w = f.open({F::team("甲", 100), F::team("乙", 200)});
        // Holds the lock for as long as the object lives. Being a local, it also gives the lock
        // back when a failed check leaves the function early.
        std::unique_ptr<OtherProgramHoldingTheFile> other;
        if (why == "trigger") {
            f.execute(QStringLiteral("create trigger refuse before update on 分数 begin select raise(abort, "
                                     "'分数表只读'); end"));
        } else if (why == "lock") {
            other = std::make_unique<OtherProgramHoldingTheFile>(f.databasePath,
                                                                 OtherProgramHoldingTheFile::Lock::WriteUnderWay);
            // If the lock were not really held, the write would go through and the checks below
            // would fail for a misleading reason.
            QVERIFY(other->held());
        } else {
            // The row goes after the board has loaded it, so team 2 is still shown and its "+" can
            // still be clicked.
            f.execute(QStringLiteral("delete from 分数 where id = 2"));
        }
        w.plusButton(2)->click();
        // The lock has to go before the table is read and clicked again below, or those steps
        // would meet it as well.
        other.reset();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        // The box must name the team, except when its row is gone.
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("乙")) || why == "deleted", qPrintable(f.messages[0].text));
        QVERIFY2(f.messages[0].text.contains(reason), qPrintable(f.messages[0].text));
        // In the operator's words, whatever the database said.
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        QVERIFY2(!f.messages[0].text.contains(latin), qPrintable(f.messages[0].text));
        // The global, the caption and the bar must agree on 200. A score raised before the write
        // succeeded would show as 210 here.
        QCOMPARE(队伍分数.at(2), 200);
        QCOMPARE(w.scoreLabel(2)->caption(), QStringLiteral("200"));
        QCOMPARE(w.bar(2)->geometry().height(), 200);
        if (why != "deleted")
            QCOMPARE(f.storedRows(), (QStringList{"1|甲|100", "2|乙|200"}));
        // The board works on once the database takes changes again.
        if (why == "trigger")
            f.execute(QStringLiteral("drop trigger refuse"));
        // The second click must store 210 and not 220, which shows that the failed click left
        // nothing behind, and it must add no further box.
        if (why != "deleted") {
            w.plusButton(2)->click();
            QCOMPARE(f.storedRows(), (QStringList{"1|甲|100", "2|乙|210"}));
            QCOMPARE(f.messages.size(), 1);
        }
    }

    void failedLoadIsReportedAndShowsNoTeam_data() {
        QTest::addColumn<QString>("what");
        QTest::addRow("no data.mdb") << "missing";
        QTest::addRow("no table 分数") << "no table";
        QTest::addRow("no field 选手") << "no field";
    }
    // Each case breaks the load at a different step: opening the file, finding the table, or
    // reading a field. The first writes its settings and builds the board without open(), since
    // that would create the database.
    void failedLoadIsReportedAndShowsNoTeam() {
        QFETCH(QString, what);
        F f;
        if (what == "missing") {
            F::writeSettings("[myset]\nmax=400\n");
            f.reopen(); // the stand-in for the contest screen's connection is not open either
        } else if (what == "no table") {
            f.openRefused({QStringLiteral("drop table 分数")});
        } else {
            f.openRefused({QStringLiteral("drop table 分数"),
                           QStringLiteral("create table 分数 (id integer primary key)"),
                           QStringLiteral("insert into 分数 (id) values (1)")});
        }
        计分窗口& w = *f.window;
        // The box comes over the board once it is shown, as its opener shows it.
        QVERIFY(f.messages.isEmpty());
        // The box waits for the board to be shown and for events to run, so both lines are needed
        // before counting. An opening loads the teams twice, yet the operator must see one box.
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        if (what == "missing")
            QVERIFY(f.messages[0].text.startsWith(QStringLiteral("无法打开数据库文件：")));
        if (what == "no field")
            QVERIFY2(f.messages[0].text.contains(QStringLiteral("选手")) &&
                         f.messages[0].text.contains(QStringLiteral("分数")),
                     qPrintable(f.messages[0].text));
        if (what != "no field")
            QVERIFY(visibleUnits(w).isEmpty());
        // SQLite by default creates a missing file on opening. An empty data.mdb left behind would
        // hide the real cause at the next start, so the failed opening must leave no file.
        QVERIFY(!QFile::exists(QDir(f.workDir.path()).filePath("data.mdb")) || what != "missing");
    }

    // A read that fails during the load for a reason other than a missing field is told as that reason: here
    // another program acts just as the board's second load (the redraw's) reads the teams' rows, the load
    // whose outcome the board shows.
    void failedReadDuringTheLoadNamesItsCause_data() {
        // moment is the SQL text to wait for, occurrence tells which run of it counts, and
        // statements are what the other program executes at that point.
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("occurrence");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reason");
        // The third read of a row by key (not the statement's first run, its count or its positioning) is the
        // second load's read of the first team; the second count is the second load's.
        QTest::addRow("the write lock taken before the rows are read")
            << "select \"id\", " << 3 << QStringList{"begin exclusive"} << QStringLiteral("数据库文件正被其他程序锁定");
        QTest::addRow("the team deleted before its row is read")
            << "select \"id\", " << 3 << QStringList{"delete from 分数 where 选手 = '甲'"}
            << QStringLiteral("已不在表中");
        QTest::addRow("the write lock taken before the teams are counted")
            << "select count(*) from (" << 2 << QStringList{"begin exclusive"}
            << QStringLiteral("数据库文件正被其他程序锁定");
    }
    void failedReadDuringTheLoadNamesItsCause() {
        QFETCH(QString, moment);
        QFETCH(int, occurrence);
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        F f;
        // The steps of open() are done by hand here, so that the other program is ready before the
        // connection is made and the board's first statement runs.
        f.databasePath = makeTestDatabase(f.workDir.path(), {F::team("甲", 100), F::team("乙", 200)});
        ProgramActingMidRead other(f.databasePath, moment, statements, occurrence);
        QVERIFY(f.screenConnection.connect(f.databasePath, QString()));
        计分窗口& w = f.reopen();
        // Without this check, a change in the board's SQL or in the number of its reads would go
        // unnoticed as the cause: the other program would never act and no box would appear.
        QVERIFY(other.acted());
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QVERIFY2(f.messages[0].text.startsWith(QStringLiteral("无法读取各队的分数：")), qPrintable(f.messages[0].text));
        QVERIFY2(f.messages[0].text.contains(reason), qPrintable(f.messages[0].text));
        // A read that fails under way must not be reported as a missing field, which would send
        // the operator looking at the table's structure.
        QVERIFY2(!f.messages[0].text.contains(QStringLiteral("没有字段")), qPrintable(f.messages[0].text));
    }

    // Points are written as column left plus offset into the 57-pixel bar, so 159 + 28 is the
    // middle of team 1's column. The rows sit on both sides of an edge: a bar of 100 covers 453 to
    // 552, and the baseline is row 553.
    void renderedBoardShowsItsPictures_data() {
        // Four teams at 100, 200, 400 and 0 with full scale 400: columns at 159, 375, 591 and 807.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::addRow("beige board left of the first bar") << QPoint(40, 300) << QColor(236, 233, 216);
        QTest::addRow("beige over a bar's score label") << QPoint(159 + 28, 405) << QColor(236, 233, 216);
        QTest::addRow("beige between label and bar") << QPoint(159 + 28, 452) << QColor(236, 233, 216);
        QTest::addRow("baseline beside the bars") << QPoint(40, 553) << QColor(241, 85, 60);
        QTest::addRow("baseline under a bar") << QPoint(159 + 28, 553) << QColor(241, 85, 60);
        QTest::addRow("darker beige under the baseline") << QPoint(40, 554) << QColor(223, 218, 188);
        QTest::addRow("beige at the bottom edge") << QPoint(40, 767) << QColor(236, 233, 216);
        QTest::addRow("bar: top row, red core") << QPoint(159 + 23, 453) << QColor(245, 44, 37);
        QTest::addRow("bar: last row over the baseline") << QPoint(159 + 23, 552) << QColor(245, 44, 37);
        QTest::addRow("bar: cream margin") << QPoint(159 + 0, 500) << QColor(245, 241, 214);
        QTest::addRow("bar: dark red left edge") << QPoint(159 + 2, 500) << QColor(206, 28, 0);
        QTest::addRow("bar: pale salmon inside the edge") << QPoint(159 + 3, 500) << QColor(251, 195, 168);
        QTest::addRow("bar: orange plateau") << QPoint(159 + 44, 500) << QColor(245, 137, 86);
        QTest::addRow("bar: dark red right edge") << QPoint(159 + 53, 500) << QColor(210, 29, 0);
        QTest::addRow("bar: cream right margin") << QPoint(159 + 55, 500) << QColor(243, 242, 214);
        QTest::addRow("full-scale bar: top row") << QPoint(591 + 23, 153) << QColor(245, 44, 37);
        QTest::addRow("full-scale bar: over its top") << QPoint(591 + 23, 152) << QColor(236, 233, 216);
        QTest::addRow("score 0: no bar") << QPoint(807 + 23, 540) << QColor(236, 233, 216);
    }
    void renderedBoardShowsItsPictures() {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        F f;
        计分窗口& w = f.open({F::team("甲", 100), F::team("乙", 200), F::team("丙", 400), F::team("丁", 0)},
                             "[myset]\nmax=400\n");
        // grab() draws the window into a pixmap without showing it. The points are widget
        // coordinates and match image pixels at a device pixel ratio of 1.
        const QImage shown = w.grab().toImage();
        const QColor seen = shown.pixelColor(at);
        // A channel may be off by 12, and the message gives the colour that was found.
        QVERIFY2(colourDistance(seen, colour) <= 12, qPrintable(QStringLiteral("saw %1").arg(seen.name())));
    }

    // Two teams stand at 303 and 663. The two-character name fills the lines from 579 and 608, and
    // the remaining 118 of the label's 176 rows must be empty.
    void renderedLabelsShowScoresAndNames() {
        F f;
        计分窗口& w = f.open({F::team("甲队", 100), F::team("乙", -40)}, "[myset]\nmax=400\n");
        const QImage shown = w.grab().toImage();
        // Team 1 at 303: its score over the bar, its name from the top of its label, one character a line.
        QVERIFY(darkPixels(shown, QRect(303, 413, 57, 32)) > 30);
        QVERIFY(darkPixels(shown, QRect(303, 579, 57, 29)) > 30);
        QVERIFY(darkPixels(shown, QRect(303, 579 + 29, 57, 29)) > 30);
        QVERIFY(darkPixels(shown, QRect(303, 579 + 58, 57, 118)) == 0);
        // Team 2 at -40: no bar, its score drawn among its buttons, which lie over it.
        QVERIFY(darkPixels(shown, QRect(663, 420, 57, 130)) == 0);
        // At -40 the label covers rows 553 to 584 and the buttons 556 to 575. The overlap is
        // expected, and the label is not hidden because of it.
        QVERIFY(w.scoreLabel(2)->geometry().intersects(w.plusButton(2)->geometry()));
        QVERIFY(!w.scoreLabel(2)->isHidden());
    }

    // Both names begin with the same six characters, so the two label areas must match pixel for
    // pixel once the longer name is cut off. Scores of 0 keep bars out of the picture.
    void nameLabelHoldsSixCharacters() {
        F f;
        计分窗口& w = f.open({F::team("一二三四五六", 0), F::team("一二三四五六七八", 0)});
        const QImage shown = w.grab().toImage();
        const QRect first(303, 579, 57, 176);
        const QRect second(663, 579, 57, 176);
        // Six lines of 29 pixels fill the label; the sixth character stands in the last of them.
        QVERIFY(darkPixels(shown, QRect(303, 579 + 5 * 29, 57, 29)) > 30);
        // The seventh and eighth are cut off: both labels show the same six characters.
        QCOMPARE(shown.copy(second), shown.copy(first));
        // Nothing of the name is drawn under the label.
        QCOMPARE(darkPixels(shown, QRect(663, 755, 57, 13)), 0);
    }

    // 300 points at full scale 100 make a bar 1200 pixels tall with its top at 553 - 1200 = -647,
    // so the board shows just its lower part. The red core is sampled from row 0 to row 552, which
    // fails if the picture ends before the baseline.
    void tallBarIsFilledDownToTheBaseline() {
        F f;
        计分窗口& w = f.open({F::team("甲", 300)}, "[myset]\nmax=100\n");
        QCOMPARE(w.bar(1)->geometry(), QRect(483, 553 - 1200, 57, 1200));
        const QImage shown = w.grab().toImage();
        for (int y : {0, 300, 540, 552})
            QVERIFY2(colourDistance(shown.pixelColor(483 + 23, y), QColor(245, 44, 37)) <= 12,
                     qPrintable(QString::number(y)));
    }

    void escapeClosesTheBoard() {
        F f;
        f.open(F::teams(2));
        // The board will delete itself on closing, so the fixture must give up ownership first, or
        // it would be deleted twice.
        计分窗口* w = f.window.release();
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPointer<QWidget> guard(w);
        QTest::keyClick(w, Qt::Key_Escape);
        // WA_DeleteOnClose deletes the window from the event loop, not inside the key press, so
        // the check keeps running events until the pointer is null.
        QTRY_VERIFY(guard.isNull());
        // Closing keeps the teams of this opening in the globals.
        QCOMPARE(队伍数, 2);
        QCOMPARE(队伍名称.at(2), QStringLiteral("队2"));
    }
};

// Widgets, fonts and key events need a QApplication, which this macro creates before running the
// tests.
QTEST_MAIN(ScoreboardWindowTest)
#include "tst_scoreboard_window.moc"
