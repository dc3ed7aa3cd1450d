// The desktop entry beside the program: a start from the menu runs this build's program in its own folder,
// where it finds its data and pictures.
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The value of a key of the [Desktop Entry] group, with the string escapes (\s, \n, \t, \r, \\) undone.
QString entryValue(const QString& key) {
    QFile file(QStringLiteral(CONTEST_DIST_DIR "/contest-draw.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.section(QLatin1Char('='), 0, 0).trimmed() == key) {
            const QString raw = line.section(QLatin1Char('='), 1).trimmed();
            QString value;
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
                    value += raw[i];
                    continue;
                }
                const QChar next = raw[++i];
                value += next == QLatin1Char('s')   ? QChar(' ')
                         : next == QLatin1Char('n') ? QChar('\n')
                         : next == QLatin1Char('t') ? QChar('\t')
                         : next == QLatin1Char('r') ? QChar('\r')
                                                    : next;
            }
            return value;
        }
    }
    return {};
}

// The first argument of an Exec value: quoted ("..." with \" \` \$ \\ inside) or up to the first blank.
QString programOf(const QString& exec) {
    if (!exec.startsWith(QLatin1Char('"')))
        return exec.section(QLatin1Char(' '), 0, 0).replace(QLatin1String("%%"), QLatin1String("%"));
    QString program;
    for (qsizetype i = 1; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
            ++i;
        else if (exec[i] == QLatin1Char('%') && i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%'))
            ++i;
        program += exec[i];
    }
    return program;
}

} // namespace

class DesktopEntryTest : public QObject {
    Q_OBJECT

private slots:
    void startsThisBuildsProgramInItsFolder() {
        const QString program = programOf(entryValue(QStringLiteral("Exec")));
        QCOMPARE(program, QStringLiteral(CONTEST_DIST_DIR "/contest-draw"));
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        QCOMPARE(entryValue(QStringLiteral("Path")), QStringLiteral(CONTEST_DIST_DIR));
    }
};

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "tst_desktop_entry.moc"
