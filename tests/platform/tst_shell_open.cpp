// Opening a document with the desktop's program: the request reaches the desktop as the file's URL,
// and a test's opener takes it instead, so nothing is started.
#include "platform/system/ShellOpen.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

class ShellOpenTest : public QObject {
    Q_OBJECT

public slots:
    // Stands in for the desktop: Qt hands file URLs here instead of to xdg-open.
    void desktopOpens(const QUrl& url) { desktopUrls_ << url; }

private:
    QList<QUrl> desktopUrls_;

private slots:
    void init() { desktopUrls_.clear(); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void theDesktopGetsTheFileUrl() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "desktopOpens");
        const QString path = QStringLiteral("/tmp/比赛 文件夹/题库.xls");
        platform::openDocument(path);
        QCOMPARE(desktopUrls_.size(), 1);
        QVERIFY(desktopUrls_.first().isLocalFile());
        QCOMPARE(desktopUrls_.first().toLocalFile(), path);
    }

    void aTestOpenerTakesTheRequestInstead() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "desktopOpens");
        QStringList opened;
        platform::setDocumentOpenerForTesting([&opened](const QString& path) { opened << path; });
        platform::openDocument(QStringLiteral("/tmp/题库.xls"));
        platform::setDocumentOpenerForTesting({});
        QCOMPARE(opened, QStringList{QStringLiteral("/tmp/题库.xls")});
        QVERIFY(desktopUrls_.isEmpty());

        platform::openDocument(QStringLiteral("/tmp/题库.xls"));
        QCOMPARE(desktopUrls_.size(), 1);
    }
};

QTEST_MAIN(ShellOpenTest)
#include "tst_shell_open.moc"
