// The settings window as it opens: its frame, its units, its focus order, what it loads from font.ini and
// table 分数, and its two file dialogs.
#include "tests/settings/SettingsFixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {
// The name goes between the quotes as it stands, so it must hold no single quote itself.
// team("甲队") inserts 甲队 with 50 points, which f.teams() later reports as "甲队|50".
QString team(const QString& name, int score = 50) {
    return QStringLiteral("insert into 分数 (选手, 分数) values ('%1', %2)").arg(name).arg(score);
}

// Where `part` of the label's caption begins and ends, in the coordinates of the label's parent.
QPair<int, int> spanOf(const QLabel* label, const QString& part) {
    const QFontMetrics metrics(label->font());
    // The part must occur in the caption. For a part that is absent, indexOf gives -1 and left(-1)
    // returns the whole text, so the span would start at the caption's end.
    const qsizetype at = label->text().indexOf(part);
    // Counts from the label's left edge, so it holds for left-aligned, one-line text without
    // margin or indent. The second value returned is exclusive: the first position after the part.
    const int left = label->x() + metrics.horizontalAdvance(label->text().left(at));
    return {left, left + metrics.horizontalAdvance(part)};
}
} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void framedTitledCentredAndFixed() {
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        // The frame geometry used below is dependable only once the window is on screen, because
        // the window system adds the frame.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("参数设置"));
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        // 590 x 359 less a fixed dialog frame of 3 pixels a side and a title bar of 25.
        QCOMPARE(w.size(), QSize(584, 328));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const QPoint screenCentre = w.screen()->availableGeometry().center();
        // Both centres are rounded to whole pixels, so an exact match cannot be asked for. Two
        // pixels in all, across and down together, are allowed.
        QVERIFY2((w.frameGeometry().center() - screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window centre %1,%2")
                                .arg(w.frameGeometry().center().x())
                                .arg(w.frameGeometry().center().y())));
    }

    // A key press reaches the focused widget before the window, and a text box or button may treat
    // it in its own way. The rows therefore try a multi-line box, a one-line box and a button.
    void escapeClosesItFromAnyBox_data() {
        QTest::addColumn<QString>("focused");
        QTest::addRow("contestants box") << "编辑框3";
        QTest::addRow("font size box") << "编辑框1";
        QTest::addRow("button") << "按钮7";
    }
    void escapeClosesItFromAnyBox() {
        QFETCH(QString, focused);
        SettingsFixture f;
        参数设置窗口& w = f.open({team("甲队")});
        w.activateWindow();
        // setFocus gives a widget the keyboard focus only while its window is active, so the test
        // waits for that first.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.unit(focused)->setFocus();
        QTest::keyClick(w.unit(focused), Qt::Key_Escape);
        // Polls while events are processed, so the test passes whether the window closes during
        // the key press or shortly after it.
        QTRY_VERIFY(!w.isVisible());
        QCOMPARE(f.contestScreenCloses, 0);
        QCOMPARE(f.teams(), QStringList{"甲队|50"}); // closing saves nothing
    }

    // The runs of twelve blanks leave room for the boxes that lie over them, and the notes fit their labels.
    void captionsLeaveRoomForTheBoxes_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("nextBox"); // the unit that follows `after`, if any
        QTest::addRow("question size") << "标签5"
                                       << "问题字号"
                                       << "编辑框1"
                                       << "答案字号"
                                       << "编辑框2";
        QTest::addRow("start score") << "标签9"
                                     << "起始分"
                                     << "编辑框4"
                                     << "建议为100分"
                                     << "";
    }
    void captionsLeaveRoomForTheBoxes() {
        QFETCH(QString, label);
        QFETCH(QString, before);
        QFETCH(QString, box);
        QFETCH(QString, after);
        QFETCH(QString, nextBox);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        const auto* caption = qobject_cast<QLabel*>(w.unit(label));
        // The box's geometry and the spans can be compared only because both are measured in the
        // coordinates of the same parent.
        const QRect boxRect = w.unit(box)->geometry();
        QVERIFY(caption->text().contains(QString(12, QLatin1Char(' '))));
        // The span's end is exclusive, so it may equal the box's left edge: text covering pixels
        // 40 to 49 ends at 50, and a box starting at 50 does not touch it.
        QVERIFY2(spanOf(caption, before).second <= boxRect.left(), qPrintable(before));
        // QRect::right() is the last pixel inside the box, hence the strict comparison. A box at
        // 50 that is 40 wide has right() 89, so the text may start at 90 but not at 89.
        QVERIFY2(spanOf(caption, after).first > boxRect.right(), qPrintable(after));
        QVERIFY(spanOf(caption, after).second <= caption->geometry().right());
        // The start score row has no second box and leaves the name empty, so no unit is looked up
        // for it.
        if (!nextBox.isEmpty())
            QVERIFY(spanOf(caption, after).second <= w.unit(nextBox)->x());
    }

    void notesFitTheirLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addRow("title picture") << "标签2";
        QTest::addRow("cover picture") << "标签3";
        QTest::addRow("contestants") << "标签7";
    }
    void notesFitTheirLabels() {
        QFETCH(QString, label);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        const auto* note = qobject_cast<QLabel*>(w.unit(label));
        QVERIFY(note->text().startsWith(QLatin1Char(' ')));
        // The measured width includes the leading blank. A wider text would be cut off at the
        // label's edge.
        QVERIFY(QFontMetrics(note->font()).horizontalAdvance(note->text()) <= note->width());
    }

    // Each heading lies over the top edge of its group box and hides the frame behind it, where a caption
    // would stand; the boxes lie above the captions they overlap.
    void headingsAndBoxesLieOnTop_data() {
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QPoint>("point"); // in window coordinates, inside both units
        QTest::addRow("title heading over its group") << "标签1" << QPoint(150, 20);
        QTest::addRow("cover heading over its group") << "标签4" << QPoint(150, 132);
        QTest::addRow("font heading over its group") << "标签6" << QPoint(150, 244);
        QTest::addRow("question size box over its caption") << "编辑框1" << QPoint(16 + 75, 238 + 40);
        QTest::addRow("answer size box over its caption") << "编辑框2" << QPoint(16 + 190, 238 + 40);
        QTest::addRow("start score box over its caption") << "编辑框4" << QPoint(370 + 60, 15 + 220);
        QTest::addRow("contestants box over the note above it") << "编辑框3" << QPoint(370 + 12 + 40, 15 + 46);
    }
    void headingsAndBoxesLieOnTop() {
        QFETCH(QString, upper);
        QFETCH(QPoint, point);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        QWidget* hit = w.childAt(point);
        QVERIFY(hit);
        QVERIFY2(hit == w.unit(upper) || w.unit(upper)->isAncestorOf(hit), qPrintable(hit->objectName()));
    }

    // The note "每行一个选手" reaches down onto the top row of the contestants box; the box's frame is drawn
    // there all the same, the same under the note as beyond it.
    void contestantsBoxFrameShowsUnderTheNote() {
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage picture = w.grab().toImage();
        const QRgb background = picture.pixel(5, 5);
        const QWidget* box = w.unit(QStringLiteral("编辑框3"));
        const QWidget* note = w.unit(QStringLiteral("标签7"));
        const QRect boxArea(box->mapTo(&w, QPoint(0, 0)), box->size());
        const QRect noteArea(note->mapTo(&w, QPoint(0, 0)), note->size());
        const int top = boxArea.top();
        QVERIFY(top <= noteArea.bottom()); // the stored layout makes them overlap
        const QRgb beyond = picture.pixel(noteArea.right() + 20, top);
        QVERIFY(beyond != background); // the frame line itself
        for (int x = boxArea.left() + 4; x < noteArea.right(); x += 8)
            QVERIFY2(picture.pixel(x, top) == beyond, qPrintable(QStringLiteral("x %1").arg(x)));
    }

    void headingsAreGreenBoldItalic() {
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The picture is indexed below with widget coordinates, which match its pixels only at a
        // device pixel ratio of 1.
        const QImage picture = w.grab().toImage();
        // Taken as the plain window colour, so nothing may be drawn at this corner point.
        const QRgb background = picture.pixel(5, 5);
        for (const char* name : {"标签1", "标签4", "标签6", "标签8"}) {
            const auto* heading = qobject_cast<QLabel*>(w.unit(QString::fromUtf8(name)));
            QVERIFY(heading->font().bold());
            QVERIFY(heading->font().italic());
            QCOMPARE(heading->font().pixelSize(), 20);
            // Mapped to the window, because the picture has its origin there and not at the
            // heading's parent.
            const QRect area(heading->mapTo(&w, QPoint(0, 0)), heading->size());
            // Counts clearly green pixels only: (0, 128, 0) counts, while a grey of (128, 128,
            // 128) fails on red and blue, as do the pale blends at the edges of letters. More than
            // 100 are asked for, so a few stray pixels do not pass as a heading.
            int green = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (const QColor c = picture.pixelColor(x, y); c.green() > 100 && c.red() < 60 && c.blue() < 60)
                        ++green;
            QVERIFY2(green > 100, name);
        }
        // The top edge of the title group is hidden behind its heading and drawn beyond it.
        const int top = w.unit(QStringLiteral("分组框1"))->y();
        const int headingRight = w.unit(QStringLiteral("标签1"))->geometry().right();
        bool edgeBeyond = false;
        // A style may draw the frame line a little below the group's top, so eight rows are
        // searched. Just inside the heading's right end each row must show background; 20 pixels
        // beyond it one differing row is enough to prove the line is there.
        for (int y = top; y < top + 8; ++y) {
            QCOMPARE(picture.pixel(headingRight - 2, y), background);
            edgeBeyond = edgeBeyond || picture.pixel(headingRight + 20, y) != background;
        }
        QVERIFY(edgeBeyond);
    }

    void tabVisitsTheBoxesThenThePathsThenTheButtons() {
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.unit(QStringLiteral("编辑框1"))->setFocus();
        QStringList visited;
        // There are 13 stops, and the name is noted before each Tab. The 14th entry is thus where
        // the 13th Tab led, which proves that the order wraps round to the first box.
        for (int i = 0; i < 14; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, (QStringList{"编辑框1", "编辑框2", "编辑框3", "编辑框4", "路径编辑框", "路径编辑框1", "按钮1",
                                       "按钮2", "按钮3", "按钮4", "按钮6", "按钮7", "按钮5", "编辑框1"}));
        QCOMPARE(multiLineText(w.编辑框3), QString()); // Tab typed nothing into the contestants box
    }

    void loadsTheContestants_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("text");
        // The ids 20, 3 and 8 are inserted out of order, so the expected text 3, 8, 20 can come
        // neither from insertion order nor from the scores 5, 70 and 0. The line break stands
        // between names only.
        QTest::addRow("three in id order, none after the last")
            << QStringList{"insert into 分数 (id, 选手, 分数) values (20, '丙队', 5), (3, '甲队', 70), (8, '乙队', 0)"}
            << "甲队\r\n乙队\r\n丙队";
        QTest::addRow("one name alone") << QStringList{team("甲队")} << "甲队";
        QStringList twelve;
        QStringList names;
        // Twelve names tell numeric order from text order: sorted as text, 第10队 would come before
        // 第2队.
        for (int i = 1; i <= 12; ++i) {
            twelve << team(QStringLiteral("第%1队").arg(i));
            names << QStringLiteral("第%1队").arg(i);
        }
        QTest::addRow("more than ten") << twelve << names.join(QStringLiteral("\r\n"));
        QTest::addRow("empty table") << QStringList{} << "";
        // The null row keeps its place as an empty line between 甲 and 乙, so three rows still give
        // three lines.
        QTest::addRow("a name with no value is an empty line")
            << QStringList{team("甲"), "insert into 分数 (选手, 分数) values (null, 1)", team("乙")} << "甲\r\n\r\n乙";
        QTest::addRow("blanks kept") << QStringList{team(" 甲 队 ")} << " 甲 队 ";
    }
    void loadsTheContestants() {
        QFETCH(QStringList, statements);
        QFETCH(QString, text);
        SettingsFixture f;
        参数设置窗口& w = f.open(statements);
        QCOMPARE(multiLineText(w.编辑框3), text);
        // No row above stores a score of 100, so this value cannot have come from the table.
        QCOMPARE(w.编辑框4->text(), QStringLiteral("100")); // never loaded
        QVERIFY(f.messages.isEmpty());
        // The record set is closed once the names are read, while the connection stays open for as
        // long as the window needs it.
        QVERIFY(!w.记录集1.isOpen());
        QVERIFY(w.数据库连接1.isOpen());
    }

    void loadsTheFontSizesAsStored_data() {
        QTest::addColumn<QByteArray>("fontIni"); // null: no file
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addRow("numbers") << QByteArray("[myset]\nq=26\na=38\nmax=400\n") << "26"
                                 << "38";
        // Neither value is a whole number. Passing them through an integer would lose 大 and change
        // 3.5, so this row shows that the text is copied unparsed.
        QTest::addRow("not numbers shown as they stand") << QByteArray("[myset]\nq=大\na=3.5\n") << "大"
                                                         << "3.5";
        QTest::addRow("no file") << QByteArray() << ""
                                 << "";
        QTest::addRow("no myset section") << QByteArray("[other]\nq=26\na=38\n") << ""
                                          << "";
        QTest::addRow("one key missing") << QByteArray("[myset]\nq=30\n") << "30"
                                         << "";
    }
    void loadsTheFontSizesAsStored() {
        QFETCH(QByteArray, fontIni);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        SettingsFixture f;
        参数设置窗口& w = f.open({}, fontIni);
        QCOMPARE(w.编辑框1->text(), question);
        QCOMPARE(w.编辑框2->text(), answer);
    }

    // Without a database the list cannot be read: the operator is told, rather than shown an empty list as
    // if it were the stored one; the rest of the window works.
    void missingDatabaseIsReported() {
        SettingsFixture f;
        QVERIFY(writeFile(SettingsFixture::besideProgram(QStringLiteral("font.ini")), "[myset]\nq=26\na=38\n"));
        参数设置窗口 w([] {});
        // The box comes over the window once it is shown, as its opener shows it.
        QVERIFY(f.messages.isEmpty());
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("错误"));
        QVERIFY(f.messages[0].text.contains(QStringLiteral("data.mdb")));
        QCOMPARE(multiLineText(w.编辑框3), QString());
        QCOMPARE(w.编辑框1->text(), QStringLiteral("26"));
        QVERIFY(!QFile::exists(f.workDir.filePath(QStringLiteral("data.mdb")))); // never created
    }

    void fileDialogsFillThePathBox_data() {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<QString>("pathBox");
        QTest::addColumn<QString>("confirm");
        QTest::addRow("title picture") << "按钮1"
                                       << "路径编辑框"
                                       << "按钮2";
        QTest::addRow("cover picture") << "按钮3"
                                       << "路径编辑框1"
                                       << "按钮4";
    }
    void fileDialogsFillThePathBox() {
        QFETCH(QString, browse);
        QFETCH(QString, pathBox);
        QFETCH(QString, confirm);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* path = qobject_cast<QLineEdit*>(w.unit(pathBox));
        auto* button = qobject_cast<QPushButton*>(w.unit(browse));

        // A cancel leaves the box and the focus as they were.
        path->setText(QStringLiteral("/old/choice.jpg"));
        w.编辑框1->setFocus();
        // No answer is queued yet, so this dialog ends as a cancel. click() called from code does
        // not move the focus as a mouse click can, so any change of focus would be the window's
        // own doing.
        button->click();
        QCOMPARE(path->text(), QStringLiteral("/old/choice.jpg"));
        QCOMPARE(QApplication::focusWidget(), w.编辑框1);

        // A choice fills the box and hands the focus to the group's "确  定"; the second choice wins.
        f.dialogAnswers = {QStringLiteral("/pictures/first.jpg"), QStringLiteral("/pictures/second.png")};
        // The queued answers are used up in order, one for each dialog opened.
        button->click();
        QCOMPARE(path->text(), QStringLiteral("/pictures/first.jpg"));
        QCOMPARE(QApplication::focusWidget(), w.unit(confirm));
        button->click();
        QCOMPARE(path->text(), QStringLiteral("/pictures/second.png"));

        // One cancelled dialog and two answered ones.
        QCOMPARE(f.dialogs.size(), 3);
        for (const platform::FileDialogRecord& dialog : f.dialogs)
            QCOMPARE(dialog.filter, QString()); // any file, no filter
        QVERIFY(w.isVisible());
        QVERIFY(f.messages.isEmpty());
        QVERIFY(!QFile::exists(SettingsFixture::besideProgram(QStringLiteral("banner.jpg")))); // nothing copied
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(SettingsWindowTest)
#include "tst_settings_window.moc"
