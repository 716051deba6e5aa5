// first_paint: starts a program on the X display named by DISPLAY and reports
// how long it took until one of its top-level windows first showed a drawn
// frame.
//
//   first_paint [--timeout MS] [--min-size WxH] [--save FILE.ppm] -- PROGRAM [ARGS...]
//
// Prints one line and exits 0:
//   wall_ms=<start to the first drawn frame> cpu_ms=<CPU time of all threads>
//   hwm_kib=<VmHWM> frames=<damage reports looked at> colours=<distinct colours
//   in that frame, counted up to 256> drawn_pct=<share of its pixels not in
//   its commonest colour> plugins=<image and icon-engine plug-ins mapped>
// The program is stopped (SIGSTOP) as soon as the frame is seen, its numbers
// are read from /proc at that moment, and then it is killed: nothing it does
// after its first frame counts. --save writes that frame as a PPM picture, to
// see with one's own eyes what was measured. Exit 3 when no drawn frame came
// within the time limit (the program is killed as well), 2 for a usage or X
// error.
//
// The frames are seen through the X Damage extension: every top-level window
// created after the program starts gets a damage object that reports once
// whenever its damage goes from empty to not empty. On each report for a
// window at least --min-size large (default 1x1) the damage is emptied
// (DamageSubtract, so the next drawing reports again) and then the window's
// pixels are read (GetImage): a window that is still one flat colour (the
// black of a fresh window, or only its background) is no frame yet, and the
// wait goes on. A frame with two colours or more ends it. The time taken is
// the moment the pixels were read, so a drawing done between the report and
// the read is not counted early.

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
#include <set>
#include <vector>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int usage()
{
    std::fprintf(stderr, "usage: first_paint [--timeout MS] [--min-size WxH] [--save FILE.ppm] -- PROGRAM [ARGS...]\n");
    return 2;
}

// What one frame holds.
struct Frame {
    bool read = false;        // GetImage answered
    int colours = 0;          // distinct pixel values, counted up to 256
    double drawnPct = 0;      // share of pixels not in the commonest value
    std::vector<uint32_t> pixels;
};

Frame read_frame(xcb_connection_t* c, xcb_window_t window, unsigned w, unsigned h)
{
    Frame f;
    xcb_get_image_reply_t* r = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(w), uint16_t(h), ~0u), nullptr);
    if (!r) return f;   // not viewable (yet), or resized meanwhile
    const int length = xcb_get_image_data_length(r);
    const uint8_t* data = xcb_get_image_data(r);
    if (length == int(w * h * 4)) {
        f.read = true;
        f.pixels.resize(size_t(w) * h);
        std::memcpy(f.pixels.data(), data, size_t(length));
        for (uint32_t& p : f.pixels) p &= 0x00FFFFFF;   // no alpha in the comparison
        std::map<uint32_t, size_t> counts;
        for (const uint32_t p : f.pixels) {
            auto it = counts.find(p);
            if (it != counts.end()) {
                ++it->second;
            } else if (counts.size() < 256) {
                counts.emplace(p, 1);
            }
        }
        size_t commonest = 0;
        for (const auto& [value, n] : counts) commonest = std::max(commonest, n);
        f.colours = int(counts.size());
        f.drawnPct = 100.0 * double(f.pixels.size() - commonest) / double(f.pixels.size());
    }
    std::free(r);
    return f;
}

bool save_ppm(const std::string& path, const Frame& f, unsigned w, unsigned h)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%u %u\n255\n", w, h);
    for (const uint32_t p : f.pixels) {
        const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
        std::fwrite(rgb, 1, 3, out);
    }
    return std::fclose(out) == 0;
}

// Image-format and icon-engine plug-ins mapped into the process.
int plugins_mapped(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    std::set<std::string> found;
    while (std::getline(in, line)) {
        if (line.find("/imageformats/") != std::string::npos || line.find("/iconengines/") != std::string::npos) {
            found.insert(line.substr(line.find('/')));
        }
    }
    return int(found.size());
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
    std::string savePath;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--timeout" && i + 1 < argc) {
            timeoutMs = std::atol(argv[++i]);
        } else if (a == "--save" && i + 1 < argc) {
            savePath = argv[++i];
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

    struct Window {
        unsigned w, h;
        xcb_damage_damage_t damage;
    };
    std::map<xcb_window_t, Window> windows;
    int frames = 0;
    const uint8_t damageNotify = ext->first_event + XCB_DAMAGE_NOTIFY;
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};

    for (;;) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            const uint8_t type = ev->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
                const xcb_damage_damage_t d = xcb_generate_id(c);
                windows[e->window] = {e->width, e->height, d};
                xcb_damage_create(c, d, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
                const auto w = windows.find(e->window);
                if (w != windows.end()) w->second.w = e->width, w->second.h = e->height;
            } else if (type == damageNotify) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
                const auto w = windows.find(e->drawable);
                if (w != windows.end() && w->second.w >= minW && w->second.h >= minH) {
                    ++frames;
                    // Emptied first: a drawing after this reports again, one
                    // before it is in the pixels read next.
                    xcb_damage_subtract(c, w->second.damage, XCB_NONE, XCB_NONE);
                    const Frame frame = read_frame(c, e->drawable, w->second.w, w->second.h);
                    if (frame.read && frame.colours >= 2) {
                        const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                        ::kill(pid, SIGSTOP);
                        // SIGSTOP takes effect asynchronously; wait until it has.
                        siginfo_t info{};
                        ::waitid(P_PID, pid_t(pid), &info, WSTOPPED | WEXITED | WNOWAIT);
                        const long long cpu = cpu_ns(pid);
                        const long long hwm = vm_hwm_kib(pid);
                        const int plugins = plugins_mapped(pid);
                        end_child(pid);
                        if (!savePath.empty() && !save_ppm(savePath, frame, w->second.w, w->second.h)) {
                            std::fprintf(stderr, "first_paint: cannot write %s: %s\n", savePath.c_str(), std::strerror(errno));
                        }
                        std::printf("wall_ms=%.2f cpu_ms=%.2f hwm_kib=%lld frames=%d colours=%d drawn_pct=%.1f plugins=%d\n",
                                    wallMs, double(cpu) / 1e6, hwm, frames, frame.colours, frame.drawnPct, plugins);
                        std::free(ev);
                        xcb_disconnect(c);
                        return 0;
                    }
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
            std::fprintf(stderr, "first_paint: the program ended before drawing a frame\n");
            xcb_disconnect(c);
            return 3;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::fprintf(stderr, "first_paint: no drawn frame within %ld ms (%d damage reports were flat)\n", timeoutMs, frames);
            end_child(pid);
            xcb_disconnect(c);
            return 3;
        }
        // Wake at least every 50 ms to notice a program that ended.
        ::poll(&pfd, 1, int(std::min<long long>(left, 50)));
    }
}
