// contest-draw-xls-reader <file> [<worksheet>]: reads worksheet <worksheet> (from 1; 1 when none is given) of
// the .xls workbook and writes it and its cells to standard output, as the frames and records of FrameWriter.h
// and XlsRecords.h. The program's import starts it for
// every workbook it opens: FreeXL crashes on some damaged files, and a crash here ends this small program, never
// the contest program. It links no Qt, so it starts in a moment.
#include "platform/workbook/XlsRecordWriting.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    char* end = nullptr;
    const unsigned long worksheet = argc == 3 ? std::strtoul(argv[2], &end, 10) : 1;
    if (argc == 3 && (end == argv[2] || *end != '\0' || worksheet < 1 || worksheet > 65535))
        return 2;
    // A crash ends the reader at once: no crash handler (a sanitizer's, in such a build), no core file (where
    // the limit cannot be set, a core file is all that is lost).
    for (const int fatal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP})
        std::signal(fatal, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    platform::FrameWriter out(STDOUT_FILENO);
    platform::writeWorksheetRecords(argv[1], static_cast<unsigned int>(worksheet), out);
    out.flush();
    // Without freeing what FreeXL read: the process ends, and freeing every cell would only cost time.
    ::_exit(out.ok() ? 0 : 1);
}
