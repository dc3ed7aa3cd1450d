// Every window finds each unit it looks up in its own unit table, of the kind it asks for; and a lookup that
// finds no such unit stops the program at once, in the tested build as in every other, while the window is
// being built and before any of its handlers can run.
#include "contest/MainWindowDefinition.h"
#include "platform/widgets/UnitTable.h"
#include "question_bank/BankWindowDefinition.h"
#include "scoreboard/ScoreboardWindowDefinition.h"
#include "settings/SettingsWindowDefinition.h"
#include "tests/contest/ContestFixture.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Set for a child process of this test: the lookup it makes instead of running the tests.
constexpr char kLookUpVariable[] = "CONTEST_TEST_UNIT_LOOKUP";

// A window of one label looks up a unit its table lacks, or the label as a button, and says what it got.
int lookUpInAWindowOfOneLabel(const QByteArray& what) {
    QWidget window;
    platform::WindowUnits units(&window, QStringLiteral("test"));
    units.build({{.name = QStringLiteral("标签1"), .kind = platform::UnitKind::Label}});
    const QWidget* unit = what == "missing" ? static_cast<QWidget*>(units.get<QLabel>(QStringLiteral("标签2")))
                                            : units.get<QPushButton>(QStringLiteral("标签1"));
    std::printf("the lookup returned %s\n", unit ? "a unit" : "nullptr");
    return 0;
}

using F = ContestFixture;

// The table a window is built from; none for the cover, which makes its one label itself.
const std::vector<platform::UnitDefinition>* tableOf(const QString& window) {
    if (window == "contest screen")
        return &mainWindowUnits();
    if (window == "scoreboard")
        return &scoreboardUnits();
    if (window == "bank")
        return &bankWindowUnits();
    if (window == "settings")
        return &settingsWindowUnits();
    return nullptr;
}

} // namespace

class WindowUnitsTest : public QObject {
    Q_OBJECT

private slots:
    // Each window as the operator opens it: the contest screen at the start, the others through its openers.
    void eachWindowFindsEveryUnitItLooksUpInItsTable_data() {
        QTest::addColumn<QString>("window");
        for (const char* window : {"contest screen", "cover", "scoreboard", "bank", "settings"})
            QTest::newRow(window) << QString::fromUtf8(window);
    }
    void eachWindowFindsEveryUnitItLooksUpInItsTable() {
        QFETCH(QString, window);
        QList<platform::UnitLookup> lookups;
        F f;
        platform::WindowUnits::setLookupRecorderForTesting(
            [&lookups](const platform::UnitLookup& lookup) { lookups << lookup; });
        主窗口& screen = f.open(F::sampleBank() + QStringList{"insert into 分数 (选手, 分数) values ('甲', 100)"});
        const QWidget* built = &screen;
        if (window != "contest screen") {
            lookups.clear();
            built = nullptr;
            platform::setModalHandler([&built](QWidget* opened) { built = opened; });
            f.openFromScreen(window);
        }
        QVERIFY(built);

        const std::vector<platform::UnitDefinition>* table = tableOf(window);
        if (!table) {
            QCOMPARE(lookups.size(), 0);
            return;
        }
        QStringList names;
        for (const platform::UnitDefinition& unit : *table)
            names << unit.name;
        QVERIFY(!lookups.isEmpty());
        for (const platform::UnitLookup& lookup : std::as_const(lookups)) {
            QVERIFY2(lookup.window == built, qPrintable(lookup.name));
            QVERIFY2(names.contains(lookup.name), qPrintable(lookup.name));
            // The unit that the table made under that name is of the class the window asks for.
            QVERIFY2(lookup.found, qPrintable(lookup.name));
        }
    }

    void aLookupThatFindsNoSuchUnitStopsTheProgram_data() {
        QTest::addColumn<QString>("lookUp");
        QTest::addColumn<QString>("said"); // on the standard error, for the developer
        QTest::addRow("a name the table does not hold") << "missing"
                                                        << "no unit named 标签2";
        QTest::addRow("a unit of another kind") << "wrong kind"
                                                << "unit 标签1 is not of the kind asked for";
    }
    void aLookupThatFindsNoSuchUnitStopsTheProgram() {
        QFETCH(QString, lookUp);
        QFETCH(QString, said);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLookUpVariable), lookUp);
        child.setProcessEnvironment(environment);
        // The stop is expected: it leaves no core file behind.
        child.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable(output + errors));
        QVERIFY2(output.isEmpty(), qPrintable(output)); // it never went on with what it got
        QVERIFY2(errors.contains(said), qPrintable(errors));
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (const QByteArray lookUp = qgetenv(kLookUpVariable); !lookUp.isEmpty())
        return lookUpInAWindowOfOneLabel(lookUp);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    WindowUnitsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_units.moc"
