#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

// Starts the fault helper (`program`, tests/faults/fault_helper.cpp) in `workDir`, on the offscreen platform.
// As root, `unprivileged` runs it as the user "nobody", for whom a file of root's is write-protected.
inline std::unique_ptr<QProcess> startFaultHelper(const QString& program, const QStringList& arguments,
                                                  const QString& workDir, bool unprivileged = false) {
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(workDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (unprivileged)
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    process->setProcessEnvironment(environment);
    if (unprivileged)
        process->start(QStringLiteral("setpriv"),
                       QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + arguments);
    else
        process->start(program, arguments);
    return process;
}

// The lines the helper printed on its standard output.
inline QStringList outputLines(QProcess& process) {
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
