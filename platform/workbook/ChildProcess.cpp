#include "ChildProcess.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {
QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

ChildProcessRun runReaderProgram(const QString& program, const QStringList& arguments,
                                 const std::function<bool(QByteArrayView frame)>& receive) {
    ChildProcessRun run;
    int ends[2];
    // Close-on-exec, so no program started elsewhere meanwhile holds the write end open; the reader gets the
    // write end as its standard output.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        run.failure = errorText(errno);
        return run;
    }
    // A pipe that holds a few frames lets the reader run ahead while this process takes the last one apart;
    // where the size cannot be raised, the default pipe only costs time.
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);

    // The program by its path, never looked up; the arguments as they are, with no shell in between.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The reader builds all it reads in memory of its own, from nothing: backed by large pages where the
    // system allows, that memory is had in a few hundred steps instead of thousands.
    std::vector<QByteArray> environment;
    QByteArray tunables = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray line(*entry);
        if (line.startsWith("GLIBC_TUNABLES="))
            tunables = line + ":glibc.malloc.hugetlb=1"; // the caller's tunables kept
        else
            environment.push_back(line);
    }
    environment.push_back(tunables);
    std::vector<char*> envp;
    for (QByteArray& line : environment)
        envp.push_back(line.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        run.failure = errorText(spawned);
        ::close(ends[0]);
        return run;
    }

    const bool received = receiveFrames(ends[0], receive);
    if (!received)
        ::kill(child, SIGKILL); // frames no one takes: the reader need not go on
    ::close(ends[0]);
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    run.completed = received && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace platform
