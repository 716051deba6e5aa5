#include <gtest/gtest.h>

#include <QScopeGuard>

#include "core/BuildConfig.h"
#include "platform/CurlHttpGet.h"
#include "support/LocalHttpServer.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

using namespace cs48213;

namespace {

TEST(ConvVersion, PicksTheDigitsAroundThePoint)
{
    const std::pair<const char*, qint32> cases[] = {
        {"2.001", 2001},
        {"VER. 2.010", 2010},
        {"VER.  2.002", 2002},          // text after the first blank is trimmed
        {"VER. 2.002 beta 7", 2002},    // nothing after the fifth character counts
        {"VER. 2.1", 21},               // positions past the end give nothing
        {"VER. 2", 2},
        {"VER. 10.000", -1},            // "1.00" is not a number
        {"VER. x.001", -1},
        {"VER. $.FFF", -1},             // decimal only, no hexadecimal prefix
        {"VER. ", -1},                  // nothing taken
        {"", -1},
        {"A B 2.001", -1},              // only the first blank separates the label
        {"VER. -.001", -1},             // a signed number, and -1 reads as unreadable
        {"VER. -.005", -5},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(versionNumber(QString::fromLatin1(text)), expected) << text;
    }
}

TEST(VersionQuery, AddressesUseTheConfiguredHost)
{
    const QString host = QLatin1String(kWebHost);
    EXPECT_EQ(webServerAddress(), QStringLiteral("http://") + host);
    EXPECT_EQ(versionQueryAddress(webServerAddress()),
              QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=CS48213").arg(host));
    EXPECT_EQ(downloadPageAddress(), QStringLiteral("http://%1/Home/download/download.asp#CD48213").arg(host));
    EXPECT_EQ(homePageAddress(), QStringLiteral("http://%1/HOME/default.asp?frompg=CS48213").arg(host));
}

TEST(VersionQuery, ServerNamedByTheUser)
{
    const std::pair<const char*, const char*> good[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"HTTP://127.0.0.1", "http://127.0.0.1"},
        {"https://localhost:8443", "https://localhost:8443"},
        {"http://[::1]:8080", "http://[::1]:8080"},
    };
    for (const auto& [url, server] : good) {
        EXPECT_EQ(versionServerOf(QString::fromLatin1(url)).value_or(QStringLiteral("(refused)")),
                  QString::fromLatin1(server))
            << url;
    }
    const char* bad[] = {
        "", "127.0.0.1:8080", "ftp://127.0.0.1", "file:///etc/passwd", "http://",
        "http://user:secret@127.0.0.1", "http://127.0.0.1/other/path", "http://127.0.0.1/?a=b",
        "http://127.0.0.1/#x", "http://127.0.0.1:99999",
    };
    for (const char* url : bad) {
        const Result<QString> server = versionServerOf(QString::fromLatin1(url));
        ASSERT_FALSE(server.has_value()) << url;
        EXPECT_FALSE(server.error().reason.isEmpty()) << url;
    }
}

// The whole check against a real server on this machine, one answer per case.
TEST(VersionQuery, AnswersOfTheServer)
{
    struct Case {
        const char* what;
        QByteArray body;
        bool newer;
    };
    const Case cases[] = {
        {"no version known", "VER. 0.000", false},
        {"no version known, lower case with a line break", "ver. 0.000\r\n", false},
        {"no version known, mixed case", "Ver. 0.000", false},
        {"empty answer", "", false},
        {"only blanks and line breaks", " \r\n\t\r\n", false},
        {"equal version", "VER. 2.001", false},
        {"newer version", "VER. 2.002", true},
        {"newer version around blanks and line breaks", "\r\n  VER. 2.010 \r\n", true},
        {"older version", "VER. 1.999", false},
        {"without label and blank", "2.002", true},
        {"two blanks after the label", "VER.  2.002", true},
        {"two-digit major number", "VER. 10.000", false},
        {"short version", "VER. 2.1", false},
        {"error page", "<html><body>Not here</body></html>", false},
        {"lower-case label of a newer version", "ver. 3.000", true},
    };
    LocalHttpServer server;
    CurlHttpGet http;
    for (const Case& c : cases) {
        server.answer(c.body);
        const VersionCheckResult result = queryVersion(http, server.baseUrl());
        EXPECT_EQ(result.newer, c.newer) << c.what;
        EXPECT_TRUE(result.failure.isEmpty()) << c.what << ": " << result.failure.toStdString();
    }
    EXPECT_EQ(server.requestCount(), int(std::size(cases)));
}

TEST(VersionQuery, RequestOnTheWire)
{
    LocalHttpServer server;
    LocalHttpServer::Reply reply;
    reply.body = "VER. 2.002";
    reply.extraHeaders = "Set-Cookie: session=abc; Path=/\r\n";
    server.setReply(reply);
    CurlHttpGet http;
    ASSERT_TRUE(queryVersion(http, server.baseUrl()).newer);
    ASSERT_TRUE(queryVersion(http, server.baseUrl()).newer);

    const QList<QByteArray> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    for (const QByteArray& raw : requests) {
        ASSERT_TRUE(raw.endsWith("\r\n\r\n")) << "a body or a broken head: " << raw.toStdString();
        const QList<QByteArray> lines = raw.chopped(4).split('\n');
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], QByteArray("GET /home/download/GetversionSW.asp?nomesw=CS48213 HTTP/1.0\r"));
        QList<QByteArray> headers;
        for (qsizetype i = 1; i < lines.size(); ++i) headers << lines[i].trimmed();
        EXPECT_TRUE(headers.contains(
            "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        EXPECT_TRUE(headers.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
        EXPECT_TRUE(headers.contains("Host: 127.0.0.1:" + QByteArray::number(server.port())));
        for (const QByteArray& h : headers) {
            const QByteArray name = h.left(h.indexOf(':')).toLower();
            EXPECT_NE(name, "cookie") << "a cookie was kept";
            EXPECT_NE(name, "authorization");
            EXPECT_NE(name, "content-length") << "a body was sent";
            EXPECT_NE(name, "transfer-encoding");
        }
        EXPECT_EQ(headers.count("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"), 1);
    }
}

TEST(VersionQuery, FailuresCountAsNoNewerVersion)
{
    CurlHttpGet http;
    // Nobody listens.
    const VersionCheckResult refused =
        queryVersion(http, QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    EXPECT_FALSE(refused.newer);
    EXPECT_FALSE(refused.failure.isEmpty());

    // An error status whose page happens to look like a newer version.
    LocalHttpServer server;
    LocalHttpServer::Reply notFound;
    notFound.status = 404;
    notFound.reason = "Not Found";
    notFound.body = "VER. 9.999";
    server.setReply(notFound);
    const VersionCheckResult missing = queryVersion(http, server.baseUrl());
    EXPECT_FALSE(missing.newer);
    EXPECT_TRUE(missing.failure.contains(QStringLiteral("404"))) << missing.failure.toStdString();

    // A server error.
    LocalHttpServer::Reply broken = notFound;
    broken.status = 500;
    broken.reason = "Internal Server Error";
    server.setReply(broken);
    EXPECT_FALSE(queryVersion(http, server.baseUrl()).newer);
}

TEST(VersionQuery, ARedirectIsNotFollowed)
{
    LocalHttpServer elsewhere;
    elsewhere.answer("VER. 9.999");
    LocalHttpServer server;
    LocalHttpServer::Reply moved;
    moved.status = 302;
    moved.reason = "Found";
    moved.extraHeaders = "Location: " + elsewhere.baseUrl().toLatin1() + "/\r\n";
    moved.body = "VER. 9.999";
    server.setReply(moved);
    CurlHttpGet http;
    EXPECT_FALSE(queryVersion(http, server.baseUrl()).newer);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(elsewhere.requestCount(), 0);
}

TEST(VersionQuery, ProxySettingsOfTheEnvironmentAreIgnored)
{
    LocalHttpServer proxy;
    proxy.answer("VER. 0.000");
    LocalHttpServer server;
    server.answer("VER. 2.002");
    const QByteArray proxyUrl = proxy.baseUrl().toLatin1();
    const char* names[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    QList<QPair<QByteArray, QByteArray>> saved;
    for (const char* n : names) {
        saved << qMakePair(QByteArray(n), qgetenv(n));
        qputenv(n, proxyUrl);
    }
    const QByteArray savedNoProxy = qgetenv("no_proxy");
    qunsetenv("no_proxy");
    const auto restore = qScopeGuard([&] {
        for (const auto& [n, v] : saved) {
            if (v.isNull()) qunsetenv(n.constData());
            else qputenv(n.constData(), v);
        }
        if (!savedNoProxy.isNull()) qputenv("no_proxy", savedNoProxy);
    });
    CurlHttpGet http;
    EXPECT_TRUE(queryVersion(http, server.baseUrl()).newer);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(proxy.requestCount(), 0);
}

TEST(VersionQuery, AnOverlongAnswerIsAFailure)
{
    LocalHttpServer server;
    // Would read as newer if it were taken whole.
    server.answer("VER. 2.002" + QByteArray(kVersionAnswerCap, ' '));
    CurlHttpGet http;
    const VersionCheckResult result = queryVersion(http, server.baseUrl());
    EXPECT_FALSE(result.newer);
    EXPECT_FALSE(result.failure.isEmpty());

    // Just within the cap it is read.
    server.answer("VER. 2.002" + QByteArray(kVersionAnswerCap - 10, ' '));
    EXPECT_TRUE(queryVersion(http, server.baseUrl()).newer);
}

TEST(CurlHttpGet, AServerThatNeverAnswersRunsIntoTheTimeLimit)
{
    LocalHttpServer server;
    LocalHttpServer::Reply silent;
    silent.silent = true;
    server.setReply(silent);
    CurlHttpGet http;
    HttpRequest request;
    request.url = server.baseUrl() + QStringLiteral("/x");
    request.timeoutMs = 300;
    const HttpResponse response = http.get(request);
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_FALSE(response.error.isEmpty());
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(CurlHttpGet, OnlyWebAddressesAreFetched)
{
    LocalHttpServer server;
    server.answer("VER. 2.002");
    const QString port = QString::number(server.port());
    CurlHttpGet http;
    for (const QString& url : {QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1:") + port + u'/',
                               QStringLiteral("gopher://127.0.0.1:") + port + u'/', QStringLiteral("not an address")}) {
        HttpRequest request;
        request.url = url;
        const HttpResponse response = http.get(request);
        EXPECT_FALSE(response.ok) << url.toStdString();
        EXPECT_TRUE(response.body.isEmpty()) << url.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
}

// Without libcurl only the query fails, and it says why.
TEST(CurlHttpGet, AMissingLibraryFailsTheQueryWithItsReason)
{
    LocalHttpServer server;
    server.answer("VER. 2.002");
    const QString missing = QStringLiteral("libcs48213-no-such-curl.so.4");
    CurlHttpGet http(missing);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const VersionCheckResult result = queryVersion(http, server.baseUrl());
        EXPECT_FALSE(result.newer);
        EXPECT_TRUE(result.failure.contains(missing)) << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(QStringLiteral("could not be loaded"))) << result.failure.toStdString();
    }
    EXPECT_EQ(server.requestCount(), 0);
    // The library the programs use still answers in the same process.
    CurlHttpGet real;
    EXPECT_TRUE(queryVersion(real, server.baseUrl()).newer);
}

TEST(CurlHttpGet, BodyOfASuccessfulAnswer)
{
    LocalHttpServer server;
    const QByteArray body("caf\xE9 \x00 end", 10);
    server.answer(body);
    CurlHttpGet http;
    HttpRequest request;
    request.url = server.baseUrl() + QStringLiteral("/page");
    const HttpResponse response = http.get(request);
    ASSERT_TRUE(response.ok) << response.error.toStdString();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, body);
    // One character per byte: positions in the answer are byte positions.
    EXPECT_EQ(versionAnswerText(body).size(), body.size());
}

} // namespace
