// Reading and writing the settings file.
#include "core/IniFile.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Returns void because QVERIFY leaves a function with a bare return. A failed write is recorded
// against the test that is running.
void writeFixture(const QString& path, const QByteArray& bytes) {
    QVERIFY(writeFile(path, bytes));
}
// The text as an editor saves it in UTF-16, with its byte-order mark.
QByteArray utf16(const char* text, QStringConverter::Encoding encoding = QStringConverter::Utf16LE) {
    // The flag puts the mark in front of the first output: FF FE for little-endian, FE FF for
    // big-endian.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    // The encoder's call gives a temporary object that does its work when converted to the
    // QByteArray returned, while the encoder still exists.
    return encoder(QString::fromUtf8(text));
}
// Bytes that are no text, the same on every run, with no line break among them.
QByteArray garbage(int size) {
    // The bytes may start uninitialised because the loop below sets each one.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed, so a failing row fails again with the same bytes.
    quint32 state = 7;
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on each
        // platform. From 7 the first state is 3429651764, whose top byte is 204; the top byte is
        // taken because the low bits of such a generator repeat after few steps.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
        // With no line break inside, the garbage stays one line, and a row decides itself where
        // the next line starts.
        if (byte == '\n' || byte == '\r')
            byte = '\0';
    }
    return bytes;
}
// These bytes are not valid UTF-8, as C4 cannot be followed by E3. Decoding the line and encoding
// it again would therefore change it, which is what the rows using it would show.
const QByteArray kGbkComment = "; \xC4\xE3\xBA\xC3\n"; // "; 你好" as the original program's code page stores it
} // namespace

// Each test works on real files in one temporary folder, which lives as long as the test object
// and is then deleted with its contents. The tests use different file names, so none meets what
// another left; the rows of one test do share a name. Reading is checked by value, writing by
// comparing the whole file byte for byte.
class IniFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // An empty expected value covers a key that is absent as well as one stored empty; the reader
    // does not tell them apart.
    void read_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addRow("present") << QByteArray("[myset]\nq=30\na=40\nmax=400\n") << "a"
                                 << "40";
        QTest::addRow("missing key") << QByteArray("[myset]\nq=30\n") << "max"
                                     << "";
        QTest::addRow("missing section") << QByteArray("[other]\nq=30\n") << "q"
                                         << "";
        QTest::addRow("key of another section") << QByteArray("[other]\nq=1\n[myset]\na=2\n") << "q"
                                                << "";
        QTest::addRow("blanks around") << QByteArray("[ myset ]\n q = 30 \n") << "q"
                                       << "30";
        QTest::addRow("crlf") << QByteArray("[myset]\r\nq=26\r\n") << "q"
                              << "26";
        // The reader passes the text on unjudged; turning it into a number is left to the caller.
        QTest::addRow("not a number stays as stored") << QByteArray("[myset]\nq=大\n") << "q"
                                                      << "大";
        QTest::addRow("empty value") << QByteArray("[myset]\nq=\n") << "q"
                                     << "";
        QTest::addRow("comment") << QByteArray("[myset]\n;q=9\nq=8\n") << "q"
                                 << "8";
        // Left in place, the mark would stand before the bracket and the section's heading would
        // not be recognised.
        QTest::addRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF[myset]\nq=30\n") << "q"
                                               << "30";
        QTest::addRow("UTF-16 LE with its mark") << utf16("[myset]\r\nq=30\r\na=40\r\n") << "a"
                                                 << "40";
        QTest::addRow("UTF-16 BE with its mark") << utf16("[myset]\r\nq=30\r\n", QStringConverter::Utf16BE) << "q"
                                                 << "30";
        QTest::addRow("a line of another code page before the section") << kGbkComment + "[myset]\nq=30\n"
                                                                        << "q"
                                                                        << "30";
        QTest::addRow("binary garbage") << garbage(4096) << "q"
                                        << "";
        // The line break in front of [myset] ends the garbage line, so that the heading starts a
        // line of its own.
        QTest::addRow("binary garbage around the section") << garbage(300) + "\n[myset]\nq=30\n" + garbage(300) << "q"
                                                           << "30";
        // Four bytes 2,500,000 times make the 10 MB; the reader has to get through them to reach
        // the section.
        QTest::addRow("10 MB of other lines before the section")
            << QByteArray("x=1\n").repeated(2'500'000) + "[myset]\nq=30\n"
            << "q"
            << "30";
        // Ten million opening brackets, none closed and no line break: a reader that searched the
        // rest again from each bracket would take a very long time here.
        QTest::addRow("10 MB in one line") << QByteArray(10'000'000, '[') << "q"
                                           << "";
    }
    void read() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = dir_.filePath(QStringLiteral("read.ini"));
        writeFixture(path, content);
        QCOMPARE(readIniValue(path, QStringLiteral("myset"), key), value);
    }

    void readMissingFile() {
        // A file that does not exist reads like a missing key. QString compares null and empty as
        // equal, so either would pass.
        QCOMPARE(readIniValue(dir_.filePath(QStringLiteral("none.ini")), QStringLiteral("myset"), QStringLiteral("q")),
                 QString());
    }

    // Each row gives the file before and after q is set to 20 and then a to 50. An empty "before"
    // means that no file exists.
    void write_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addRow("keeps max and other lines")
            << QByteArray("; settings\n[myset]\nq=26\na=38\nmax=400\n\n[other]\nx=1\n")
            << QByteArray("; settings\n[myset]\nq=20\na=50\nmax=400\n\n[other]\nx=1\n");
        // New keys go after the section's last key and before the blank line that parts it from
        // [other], in the order they are written.
        QTest::addRow("adds missing keys to the section")
            << QByteArray("[myset]\nmax=400\n\n[other]\nx=1\n")
            << QByteArray("[myset]\nmax=400\nq=20\na=50\n\n[other]\nx=1\n");
        QTest::addRow("adds missing section")
            << QByteArray("[other]\nx=1\n") << QByteArray("[other]\nx=1\n[myset]\nq=20\na=50\n");
        QTest::addRow("creates the file") << QByteArray() << QByteArray("[myset]\nq=20\na=50\n");
        // q is replaced where it stands, while the missing a is added at the end with the file's
        // own CR LF.
        QTest::addRow("keeps crlf") << QByteArray("[myset]\r\nq=1\r\nmax=400\r\n")
                                    << QByteArray("[myset]\r\nq=20\r\nmax=400\r\na=50\r\n");
        QTest::addRow("keeps the UTF-8 mark") << QByteArray("\xEF\xBB\xBF[myset]\nq=1\nmax=400\n")
                                              << QByteArray("\xEF\xBB\xBF[myset]\nq=20\nmax=400\na=50\n");
        QTest::addRow("keeps UTF-16 and its mark")
            << utf16("[myset]\r\nq=1\r\nmax=400\r\n") << utf16("[myset]\r\nq=20\r\nmax=400\r\na=50\r\n");
        QTest::addRow("keeps a line of another code page byte for byte") << kGbkComment + "[myset]\nq=1\n"
                                                                         << kGbkComment + "[myset]\nq=20\na=50\n";
    }
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = dir_.filePath(QStringLiteral("write.ini"));
        // The rows share this name, so the last row's file has to go first; otherwise "creates the
        // file" would start from an existing one.
        QFile::remove(path);
        if (!before.isEmpty())
            writeFixture(path, before);
        QVERIFY(writeIniValue(path, QStringLiteral("myset"), QStringLiteral("q"), QStringLiteral("20")));
        // The second write starts from the file the first one left and must keep its q=20.
        QVERIFY(writeIniValue(path, QStringLiteral("myset"), QStringLiteral("a"), QStringLiteral("50")));
        // Comparing bytes brings line ends, byte-order marks and undecodable lines into the check,
        // which a comparison of values would miss.
        QCOMPARE(readFile(path), after);
        QCOMPARE(readIniValue(path, QStringLiteral("myset"), QStringLiteral("q")), QStringLiteral("20"));
    }

    // Both keys in one rewrite give the file that two single writes give.
    void writeSeveral_data() { write_data(); }
    void writeSeveral() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = dir_.filePath(QStringLiteral("several.ini"));
        QFile::remove(path);
        if (!before.isEmpty())
            writeFixture(path, before);
        // The order of the list matters: where both keys are missing, q must be added before a to
        // match the expected file.
        QVERIFY(writeIniValues(path, QStringLiteral("myset"),
                               {{.key = QStringLiteral("q"), .value = QStringLiteral("20")},
                                {.key = QStringLiteral("a"), .value = QStringLiteral("50")}}));
        QCOMPARE(readFile(path), after);
    }

    // A value that would split into two lines (and so could forge another key) is refused, and with it
    // every other value of the same write.
    void writeSeveralIsAllOrNothing_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        // Written as it is, this answer would put a line max=1 into the section. The 20 before it
        // is acceptable alone, so the row also shows that q is not saved first.
        QTest::addRow("line feed in the second") << "20"
                                                 << "50\nmax=1";
        // A carriage return alone counts as a line break too, even at the end of the value.
        QTest::addRow("carriage return in the first") << "20\r"
                                                      << "50";
    }
    void writeSeveralIsAllOrNothing() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        const QString path = dir_.filePath(QStringLiteral("refused.ini"));
        const QByteArray before("[myset]\nq=26\na=38\nmax=400\n");
        writeFixture(path, before);
        const platform::Result<> written = writeIniValues(
            path, QStringLiteral("myset"),
            {{.key = QStringLiteral("q"), .value = question}, {.key = QStringLiteral("a"), .value = answer}});
        QVERIFY(!written);
        QCOMPARE(written.failure().code, platform::FailureCode::LineBreakInValue);
        // The old q=26 and a=38 must still be there, so the check of the values has to come before
        // any change to the file.
        QCOMPARE(readFile(path), before);
    }

    void writeKeepsTextAsTyped() {
        const QString path = dir_.filePath(QStringLiteral("typed.ini"));
        QVERIFY(writeIniValue(path, QStringLiteral("myset"), QStringLiteral("q"), QStringLiteral("三十")));
        QCOMPARE(readIniValue(path, QStringLiteral("myset"), QStringLiteral("q")), QStringLiteral("三十"));
        // A new file is written in UTF-8 without a byte-order mark.
        QCOMPARE(readFile(path), QByteArray("[myset]\nq=三十\n"));
    }

    void writeIntoMissingFolderFails() {
        // The folders above the file do not exist, and the write reports that it failed instead of
        // creating them.
        const QString path = dir_.filePath(QStringLiteral("no/such/dir/font.ini"));
        const platform::Result<> written =
            writeIniValue(path, QStringLiteral("myset"), QStringLiteral("q"), QStringLiteral("1"));
        QVERIFY(!written);
        QCOMPARE(written.failure().code, platform::FailureCode::FileNotWritten);
        // The failure carries the path, so a caller can name the file in its message.
        QCOMPARE(written.failure().detail, path);
    }
};

QTEST_GUILESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
