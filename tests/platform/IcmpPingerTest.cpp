/*
 * Exercises IcmpPinger's single echo and the EchoCheck built on it, on Linux only. A quiet host, a
 * missing route, or a thread without raw sockets is produced by inOwnNamespace. It runs the test
 * body on a worker thread that enters a fresh network namespace, brings its loopback up, then
 * applies the sysctls and capability drop the Namespace asks for. Results leave the worker through
 * references captured by the body and are read after the join. When setup fails, or the machine
 * permits no ICMP socket, the test skips rather than fails.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/IcmpPinger.h"
#include "core/update/EchoCheck.h"

#if defined(Q_OS_LINUX)

#include <fstream>
#include <functional>
#include <thread>

#include <linux/capability.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace cs48213;

namespace {

// These tests send echo requests only to 127.0.0.1 and to addresses inside a
// network namespace of their own, which holds nothing but its loopback.

const QByteArray kPayload = "127.0.0.1";

// Returns the stream state after the flush, so a failed open or a write the kernel refuses both
// give false.
bool writeProc(const char* path, const char* value)
{
    std::ofstream f(path);
    f << value;
    f.flush();
    return bool(f);
}

bool loopbackUp()
{
    // The datagram socket is only a handle for the interface ioctls; nothing is sent through it.
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    ifreq request{};
    // Copies at most IFNAMSIZ-1 characters, so the zero-filled request keeps its terminating null.
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // Reads the current flags first so that setting IFF_UP keeps the others; a new namespace's
    // loopback starts down.
    bool ok = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    ok = ok && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return ok;
}

// Capabilities belong to the thread, so only the test's own thread loses it.
bool dropNetRaw()
{
    // Version 3 of the header expects two 32-bit data words, hence the two-element array; pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    // Picks the word and bit from the capability number, e.g. 13 gives word 0, bit 13; only the
    // effective set is cleared.
    data[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Value-initialised members leave the namespace as the kernel made it.
struct Namespace {
    bool echoIgnored = false;            // the namespace's kernel answers no echo
    // Written verbatim as "low high"; nullptr leaves the setting untouched.
    const char* pingGroupRange = nullptr;   // ping sockets for these groups
    bool withoutRawSockets = false;      // the thread loses CAP_NET_RAW
};

// Runs `body` on a thread inside a fresh network namespace set up as asked.
// Returns an empty text, or why the machine does not allow it.
QString inOwnNamespace(const Namespace& ns, const std::function<void()>& body)
{
    // Written only by the worker and read only after the join, so the two threads never touch it
    // at once.
    QString problem;
    std::thread worker([&] {
        // Only this worker thread moves into the new namespace; the test's own thread and the host
        // network are unaffected.
        if (::unshare(CLONE_NEWNET) != 0) {
            problem = QStringLiteral("no network namespace can be created here (needs CAP_SYS_ADMIN)");
            return;
        }
        if (!loopbackUp()) {
            problem = QStringLiteral("the namespace's loopback cannot be brought up");
            return;
        }
        if (ns.echoIgnored && !writeProc("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1")) {
            problem = QStringLiteral("icmp_echo_ignore_all cannot be set in the namespace");
            return;
        }
        if (ns.pingGroupRange && !writeProc("/proc/sys/net/ipv4/ping_group_range", ns.pingGroupRange)) {
            problem = QStringLiteral("ping_group_range cannot be set in the namespace");
            return;
        }
        // Done last, after the proc writes, so that losing the capability cannot interfere with
        // them.
        if (ns.withoutRawSockets && !dropNetRaw()) {
            problem = QStringLiteral("CAP_NET_RAW cannot be dropped");
            return;
        }
        body();
    });
    // Joining before returning keeps the references captured by `body` valid while it runs.
    worker.join();
    return problem;
}

TEST(IcmpPinger, LoopbackAnswersWithThePayload)
{
    IcmpPinger pinger;
    // The reply must carry back exactly as many bytes as were sent.
    const EchoReply reply = pinger.echo(QStringLiteral("127.0.0.1"), kPayload, 400);
    if (reply.status == EchoReply::Status::NotPermitted) GTEST_SKIP() << "this machine allows no ICMP socket";
    EXPECT_EQ(reply.status, EchoReply::Status::Replied) << reply.error.toStdString();
    EXPECT_EQ(reply.bytes, kPayload.size());

    // The whole check: two answers, well within the bound.
    const EchoOutcome check = EchoCheck(pinger).run(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(check.result, EchoResult::Answered) << check.error.toStdString();
}

TEST(IcmpPinger, AddressesThatAreNoFourDecimalOctetsSendNothing)
{
    IcmpPinger pinger;
    // Rejected in order for: an octet above 255, letters, three parts, nothing, and five parts.
    for (const char* address : {"127.0.0.256", "a.b.c.d", "1.2.3", "", "1.2.3.4.5"}) {
        const EchoReply reply = pinger.echo(QString::fromLatin1(address), "x", 400);
        EXPECT_EQ(reply.status, EchoReply::Status::Failed) << address;
        EXPECT_FALSE(reply.error.isEmpty());
    }
}

TEST(IcmpPinger, ASilentHostIsNoReplyAfterTheTimeOut)
{
    EchoReply reply;
    qint64 waited = 0;
    // With echo ignored, the pinger hears nothing and must wait out its full 400 ms.
    const QString problem = inOwnNamespace({.echoIgnored = true}, [&] {
        IcmpPinger pinger;
        QElapsedTimer clock;
        clock.start();
        reply = pinger.echo(QStringLiteral("127.0.0.1"), kPayload, 400);
        waited = clock.elapsed();
    });
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    if (reply.status == EchoReply::Status::NotPermitted) GTEST_SKIP() << "this machine allows no ICMP socket";
    EXPECT_EQ(reply.status, EchoReply::Status::NoReply) << reply.error.toStdString();
    // 390 rather than 400 leaves 10 ms of slack for timer granularity.
    EXPECT_GE(waited, 390);
}

TEST(IcmpPinger, TheCheckOfASilentHostEndsWithDeviceNotFound)
{
    EchoOutcome check;
    const QString problem = inOwnNamespace({.echoIgnored = true}, [&] {
        IcmpPinger pinger;
        check = EchoCheck(pinger).run(QStringLiteral("127.0.0.1"));
    });
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    if (check.result == EchoResult::NotPermitted) GTEST_SKIP() << "this machine allows no ICMP socket";
    EXPECT_EQ(check.result, EchoResult::NoAnswer) << check.error.toStdString();
}

TEST(IcmpPinger, AnAddressWithoutARouteFailsAtOnce)
{
    EchoReply reply;
    // The namespace has only its loopback: 203.0.113.1 (an address kept for
    // documentation) has no route there, so the request never leaves the
    // sending call.
    const QString problem = inOwnNamespace({}, [&] {
        IcmpPinger pinger;
        reply = pinger.echo(QStringLiteral("203.0.113.1"), "203.0.113.1", 400);
    });
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    if (reply.status == EchoReply::Status::NotPermitted) GTEST_SKIP() << "this machine allows no ICMP socket";
    EXPECT_EQ(reply.status, EchoReply::Status::Failed);
    EXPECT_FALSE(reply.error.isEmpty());
}

TEST(IcmpPinger, UnprivilegedPingSocketWithoutRawSockets)
{
    EchoReply reply;
    // The range 0..2147483647 admits every group, so the ping socket works with CAP_NET_RAW gone;
    // NotPermitted is not skipped because it would be a failure here.
    const QString problem = inOwnNamespace({.pingGroupRange = "0 2147483647", .withoutRawSockets = true}, [&] {
        IcmpPinger pinger;
        reply = pinger.echo(QStringLiteral("127.0.0.1"), kPayload, 400);
    });
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    EXPECT_EQ(reply.status, EchoReply::Status::Replied) << reply.error.toStdString();
    EXPECT_EQ(reply.bytes, kPayload.size());
}

TEST(IcmpPinger, NeitherSocketAllowedSaysHowToAllowOne)
{
    EchoReply reply;
    // A range whose low end exceeds its high end admits no group, so with raw sockets dropped
    // neither kind of socket can open.
    const QString problem = inOwnNamespace({.pingGroupRange = "1 0", .withoutRawSockets = true}, [&] {
        IcmpPinger pinger;
        reply = pinger.echo(QStringLiteral("127.0.0.1"), kPayload, 400);
    });
    if (!problem.isEmpty()) GTEST_SKIP() << problem.toStdString();
    EXPECT_EQ(reply.status, EchoReply::Status::NotPermitted);
    EXPECT_TRUE(reply.error.contains(QStringLiteral("net.ipv4.ping_group_range"))) << reply.error.toStdString();
    EXPECT_TRUE(reply.error.contains(QStringLiteral("cap_net_raw")));
}

} // namespace

#endif
