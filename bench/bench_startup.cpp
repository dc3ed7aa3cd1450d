// Start-up: from the start of the process to the first frame of its window on the X server, for the program
// (the contest screen, in its own folder on the sample data) and for a bare Qt window program measured the
// same way. A frame is the first drawing into a top-level window the program made: this benchmark watches
// the root window for new windows and follows each with the X Damage extension, which reports the first
// change of its contents. Each program is started `runs` times (default 15), alternately, and ended after its
// first frame; the medians count.
//   bench_startup [runs]        (needs DISPLAY)
#include "bench/BenchReport.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

class Watcher {
public:
    bool open() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&std::free)> version(
            xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr),
            &std::free);
        if (!version)
            return false;
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        return true;
    }
    ~Watcher() {
        if (connection_)
            xcb_disconnect(connection_);
    }

    // Starts the program and returns the milliseconds to its first frame; nothing when it gave none within
    // 30 s or could not be started.
    std::optional<double> firstFrame(const std::string& program, const std::string& folder) {
        drain();
        const Clock::time_point start = Clock::now();
        pid_t child = -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
            return std::nullopt;
        }
        std::optional<double> frame;
        std::vector<xcb_damage_damage_t> damages;
        const Clock::time_point deadline = start + std::chrono::seconds(30);
        while (!frame && Clock::now() < deadline) {
            xcb_generic_event_t* event = next(deadline);
            if (!event)
                break;
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Followed from its creation on, so no drawing before it is mapped goes unseen.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                const xcb_damage_damage_t damage = xcb_generate_id(connection_);
                xcb_damage_create(connection_, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection_);
                damages.push_back(damage);
            } else if (type == damageEvent_) {
                frame = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            std::free(event);
        }
        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(connection_, damage);
        xcb_flush(connection_);
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        return frame;
    }

private:
    xcb_generic_event_t* next(Clock::time_point deadline) {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                return event;
            if (xcb_connection_has_error(connection_))
                return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()));
        }
    }
    // Events of the program started before: its windows went with it.
    void drain() {
        sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The programs draw on the X server whatever the caller's platform is.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Watcher watcher;
    if (!watcher.open()) {
        std::fprintf(stderr, "bench_startup needs an X server with the Damage extension (DISPLAY)\n");
        return 1;
    }
    std::vector<double> program;
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run) {
        const auto bareFrame = watcher.firstFrame(CONTEST_BARE_WINDOW, ".");
        const auto programFrame = watcher.firstFrame(CONTEST_PROGRAM, CONTEST_PROGRAM_DIR);
        if (!bareFrame || !programFrame) {
            std::fprintf(stderr, "no first frame from %s within 30 s\n", bareFrame ? "the program" : "the bare window");
            return 1;
        }
        bare.push_back(*bareFrame);
        program.push_back(*programFrame);
    }
    reportFigure("start-up to the contest screen's first frame", median(program),
                 "a bare Qt window program measured the same way", median(bare), "within 1.5 x");
    return 0;
}
