// A stand-in for the update programs, built by the tests and started for
// real. Started as <path>, it
//   - writes its arguments to <path>.args, each followed by a NUL byte;
//   - copies Ethernet_Update.xml from its own folder, when there is one, to
//     <path>.job, so a test sees the job file the program found; it reads
//     the job after the milliseconds in <path>.jobdelay, if that file exists,
//     as a program busy with its start does;
//   - waits the milliseconds in <path>.sleep, if that file exists;
//   - prints a line on standard output, a line on standard error, and as
//     many numbered lines "output line <k>" on standard output as
//     <path>.lines asks for;
//   - writes <path>.done and exits with the code in <path>.exit (0 without
//     it), or kills itself when that file says "kill".
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

std::string readText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    {
        std::ofstream log(self + ".args", std::ios::binary | std::ios::trunc);
        for (int i = 1; i < argc; ++i) {
            log << argv[i];
            log.put('\0');
        }
    }
    const std::string dir = self.substr(0, self.find_last_of('/') + 1);
    const std::string jobDelay = readText(self + ".jobdelay");
    if (!jobDelay.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(jobDelay)));
    std::ifstream job(dir + "Ethernet_Update.xml", std::ios::binary);
    if (job) std::ofstream(self + ".job", std::ios::binary) << job.rdbuf();

    const std::string sleep = readText(self + ".sleep");
    if (!sleep.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(sleep)));
    std::printf("fake updater was here\n");
    std::fflush(stdout);
    std::fprintf(stderr, "fake updater speaks on standard error\n");
    const std::string lines = readText(self + ".lines");
    const long count = lines.empty() ? 0 : std::stol(lines);
    for (long k = 1; k <= count; ++k) std::printf("output line %ld\n", k);
    std::fflush(stdout);
    std::ofstream(self + ".done") << "done";
    const std::string exit = readText(self + ".exit");
    if (exit.rfind("kill", 0) == 0) std::raise(SIGKILL);
    return exit.empty() ? 0 : std::stoi(exit);
}
