#include "tests/support/RealProgram.h"

#include "tests/support/X11TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Where the build leaves each sample before copying it beside the program: that copy is the operator's.
QString samplePath(const QString& name) {
    if (name == QLatin1String("data.mdb"))
        return QStringLiteral(CONTEST_SAMPLE_DATABASE);
    if (name == QLatin1String("font.ini") || name == QStringLiteral("题库.xls"))
        return QDir(QStringLiteral(CONTEST_SAMPLE_DATA_DIR)).filePath(name);
    if (name == QLatin1String("banner.jpg") || name == QLatin1String("screen.jpg"))
        return QDir(QStringLiteral(CONTEST_SAMPLE_PICTURES_DIR)).filePath(name);
    return {};
}

const QFileDevice::Permissions kWritable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

RealProgram::RealProgram()
    : environment_(QProcessEnvironment::systemEnvironment()), program_(QStringLiteral(CONTEST_PROGRAM)) {
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

RealProgram::~RealProgram() {
    if (!kill())
        qWarning("RealProgram: process %lld did not end when killed", process_.processId());
    if (x_)
        xcb_disconnect(x_);
}

bool RealProgram::holdXServer() {
    // An X server that loses its last client resets itself and refuses connections for a moment meanwhile;
    // the previous test's program, or any short xdotool run, may have been the last. A connection of our own,
    // once the server takes it, keeps it from resetting under the program's start and every xdotool run after.
    for (QDeadlineTimer deadline(5000); !x_ && !deadline.hasExpired(); QThread::msleep(50)) {
        x_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x_)) {
            xcb_disconnect(x_);
            x_ = nullptr;
        }
    }
    if (!x_)
        qWarning("RealProgram: no connection to the X server %s", qgetenv("DISPLAY").constData());
    return x_ != nullptr;
}

bool RealProgram::addSamples(const QStringList& names) {
    if (!work_.isValid()) {
        qWarning("RealProgram: no work folder: %s", qPrintable(work_.errorString()));
        return false;
    }
    for (const QString& name : names) {
        const QString source = samplePath(name);
        if (source.isEmpty()) {
            qWarning("RealProgram: no sample named %s", qPrintable(name));
            return false;
        }
        // The samples may be read-only; the program and the test write the copies.
        if (!QFile::copy(source, filePath(name)) || !QFile::setPermissions(filePath(name), kWritable)) {
            qWarning("RealProgram: cannot copy %s into %s", qPrintable(source), qPrintable(workFolder()));
            return false;
        }
    }
    return true;
}

bool RealProgram::addProgramCopy() {
    const QString copy = filePath(QStringLiteral("contest-draw"));
    if (!work_.isValid() || !QFile::copy(program_, copy) ||
        !QFile::setPermissions(copy, kWritable | QFileDevice::ExeOwner)) {
        qWarning("RealProgram: cannot copy %s into %s", qPrintable(program_), qPrintable(workFolder()));
        return false;
    }
    program_ = copy;
    return true;
}

bool RealProgram::start() {
    if (!x_ && !holdXServer())
        return false;
    process_.setWorkingDirectory(workFolder());
    process_.setProcessEnvironment(environment_);
    process_.start(program_, {});
    if (!process_.waitForStarted()) {
        qWarning("RealProgram: %s did not start: %s", qPrintable(program_), qPrintable(process_.errorString()));
        return false;
    }
    for (QDeadlineTimer deadline(15000); !deadline.hasExpired();) {
        mainWindow_ = visibleWindows().value(0);
        if (!mainWindow_.isEmpty())
            return true;
        // Waits a little, and notices meanwhile if it ended instead of showing its screen.
        if (process_.waitForFinished(50)) {
            qWarning("RealProgram: it ended with code %d before showing a window: %s", process_.exitCode(),
                     process_.readAllStandardError().constData());
            return false;
        }
    }
    qWarning("RealProgram: no visible window in 15 s: %s", process_.readAllStandardError().constData());
    return false;
}

QStringList RealProgram::visibleWindows() const {
    const QString pid = QString::number(process_.processId());
    return xdotool({"search", "--onlyvisible", "--pid", pid}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString RealProgram::newWindow(const QStringList& before, int timeoutMs) const {
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(50)) {
        QStringList added = visibleWindows();
        added.removeIf([&](const QString& window) { return before.contains(window); });
        if (added.size() == 1) {
            focus(added.first());
            return added.first();
        }
    }
    return {};
}

bool RealProgram::isRunning() {
    return process_.state() != QProcess::NotRunning && !process_.waitForFinished(0);
}

bool RealProgram::waitForExit(int timeoutMs) {
    if (!process_.waitForFinished(timeoutMs))
        return false;
    // What the program said on its way out is the only trace of why it ended badly.
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
        qWarning("RealProgram: it ended with code %d (%s): %s", process_.exitCode(),
                 process_.exitStatus() == QProcess::NormalExit ? "normal exit" : "crashed",
                 process_.readAllStandardError().constData());
    return true;
}

bool RealProgram::kill() {
    if (process_.state() == QProcess::NotRunning)
        return true;
    process_.kill();
    return process_.waitForFinished();
}

void RealProgram::click(const QString& window, QPoint at, int times) {
    // One xdotool run, so the click lands where the pointer was moved; no --sync, which would wait for ever
    // when the pointer is there already.
    xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
             QString::number(times), "--delay", "80", "1"});
}

void RealProgram::focus(const QString& window) {
    xdotool({"windowfocus", "--sync", window});
}

void RealProgram::pressKeys(const QStringList& keys) {
    xdotool(QStringList{QStringLiteral("key")} + keys);
}

void RealProgram::pressKeysIn(const QString& window, const QStringList& keys) {
    focus(window);
    pressKeys(keys);
}

void RealProgram::type(const QString& text) {
    xdotool({"type", text});
}

QRect RealProgram::geometry(const QString& window) {
    // "Window <id>\n  Position: <x>,<y> (screen: 0)\n  Geometry: <w>x<h>"
    static const QRegularExpression pattern(QStringLiteral(R"(Position: (-?\d+),(-?\d+).*Geometry: (\d+)x(\d+))"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(xdotool({"getwindowgeometry", window}));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
}

QSize RealProgram::screenSize() {
    const QStringList size = xdotool({"getdisplaygeometry"}).split(QLatin1Char(' '));
    return {size.value(0).toInt(), size.value(1).toInt()};
}

QList<QSize> RealProgram::iconSizes(const QString& window) {
    QList<QSize> sizes;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        xcb_disconnect(x);
        return sizes;
    }
    const QByteArray name("_NET_WM_ICON");
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(name.size()), name.constData()), nullptr);
    if (atom) {
        // Width, height, then width x height pixels, for each picture; a 256 x 256 one alone is 64 K values.
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window.toUInt(), atom->atom, XCB_ATOM_CARDINAL, 0, 1 << 22), nullptr);
        if (property && property->format == 32) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property));
            const qsizetype count = xcb_get_property_value_length(property) / 4;
            for (qsizetype at = 0; at + 2 <= count;) {
                const QSize size(static_cast<int>(values[at]), static_cast<int>(values[at + 1]));
                sizes << size;
                at += 2 + qsizetype{size.width()} * size.height();
            }
        }
        std::free(property);
        std::free(atom);
    }
    xcb_disconnect(x);
    return sizes;
}

QList<QSize> RealProgram::drawnIconSizes() {
    QList<QSize> sizes;
    const QDir theme(QFileInfo(QStringLiteral(CONTEST_PROGRAM)).dir().filePath(QStringLiteral("icons/hicolor")));
    // Folders named "<width>x<height>".
    for (const QString& folder : theme.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QStringList sides = folder.split(QLatin1Char('x'));
        sizes << QSize(sides.value(0).toInt(), sides.value(1).toInt());
    }
    return sizes;
}

QString RealProgram::title(const QString& window) {
    return xdotool({"getwindowname", window});
}
