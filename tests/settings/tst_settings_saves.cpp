// The four saves of the settings window: what each writes, seen from outside (a second connection to the
// database, the files beside the program), what it says and what it closes, and how each refuses.
#include "tests/settings/SettingsFixture.h"

#include <QTest>

namespace {
// Drives the settings window as an operator would and compares what can be seen outside it. Each
// test opens a SettingsFixture, fills boxes, clicks a group's button and then checks the database
// rows, the bytes beside the program, the recorded messages and whether the window and the contest
// screen were closed. 按钮7 saves the contestants, 按钮6 the font sizes, 按钮2 and 按钮4 the pictures.
// Each row of a _data slot gets a new fixture, so rows do not build on each other, and the refusal
// tests also check that stored data stayed as it was.
QString team(const QString& name, int score = 50) {
    return QStringLiteral("insert into 分数 (选手, 分数) values ('%1', %2)").arg(name).arg(score);
}
// Expected after the saves that also close the contest screen: the font sizes and the title
// picture.
const QString kRestart = QStringLiteral("设置成功，请重新启动软件");
const QString kCover = QStringLiteral("设置成功，按F5键播放全屏封面，播放过程中按ESC键返回软件主界面");
// Title of the boxes for saves that failed in the database or on a file; input that is refused or
// missing in the list and number boxes comes under 提示 instead.
const QString kError = QStringLiteral("错误");
const QStringList kThreeTeams{"甲队|70", "乙队|20", "丙队|-10"};
// The same three teams as kThreeTeams, here as the statements that create them and there as the
// rows f.teams() reads back, so the two lists must be changed together.
const QStringList kThreeTeamRows{team("甲队", 70), team("乙队", 20), team("丙队", -10)};
} // namespace

class SettingsSavesTest : public QObject {
    Q_OBJECT

private slots:
    void contestantSave_data() {
        QTest::addColumn<QString>("text"); // lines joined by CR LF, as the box gives them
        QTest::addColumn<QString>("startScore");
        QTest::addColumn<QStringList>("teams");
        QTest::addRow("blanks kept") << " 甲队 \r\n乙 队"
                                     << "100" << QStringList{" 甲队 |100", "乙 队|100"};
        // Blanks count as a name. What is refused is a box with no text at all, which
        // clearedListIsRefused covers.
        QTest::addRow("only blanks") << "   "
                                     << "100" << QStringList{"   |100"};
        // Two breaks end two empty lines, so two teams with empty names are stored; the break at
        // the end adds no third one.
        QTest::addRow("only line breaks") << "\r\n\r\n"
                                          << "100" << QStringList{"|100", "|100"};
        QTest::addRow("blank line in between") << "甲\r\n\r\n乙"
                                               << "100" << QStringList{"甲|100", "|100", "乙|100"};
        QTest::addRow("line break at the end") << "甲\r\n乙\r\n"
                                               << "100" << QStringList{"甲|100", "乙|100"};
        QStringList lines;
        QStringList eleven;
        for (int i = 1; i <= 11; ++i) {
            lines << QStringLiteral("第%1队").arg(i);
            eleven << QStringLiteral("第%1队|100").arg(i);
        }
        // The rows are read back ordered by id, so this also fixes that the ids follow the typed
        // order beyond the ninth team.
        QTest::addRow("eleven lines") << lines.join(QStringLiteral("\r\n")) << "100" << eleven;
        QTest::addRow("another start score on every row") << "甲\r\n乙"
                                                          << "80" << QStringList{"甲|80", "乙|80"};
        QTest::addRow("full-width digits") << "甲"
                                           << "１００" << QStringList{"甲|100"};
        // A space and a tab in front and an ideographic space behind are all trimmed, leaving 80.
        QTest::addRow("blanks around, ideographic space too") << "甲"
                                                              << " \t80\u3000" << QStringList{"甲|80"};
        QTest::addRow("negative") << "甲"
                                  << "-20" << QStringList{"甲|-20"};
        QTest::addRow("full-width signs") << "甲\r\n乙"
                                          << "－２０" << QStringList{"甲|-20", "乙|-20"};
        QTest::addRow("plus and leading zeros") << "甲"
                                                << "＋007" << QStringList{"甲|7"};
        // The two ends of a signed 32-bit integer are still accepted; one step further, 2147483648
        // or -2147483649, is a row of startScoreRefused_data.
        QTest::addRow("highest a score holds") << "甲"
                                               << "2147483647" << QStringList{"甲|2147483647"};
        QTest::addRow("lowest a score holds") << "甲"
                                              << "-2147483648" << QStringList{"甲|-2147483648"};
        // An apostrophe would end a text literal in SQL, so this name comes back whole only if the
        // save keeps it apart from the statement's own quotes.
        QTest::addRow("quotes stored as typed") << "It's \"甲\""
                                                << "100" << QStringList{"It's \"甲\"|100"};
    }
    // The window belongs to the fixture, so it can still be asked whether it is visible after the
    // save has closed it.
    void contestantSave() {
        QFETCH(QString, text);
        QFETCH(QString, startScore);
        QFETCH(QStringList, teams);
        SettingsFixture f;
        参数设置窗口& w = f.open(kThreeTeamRows);
        setMultiLineText(w.编辑框3, text);
        w.编辑框4->setText(startScore);
        w.按钮7->click();
        QCOMPARE(f.teams(), teams);
        QVERIFY(f.messages.isEmpty());
        QVERIFY(!w.isVisible());
        QCOMPARE(f.contestScreenCloses, 0); // the program goes on
    }

    // Saving what the window loaded keeps the names and their order and starts every team again.
    void loadedListSavedUnchanged() {
        // No box is filled here, so the list and the start score are the ones the window opened
        // with: 70, 20 and -10 all give way to a preset of 100.
        SettingsFixture f;
        参数设置窗口& w = f.open(kThreeTeamRows);
        w.按钮7->click();
        QCOMPARE(f.teams(), (QStringList{"甲队|100", "乙队|100", "丙队|100"}));
        QVERIFY(!w.isVisible());
    }

    // A start score that is not a whole number a score can hold is refused before anything is stored: the
    // operator reads what is wrong and what to type, the table keeps its rows and the window its boxes.
    void startScoreRefused_data() {
        QTest::addColumn<QString>("startScore");
        QTest::addColumn<QString>("saying"); // a part of the message
        QTest::addRow("letters") << "abc"
                                 << "不是整数";
        // Leading digits are not enough: the whole text has to be a number, so this is not taken
        // as 12.
        QTest::addRow("letters after the digits") << "12分"
                                                  << "不是整数";
        QTest::addRow("empty") << ""
                               << "请填写起始分";
        // Blanks are trimmed before the test for emptiness, so this gets the same request to fill
        // in the box as an empty one.
        QTest::addRow("only blanks") << " \u3000 "
                                     << "请填写起始分";
        QTest::addRow("fraction") << "1.9"
                                  << "不是整数";
        // Trimming stops at the ends; a blank inside is not dropped, so this does not become 10.
        QTest::addRow("blank between the digits") << "1 0"
                                                  << "不是整数";
        QTest::addRow("blank after the sign") << "- 5"
                                              << "不是整数";
        // The text is a well-formed whole number that a score cannot hold, so the message speaks
        // of the range and not of a missing integer.
        QTest::addRow("too high") << "99999999999"
                                  << "范围";
        QTest::addRow("one above the highest") << "2147483648"
                                               << "范围";
        QTest::addRow("too low") << "-2147483649"
                                 << "范围";
        // Plain trimming would turn this into a valid 100. A line break is refused with a message
        // of its own, and the box must still hold it afterwards.
        QTest::addRow("line break pasted") << "100\n"
                                           << "换行";
    }
    void startScoreRefused() {
        QFETCH(QString, startScore);
        QFETCH(QString, saying);
        SettingsFixture f;
        参数设置窗口& w = f.open(kThreeTeamRows);
        const QString typed = QStringLiteral("甲\r\n乙");
        // The typed list differs from the three loaded teams, so the later comparison shows that
        // the box kept the operator's text and was not filled again from the table.
        setMultiLineText(w.编辑框3, typed);
        w.编辑框4->setText(startScore);
        w.按钮7->click();
        QCOMPARE(f.teams(), kThreeTeams);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        QVERIFY2(f.messages[0].text.contains(saying), qPrintable(f.messages[0].text));
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("整数")), qPrintable(f.messages[0].text)); // what to type
        QVERIFY(w.isVisible());
        QCOMPARE(multiLineText(w.编辑框3), typed);
        QCOMPARE(w.编辑框4->text(), startScore);

        // Once the score is mended the same window saves.
        w.编辑框4->setText(QStringLiteral("90"));
        w.按钮7->click();
        QCOMPARE(f.teams(), (QStringList{"甲|90", "乙|90"}));
        QVERIFY(!w.isVisible());
    }

    // 按钮5 empties the box alone and leaves the table as it is. The refusal comes from the save
    // that follows, which must not take an empty box as a wish to delete every team.
    void clearedListIsRefused() {
        SettingsFixture f;
        参数设置窗口& w = f.open(kThreeTeamRows);
        w.按钮5->click();
        QCOMPARE(multiLineText(w.编辑框3), QString());
        QCOMPARE(f.teams(), kThreeTeams); // clearing writes nothing
        w.按钮7->click();
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, QStringLiteral("请设置选手！"));
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(f.teams(), kThreeTeams);
        QVERIFY(w.isVisible());
    }

    // A save that fails halfway is undone whole: the table keeps its rows and scores, the operator reads
    // why, and the window stays with the list as typed, so the save can be tried again.
    void failingContestantSaveChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        // With raise(abort) SQLite fails the statement and passes on the given text, which the
        // test later looks for in the message. This trigger stops the save at its delete.
        QTest::addRow("refused delete") << "create trigger refuse before delete on 分数 "
                                           "begin select raise(abort, '不许删除'); end";
        // 坏 is the second of the three typed names, so 好 has already been dealt with when the
        // failure comes and has to be taken back as well.
        QTest::addRow("refused second row") << "create trigger refuse before insert on 分数 when new.选手 = '坏' "
                                               "begin select raise(abort, '不许写入'); end";
    }
    void failingContestantSaveChangesNothing() {
        QFETCH(QString, trigger);
        SettingsFixture f;
        // The trigger stands last in the list, behind the statements that fill the table with the
        // three teams.
        参数设置窗口& w = f.open(QStringList(kThreeTeamRows) << trigger);
        const QString typed = QStringLiteral("好\r\n坏\r\n好二");
        setMultiLineText(w.编辑框3, typed);
        w.按钮7->click();
        QCOMPARE(f.teams(), kThreeTeams);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, kError);
        // 不许 occurs in both trigger texts, so finding it proves that the database's own reason
        // reaches the operator.
        QVERIFY2(f.messages[0].text.contains(QStringLiteral("不许")), qPrintable(f.messages[0].text));
        QVERIFY(w.isVisible());
        QCOMPARE(multiLineText(w.编辑框3), typed);

        // Nothing of the failed save lingers: once the cause is gone, the same window saves.
        QVERIFY(SettingsFixture::runStatement(f.databasePath, QStringLiteral("drop trigger refuse")));
        // The trigger was dropped through a second connection, which SQLite would have refused had
        // the window left a write transaction open. The start score box was never touched, so all
        // three teams get 100.
        w.按钮7->click();
        QCOMPARE(f.teams(), (QStringList{"好|100", "坏|100", "好二|100"}));
        QVERIFY(!w.isVisible());
    }

    void fontSizeSave_data() {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QByteArray>("after");
        // Just the q and a of [myset] change: the comment line, max and the q=1 of [other] must
        // come through untouched.
        QTest::addRow("keeps max and every other line")
            << QByteArray("; sizes\n[myset]\nq=26\na=38\nmax=400\n[other]\nq=1\n") << "20"
            << "50" << QByteArray("; sizes\n[myset]\nq=20\na=50\nmax=400\n[other]\nq=1\n");
        QTest::addRow("unchanged sizes still end the program") << QByteArray("[myset]\nq=26\na=38\nmax=400\n") << "26"
                                                               << "38" << QByteArray("[myset]\nq=26\na=38\nmax=400\n");
        // The contest screen reads the sizes back as decimal digits: they are written so, whatever was typed.
        QTest::addRow("full-width digits") << QByteArray("[myset]\nq=26\na=38\nmax=400\n") << "３０"
                                           << "４０" << QByteArray("[myset]\nq=30\na=40\nmax=400\n");
        // Signs, leading zeros and blanks are read and then dropped: " +030 " is written as 30,
        // and 45 between ideographic spaces as 45.
        QTest::addRow("blanks around, sign, leading zero")
            << QByteArray("[myset]\nq=26\na=38\nmax=400\n") << " +030 "
            << "\u300045\u3000" << QByteArray("[myset]\nq=30\na=45\nmax=400\n");
        // Both ends of the range are accepted; 0 and 201 are rows of fontSizeRefused_data.
        QTest::addRow("smallest and largest") << QByteArray("[myset]\nq=26\na=38\nmax=400\n") << "1"
                                              << "200" << QByteArray("[myset]\nq=1\na=200\nmax=400\n");
        // A null QByteArray makes the fixture write no font.ini. The save then creates one with
        // the section and the two sizes, without a max line.
        QTest::addRow("no file yet") << QByteArray() << "30"
                                     << "40" << QByteArray("[myset]\nq=30\na=40\n");
    }
    void fontSizeSave() {
        QFETCH(QByteArray, before);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QByteArray, after);
        SettingsFixture f;
        参数设置窗口& w = f.open({}, before);
        w.编辑框1->setText(question);
        w.编辑框2->setText(answer);
        w.按钮6->click();
        QCOMPARE(readFile(SettingsFixture::besideProgram(QStringLiteral("font.ini"))), after);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, kRestart);
        QCOMPARE(f.messages[0].title, QString());
        QVERIFY(!w.isVisible());
        // The callback that counts the closes also records whether the window was still visible,
        // so the flag checked next means something only because this count is 1.
        QCOMPARE(f.contestScreenCloses, 1);
        QVERIFY(!f.windowOpenAtContestScreenClose); // this window first, then the contest screen
        // The list leaves out nothing but the test program itself, so these tests need a program
        // folder where no other file is kept.
        QCOMPARE(SettingsFixture::programFolderFiles(), QStringList{"font.ini"});
    }

    // A size that is not a whole number from 1 to 200 is refused before font.ini is touched: the message
    // names the box and what it takes, and the program goes on with the window open.
    void fontSizeRefused_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("box"); // the box the message names
        QTest::addColumn<QString>("saying");
        QTest::addRow("letters") << "大"
                                 << "38"
                                 << "问题字号"
                                 << "不是整数";
        QTest::addRow("empty answer") << "26"
                                      << ""
                                      << "答案字号"
                                      << "请填写答案字号";
        QTest::addRow("zero") << "0"
                              << "38"
                              << "问题字号"
                              << "1到200";
        QTest::addRow("above 200") << "26"
                                   << "201"
                                   << "答案字号"
                                   << "1到200";
        QTest::addRow("negative") << "-5"
                                  << "38"
                                  << "问题字号"
                                  << "1到200";
        QTest::addRow("fraction") << "26"
                                  << "2.5"
                                  << "答案字号"
                                  << "不是整数";
        // Too large for an integer type, yet made of digits alone, so it gets the range message
        // just as 201 does.
        QTest::addRow("beyond any integer") << "99999999999"
                                            << "38"
                                            << "问题字号"
                                            << "1到200";
        // As with the start score, the break is reported and not trimmed away, although 30 would
        // be a valid size.
        QTest::addRow("line break pasted") << "30\n"
                                           << "38"
                                           << "问题字号"
                                           << "换行";
        QTest::addRow("line break inside") << "26"
                                           << "3\r\n8"
                                           << "答案字号"
                                           << "换行";
    }
    void fontSizeRefused() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, box);
        QFETCH(QString, saying);
        // Valid contents that the save would be able to change, so comparing all bytes afterwards
        // shows that the refusal came before any writing.
        const QByteArray before("[myset]\nq=26\na=38\nmax=400\n");
        SettingsFixture f;
        参数设置窗口& w = f.open({}, before);
        w.编辑框1->setText(question);
        w.编辑框2->setText(answer);
        w.按钮6->click();
        QCOMPARE(readFile(SettingsFixture::besideProgram(QStringLiteral("font.ini"))), before);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, QStringLiteral("提示"));
        // The reference points into the recorded list and stays good because no further click adds
        // a message below.
        const QString& text = f.messages[0].text;
        QVERIFY2(text.contains(box), qPrintable(text));
        QVERIFY2(text.contains(saying), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1到200之间的整数")), qPrintable(text)); // what it takes
        QVERIFY2(!text.contains(QStringLiteral("文件")), qPrintable(text)); // nothing about the file or folder
        QVERIFY(w.isVisible());
        QCOMPARE(f.contestScreenCloses, 0);
        QCOMPARE(w.编辑框1->text(), question);
        QCOMPARE(w.编辑框2->text(), answer);
        QCOMPARE(SettingsFixture::programFolderFiles(), QStringList{"font.ini"});
    }

    // The boxes and buttons are given by name and looked up through w.unit(), so one test body
    // serves both pictures. The last column holds the difference: the title picture closes the
    // contest screen once, the cover picture never.
    void pictureSave_data() {
        QTest::addColumn<QString>("pathBox");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("contestScreenCloses");
        QTest::addRow("title picture") << "路径编辑框"
                                       << "按钮2"
                                       << "banner.jpg" << kRestart << 1;
        QTest::addRow("cover picture") << "路径编辑框1"
                                       << "按钮4"
                                       << "screen.jpg" << kCover << 0;
    }
    // Whatever file is chosen is copied byte for byte over the old picture, whatever its format.
    void pictureSave() {
        QFETCH(QString, pathBox);
        QFETCH(QString, confirm);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        QFETCH(int, contestScreenCloses);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        // An old picture is put there first, so the save has to replace a file and not merely
        // create one.
        QVERIFY(writeFile(SettingsFixture::besideProgram(destination), "the old picture"));
        const QString source = f.workDir.filePath(QStringLiteral("新图片.png"));
        QByteArray bytes;
        // The pattern repeats every 251 bytes, which does not line up with blocks of a power of
        // two, so a lost, doubled or misplaced block would show. It also holds zero bytes and
        // values above 127, which a copy made as text could spoil.
        for (int i = 0; i < 300000; ++i)
            bytes.append(static_cast<char>(i * 7 % 251));
        QVERIFY(writeFile(source, bytes));
        // qobject_cast gives null for an object of another type, so pathBox must name a QLineEdit
        // and confirm a QPushButton.
        qobject_cast<QLineEdit*>(w.unit(pathBox))->setText(source);
        qobject_cast<QPushButton*>(w.unit(confirm))->click();

        QCOMPARE(readFile(SettingsFixture::besideProgram(destination)), bytes);
        // The chosen file has to survive: it is copied, not moved.
        QCOMPARE(readFile(source), bytes);
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].text, message);
        QCOMPARE(f.messages[0].title, QString());
        QVERIFY(!w.isVisible());
        QCOMPARE(f.contestScreenCloses, contestScreenCloses);
        // For the cover picture the callback never runs, and the flag simply keeps its initial
        // false.
        QVERIFY(!f.windowOpenAtContestScreenClose);
        QCOMPARE(SettingsFixture::programFolderFiles(), QStringList{destination}); // no temporary file left
    }

    // A copy that cannot be made says so and closes nothing; the old picture stays as it was.
    void failedPictureSave_data() {
        QTest::addColumn<QString>("pathBox");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("destination");
        // "<vanished>": a file chosen, then gone; "<folder>": a folder; "<unreadable>": a file that opens but
        // fails at its first read
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("saying");
        // Two pictures times four kinds of bad source make eight rows, named after the picture,
        // such as "banner.jpg, empty path box".
        for (const auto& [box, button, picture] :
             {std::tuple{"路径编辑框", "按钮2", "banner.jpg"}, std::tuple{"路径编辑框1", "按钮4", "screen.jpg"}}) {
            QTest::addRow("%s, empty path box", picture) << box << button << picture << ""
                                                         << "浏览图片";
            QTest::addRow("%s, source vanished", picture) << box << button << picture << "<vanished>"
                                                          << "找不到";
            // A folder does exist, but it is not a file that can be copied, so it is reported like
            // a missing one.
            QTest::addRow("%s, source is a folder", picture) << box << button << picture << "<folder>"
                                                             << "找不到";
            QTest::addRow("%s, source cannot be read", picture) << box << button << picture << "<unreadable>"
                                                                << "无法读取图片文件";
        }
    }
    void failedPictureSave() {
        QFETCH(QString, pathBox);
        QFETCH(QString, confirm);
        QFETCH(QString, destination);
        QFETCH(QString, source);
        QFETCH(QString, saying);
        SettingsFixture f;
        参数设置窗口& w = f.open({});
        QVERIFY(writeFile(SettingsFixture::besideProgram(destination), "the old picture"));
        // An empty source matches none of the branches, so that row relies on the path box being
        // empty in a newly opened window.
        if (source == QStringLiteral("<vanished>")) {
            source = f.workDir.filePath(QStringLiteral("gone.jpg"));
            // The answer is queued before the browse button is clicked, because the fixture hands
            // out a cancel when the list is empty.
            f.dialogAnswers << source;
            QVERIFY(writeFile(source, "soon gone"));
            (pathBox == QStringLiteral("路径编辑框") ? w.按钮1 : w.按钮3)->click();
            // Makes sure that the choice really reached the box before the file is removed;
            // otherwise the test would just repeat the empty path case.
            QCOMPARE(qobject_cast<QLineEdit*>(w.unit(pathBox))->text(), source);
            QVERIFY(QFile::remove(source));
        } else if (source == QStringLiteral("<folder>")) {
            source = f.workDir.path();
            qobject_cast<QLineEdit*>(w.unit(pathBox))->setText(source);
        } else if (source == QStringLiteral("<unreadable>")) {
            // The first bytes of this process's memory are never mapped: a read there fails, whoever reads.
            source = QStringLiteral("/proc/self/mem");
            qobject_cast<QLineEdit*>(w.unit(pathBox))->setText(source);
        }
        qobject_cast<QPushButton*>(w.unit(confirm))->click();

        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages[0].title, kError);
        QVERIFY2(f.messages[0].text.contains(saying), qPrintable(f.messages[0].text));
        QVERIFY2(!f.messages[0].text.contains(QStringLiteral("文件夹")), qPrintable(f.messages[0].text)); // not ours
        QVERIFY(w.isVisible());
        QCOMPARE(f.contestScreenCloses, 0);
        // The old bytes must still be there, which rules out a save that empties or removes the
        // destination before it knows that the source can be read.
        QCOMPARE(readFile(SettingsFixture::besideProgram(destination)), QByteArray("the old picture"));
        QCOMPARE(SettingsFixture::programFolderFiles(), QStringList{destination});
    }
};

// The tests open real widgets in this process, so a QApplication is needed.
QTEST_MAIN(SettingsSavesTest)
#include "tst_settings_saves.moc"
