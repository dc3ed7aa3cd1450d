#include "ChildProcess.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

ChildProcessRun runInChildProcess(const std::function<bool(FrameWriter&)>& work,
                                  const std::function<bool(QByteArrayView frame)>& receive) {
    ChildProcessRun run;
    int ends[2];
    // Close-on-exec, so no program started elsewhere meanwhile holds the write end open.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        run.failure = QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }
    // A pipe that holds a few frames lets the child run ahead while this process takes the last one apart;
    // where the size cannot be raised, the default pipe only costs time.
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    const pid_t child = ::fork();
    if (child < 0) {
        run.failure = QString::fromLocal8Bit(std::strerror(errno));
        ::close(ends[0]);
        ::close(ends[1]);
        return run;
    }
    if (child == 0) {
        ::close(ends[0]);
        // A crash ends the child at once: no crash handler this process installed, no core file (where the
        // limit cannot be set, a core file is all that is lost).
        for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
            std::signal(fatal, SIG_DFL);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        FrameWriter writer(ends[1]);
        const bool done = work(writer);
        writer.flush();
        ::_exit(done && writer.ok() ? 0 : 1);
    }

    ::close(ends[1]);
    const bool received = receiveFrames(ends[0], receive);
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
