// timed_run: runs a program once and reports what it cost.
//
//   timed_run [--timeout MS] -- PROGRAM [ARGS...]
//
// Prints one line: wall_ms=<start to exit> cpu_ms=<user + system> maxrss_kib=<peak>
// and exits 0 when the program exited 0, 1 when it failed, 3 when it was
// killed for running longer than the time limit (default 30 s), 2 for a usage
// error. The program's standard output is discarded, so printing costs the
// same to every program measured; its standard error is kept for messages.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile pid_t g_child = 0;
volatile sig_atomic_t g_timedOut = 0;

void on_alarm(int)
{
    g_timedOut = 1;
    if (g_child > 0) ::kill(g_child, SIGKILL);
}

void on_interrupt(int sig)
{
    if (g_child > 0) ::kill(g_child, SIGKILL);
    ::_exit(128 + sig);
}

int usage()
{
    std::fprintf(stderr, "usage: timed_run [--timeout MS] -- PROGRAM [ARGS...]\n");
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    long timeoutMs = 30000;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--timeout") {
        timeoutMs = std::atol(argv[i + 1]);
        i += 2;
    }
    if (i + 1 >= argc || std::string(argv[i]) != "--" || timeoutMs <= 0) return usage();
    ++i;

    struct sigaction sa {};
    sa.sa_handler = on_alarm;
    ::sigaction(SIGALRM, &sa, nullptr);
    sa.sa_handler = on_interrupt;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("timed_run: fork");
        return 2;
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[i], argv + i);
        std::fprintf(stderr, "timed_run: cannot start %s: %s\n", argv[i], std::strerror(errno));
        ::_exit(127);
    }
    g_child = pid;
    itimerval limit{};
    limit.it_value.tv_sec = timeoutMs / 1000;
    limit.it_value.tv_usec = (timeoutMs % 1000) * 1000;
    ::setitimer(ITIMER_REAL, &limit, nullptr);

    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("timed_run: wait4");
            ::kill(pid, SIGKILL);
            return 2;
        }
    }
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (g_timedOut) {
        std::fprintf(stderr, "timed_run: %s ran longer than %ld ms and was killed\n", argv[i], timeoutMs);
        return 3;
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("wall_ms=%.2f cpu_ms=%.2f maxrss_kib=%ld\n", wallMs, ms(usage.ru_utime) + ms(usage.ru_stime),
                usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
