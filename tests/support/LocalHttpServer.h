#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QList>
#include <QString>

// A tiny HTTP server on 127.0.0.1 for the tests of the version query. It runs
// on its own thread, serves one connection at a time, records each request as
// it arrived on the wire and answers with what the test set up.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray extraHeaders;   // whole "Name: value\r\n" lines
        QByteArray body;
        bool silent = false;       // read the request, then never answer
        QByteArray raw;            // when set: exactly these bytes, then the connection ends
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    quint16 port() const { return port_; }
    QString baseUrl() const;   // "http://127.0.0.1:<port>"

    void setReply(const Reply& reply);
    void answer(const QByteArray& body);   // 200 OK with this body

    QList<QByteArray> requests() const;   // request line, headers and anything sent after them
    int requestCount() const;

    // A port on 127.0.0.1 where nothing listens: a connection is refused.
    static quint16 closedPort();

private:
    void run();
    void serve(int connection);

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Reply reply_;
    QList<QByteArray> requests_;
    std::thread thread_;
};
