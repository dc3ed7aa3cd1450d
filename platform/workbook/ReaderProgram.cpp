#include "platform/workbook/ReaderProgram.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Waits for `child` to end until the deadline: the child's id once it has ended, 0 when it is still running
// then, -1 on an error. A process descriptor wakes the wait the moment the child ends; where the system has
// none, the child is asked after at growing intervals.
pid_t waitUntil(pid_t child, int& status, std::chrono::steady_clock::time_point deadline) {
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    auto pause = std::chrono::microseconds(50);
    pid_t waited = 0;
    for (;;) {
        waited = ::waitpid(child, &status, WNOHANG);
        if (waited != 0 && !(waited < 0 && errno == EINTR))
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            waited = 0;
            break;
        }
        if (process >= 0) {
            pollfd wait{process, POLLIN, 0};
            ::poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60000)));
        } else {
            std::this_thread::sleep_for(std::min<std::chrono::microseconds>(pause, left));
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
        }
    }
    if (process >= 0)
        ::close(process);
    return waited;
}

// The system's reason for not starting the reader.
Failure notStarted(int error) {
    return {FailureCode::ReaderNotStarted, QString::number(error)};
}

} // namespace

Result<> runReaderProgram(const QString& program, const QStringList& arguments, const FrameReceiver& receive,
                          std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    int ends[2];
    // Close-on-exec, so no program started elsewhere meanwhile holds the write end open; the reader gets the
    // write end as its standard output.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return notStarted(errno);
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
        ::close(ends[0]);
        return notStarted(spawned);
    }

    const Result<> received = receiveFrames(ends[0], receive, until);
    ::close(ends[0]);
    // The reader closes its output as it ends; one that is still there at the deadline (or whose frames no one
    // takes) is ended.
    int status = 0;
    pid_t waited = 0;
    bool timedOut = !received && received.failure().code == FailureCode::ReaderPastDeadline;
    if (received) {
        waited = waitUntil(child, status, until);
        timedOut = waited == 0;
    }
    if (waited == 0) {
        ::kill(child, SIGKILL);
        do {
            waited = ::waitpid(child, &status, 0);
        } while (waited < 0 && errno == EINTR);
    }
    if (timedOut)
        return Failure{FailureCode::ReaderPastDeadline,
                       QString::number(static_cast<double>(deadline.count()) / 1000.0)};
    if (!received)
        return received;
    if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return FailureCode::NotAWorkbook;
    return {};
}

} // namespace platform
