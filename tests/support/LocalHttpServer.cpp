#include "support/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 20;
// Reading gives up after 3000 ms of idle polls, which is 150 polls of 20 ms; polls that bring data
// do not count.
constexpr int kReadLimitMs = 3000;

int bind_loopback(quint16* port)
{
    // Port 0 below lets the kernel choose a free port, and getsockname reads the chosen one back
    // into *port; on failure -1 is returned and *port is left unchanged.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

void send_all(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE,
        // which would end the whole test process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return;   // the client gave up, which some tests want
        sent += n;
    }
}

} // namespace

LocalHttpServer::LocalHttpServer()
{
    listener_ = bind_loopback(&port_);
    EXPECT_GE(listener_, 0) << "cannot bind 127.0.0.1";
    // With no listener no thread is started, so the destructor finds nothing to join.
    if (listener_ < 0) return;
    EXPECT_EQ(::listen(listener_, 8), 0);
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    // Both loops recheck stop_ after each poll of at most 20 ms, so the join returns soon even
    // while a silent reply holds a connection.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void LocalHttpServer::setReply(const Reply& reply)
{
    std::lock_guard lock(mutex_);
    reply_ = reply;
}

void LocalHttpServer::answer(const QByteArray& body)
{
    Reply reply;
    reply.body = body;
    setReply(reply);
}

QList<QByteArray> LocalHttpServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int LocalHttpServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return int(requests_.size());
}

quint16 LocalHttpServer::closedPort()
{
    quint16 port = 0;
    const int fd = bind_loopback(&port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LocalHttpServer::run()
{
    while (!stop_) {
        pollfd wait{listener_, POLLIN, 0};
        // A timeout or poll error only loops back to recheck stop_.
        if (::poll(&wait, 1, kPollMs) <= 0) continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        serve(connection);
        ::close(connection);
    }
}

void LocalHttpServer::serve(int connection)
{
    // Read up to the blank line that ends the head, and a moment longer for
    // anything a client should not send after it (a body).
    QByteArray received;
    int waitedMs = 0;
    bool headDone = false;
    while (!stop_ && waitedMs < kReadLimitMs) {
        pollfd wait{connection, POLLIN, 0};
        const int ready = ::poll(&wait, 1, kPollMs);
        if (ready == 0) {
            waitedMs += kPollMs;
            // Once the blank line has arrived, one quiet poll ends the read; bytes that follow the
            // head without a pause are still taken into the request.
            if (headDone) break;
            continue;
        }
        char buffer[4096];
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, n);
        // Searching everything received finds a terminator split across two recv calls.
        headDone = received.contains("\r\n\r\n");
    }
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        // Each connection is recorded, even an empty or cut-off request, so requestCount() counts
        // connections.
        requests_ << received;
        // The copy made under the lock means a setReply() during this answer affects only later
        // connections.
        reply = reply_;
    }
    if (reply.silent) {
        // Hold the connection until the client gives up or the test ends.
        while (!stop_) {
            pollfd wait{connection, POLLIN, 0};
            if (::poll(&wait, 1, kPollMs) > 0) {
                char byte;
                if (::recv(connection, &byte, 1, 0) <= 0) return;
            }
        }
        return;
    }
    // raw takes precedence over status, reason, headers and body.
    if (!reply.raw.isEmpty()) {
        send_all(connection, reply.raw);
        ::shutdown(connection, SHUT_WR);
        return;
    }
    // For example status 404 with reason "Not Found" gives the line "HTTP/1.0 404 Not Found".
    QByteArray response = "HTTP/1.0 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    response += "Content-Type: text/html\r\n";
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // Inserted as they are, so each line must carry its own CRLF before the blank line below.
    response += reply.extraHeaders;
    response += "\r\n";
    response += reply.body;
    // After sending, shutdown(SHUT_WR) ends the write side, so the client sees the end of the
    // response.
    send_all(connection, response);
    ::shutdown(connection, SHUT_WR);
}
