// Qt's own dialogs in Chinese whatever the desktop's language: once the translation is loaded, a message
// box's OK button and a file dialog's title and buttons read in Chinese, also where the language settings
// ask for English or for no language at all. Each language runs in a copy of this test of its own, since
// Qt reads them when the application starts.
#include "core/QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace {

// What the dialogs read, one "what|text" line each.
int printDialogTexts() {
    const bool loaded = loadQtChineseTranslation();
    QStringList lines{QStringLiteral("loaded|%1").arg(int(loaded))};
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("内容"), QMessageBox::Ok);
    lines << QStringLiteral("message box OK|") + box.button(QMessageBox::Ok)->text();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    lines << QStringLiteral("file dialog title|") + dialog.windowTitle();
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    lines << QStringLiteral("file dialog open|") + (buttons ? buttons->button(QDialogButtonBox::Open)->text() : "");
    lines << QStringLiteral("file dialog cancel|") + (buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : "");
    // The dialogs write dates and times in the default locale's words.
    lines << QStringLiteral("locale|") + QLocale().name();
    std::printf("%s\n", lines.join(QLatin1Char('\n')).toUtf8().constData());
    return 0;
}

} // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void dialogsReadInChineseWhateverTheLanguage_data() {
        QTest::addColumn<QStringList>("settings"); // "NAME=value"; every other language setting removed
        QTest::addRow("no language set") << QStringList{};
        QTest::addRow("C") << QStringList{"LANG=C", "LC_ALL=C"};
        QTest::addRow("English (US)") << QStringList{"LANG=en_US.UTF-8", "LC_ALL=en_US.UTF-8", "LANGUAGE=en_US"};
        QTest::addRow("German") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=de"};
        QTest::addRow("Chinese already") << QStringList{"LANG=zh_CN.UTF-8"};
    }
    void dialogsReadInChineseWhateverTheLanguage() {
        QFETCH(QStringList, settings);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
            environment.remove(QString::fromLatin1(name));
        for (const QString& setting : settings)
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess probe;
        probe.setProcessEnvironment(environment);
        probe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-dialog-texts")});
        QVERIFY(probe.waitForFinished(30000));
        QCOMPARE(probe.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"loaded|1", "message box OK|确定", "file dialog title|打开",
                                     "file dialog open|打开(&O)", "file dialog cancel|取消", "locale|zh_CN"}));
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--print-dialog-texts")
        return printDialogTexts();
    QtTranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qt_translation.moc"
