// first_paint: starts a program on the X display named by DISPLAY and reports
// how long it took until one of its top-level windows was first drawn on.
//
//   first_paint [--timeout MS] [--min-size WxH] -- PROGRAM [ARGS...]
//
// Prints one line and exits 0:
//   wall_ms=<start to first drawing> cpu_ms=<CPU time of all threads> hwm_kib=<VmHWM>
// The program is stopped (SIGSTOP) as soon as the drawing is seen, its numbers
// are read from /proc at that moment, and then it is killed: nothing it does
// after its first paint counts. Exit 3 when no drawing came within the time
// limit (the program is killed as well), exit 2 for a usage or X error.
//
// The drawing is seen through the X Damage extension: every top-level window
// created after the program starts gets a damage object, and the first
// non-empty damage on a window at least --min-size large (default 1x1) ends
// the wait. Qt windows have no background pixmap, so the server paints
// nothing by itself: the first damage is the program's own first frame.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int usage()
{
    std::fprintf(stderr, "usage: first_paint [--timeout MS] [--min-size WxH] -- PROGRAM [ARGS...]\n");
    return 2;
}

// CPU time of every thread of the process, in nanoseconds (schedstat's first
// field is exact, unlike the clock-tick counts of /proc/PID/stat).
long long cpu_ns(pid_t pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = ::opendir(tasks.c_str());
    if (!dir) return -1;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + e->d_name + "/schedstat");
        long long ns = 0;
        if (in >> ns) total += ns;
    }
    ::closedir(dir);
    return total;
}

long long vm_hwm_kib(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6);
    }
    return -1;
}

volatile pid_t g_child = 0;

// Ctrl-C reaches the whole process group, but a child that was already
// stopped would stay behind: take it along.
void on_interrupt(int sig)
{
    if (g_child > 0) ::kill(g_child, SIGKILL);
    ::_exit(128 + sig);
}

void end_child(pid_t pid)
{
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    long timeoutMs = 10000;
    unsigned minW = 1, minH = 1;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--timeout" && i + 1 < argc) {
            timeoutMs = std::atol(argv[++i]);
        } else if (a == "--min-size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%ux%u", &minW, &minH) != 2) return usage();
        } else {
            return usage();
        }
    }
    if (i >= argc || timeoutMs <= 0) return usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "first_paint: cannot connect to the X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present) {
        std::fprintf(stderr, "first_paint: the X server has no Damage extension\n");
        return 2;
    }
    xcb_discard_reply(c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION).sequence);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* err = xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask));
    if (err) {
        std::fprintf(stderr, "first_paint: cannot watch the root window (X error %d)\n", err->error_code);
        return 2;
    }

    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);

    // The watch is in place before the program starts, so no window is missed.
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("first_paint: fork");
        return 2;
    }
    if (pid == 0) {
        ::close(xcb_get_file_descriptor(c));
        ::execvp(argv[i], argv + i);
        std::fprintf(stderr, "first_paint: cannot start %s: %s\n", argv[i], std::strerror(errno));
        ::_exit(127);
    }
    g_child = pid;

    struct Size {
        unsigned w, h;
    };
    std::map<xcb_window_t, Size> windows;
    const uint8_t damageNotify = ext->first_event + XCB_DAMAGE_NOTIFY;
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};

    for (;;) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                windows[e->window] = {e->width, e->height};
                const xcb_damage_damage_t d = xcb_generate_id(c);
                xcb_damage_create(c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
                if (windows.count(e->window)) windows[e->window] = {e->width, e->height};
            } else if (type == damageNotify) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                const auto w = windows.find(e->drawable);
                if (w != windows.end() && w->second.w >= minW && w->second.h >= minH) {
                    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    ::kill(pid, SIGSTOP);
                    // SIGSTOP takes effect asynchronously; wait until it has.
                    siginfo_t info{};
                    ::waitid(P_PID, pid_t(pid), &info, WSTOPPED | WEXITED | WNOWAIT);
                    const long long cpu = cpu_ns(pid);
                    const long long hwm = vm_hwm_kib(pid);
                    end_child(pid);
                    std::printf("wall_ms=%.2f cpu_ms=%.2f hwm_kib=%lld\n", wallMs, double(cpu) / 1e6, hwm);
                    std::free(ev);
                    xcb_disconnect(c);
                    return 0;
                }
            }
            std::free(ev);
        }
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "first_paint: lost the X connection\n");
            end_child(pid);
            return 2;
        }
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "first_paint: the program ended before drawing anything\n");
            xcb_disconnect(c);
            return 3;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::fprintf(stderr, "first_paint: no drawing within %ld ms\n", timeoutMs);
            end_child(pid);
            xcb_disconnect(c);
            return 3;
        }
        // Wake at least every 50 ms to notice a program that ended.
        ::poll(&pfd, 1, int(std::min<long long>(left, 50)));
    }
}
