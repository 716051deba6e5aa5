/*
 * Asks the maker's server whether a newer version exists and compares it with the tool's own.
 * queryVersion ties the steps together: versionQueryRequest builds the address with fixed headers,
 * a timeout and a body cap, the body is read as Latin-1 text, and namesNewerVersion turns both
 * versions into integers with versionNumber and compares them. versionServerOf reduces an address
 * given by the user to scheme, host and port before versionQueryAddress appends the path.
 */
#include "core/texts/VersionQuery.h"
#include "core/util/Numbers.h"
#include "core/util/Text.h"

#include <QUrl>


namespace cs48213 {

qint32 versionNumber(QStringView versionText)
{
    // Only the first blank matters: "Ver. 2.001" keeps "2.001".
    const qsizetype blank = versionText.indexOf(u' ');
    const QString text = trimBlanks(blank >= 0 ? versionText.mid(blank + 1) : versionText);
    // Position 2 is the point of "d.ddd"; the digits around it read as one number.
    QString picked;
    // Positions count from 1 and a short text yields fewer characters: "2.001" picks '2', '0',
    // '0', '1', giving "2001".
    for (const qsizetype position : {1, 3, 4, 5}) {
        if (position <= text.size()) picked += text[position - 1];
    }
    // -1 doubles as the unreadable marker, which namesNewerVersion tests for.
    return signedDecimal(picked).value_or(-1);
}

bool namesNewerVersion(const QString& answer)
{
    const QString test = trimBlanks(asciiUpper(answer));
    // The refusal test runs on the upper-cased text, so "ver. 0.000" is refused too; versionNumber
    // below reads only digit positions, so case does not matter there.
    if (test.isEmpty() || test == u"VER. 0.000") return false;
    const qint32 own = versionNumber(kSoftwareVersion);
    const qint32 remote = versionNumber(trimBlanks(answer));
    // An unreadable version on either side is never newer. For example, own "1.005" gives 1005 and
    // "Ver. 1.010" gives 1010, so the result is true.
    if (own == -1 || remote == -1) return false;
    return remote > own;
}

QString versionQueryAddress(const QString& server)
{
    return server + QStringLiteral("/home/download/GetversionSW.asp?nomesw=CS48213");
}

HttpRequest versionQueryRequest(const QString& server)
{
    HttpRequest request;
    request.url = versionQueryAddress(server);
    request.headers = {QByteArray("Accept: ") + kVersionAccept, QByteArray("User-Agent: ") + kVersionUserAgent};
    request.timeoutMs = kVersionQueryTimeoutMs;
    request.maxBodyBytes = kVersionAnswerCap;
    return request;
}

QString versionAnswerText(const QByteArray& body)
{
    return QString::fromLatin1(body);
}

VersionCheckResult queryVersion(HttpGet& http, const QString& server)
{
    VersionCheckResult result;
    const HttpResponse response = http.get(versionQueryRequest(server));
    // A failed request leaves the answer empty, which reads as no newer version.
    const QString answer = response.ok ? versionAnswerText(response.body) : QString();
    if (!response.ok) result.failure = response.error;
    // A success without content (204, 205) brings no version either, and
    // nothing about it would tell the user why there is none.
    if (response.ok && response.body.isEmpty() && response.status > 200 && response.status < 300) {
        result.failure = QStringLiteral("the server answered with status %1 and no version").arg(response.status);
    }
    // This also runs after a failure, on the empty answer, which yields false.
    result.newer = namesNewerVersion(answer);
    return result;
}

Result<QString> versionServerOf(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return failure(QStringLiteral("\"%1\" is not a server address such as http://127.0.0.1:8080").arg(text));
    }
    if (url.scheme() != u"http" && url.scheme() != u"https") {
        return failure(QStringLiteral("\"%1\": only http and https servers are asked").arg(text));
    }
    // A path of "/" alone is allowed, so a trailing slash typed by the user passes.
    if (!url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != u"/") || url.hasQuery()
        || url.hasFragment()) {
        return failure(QStringLiteral("\"%1\": give only scheme, host and port (scheme://host[:port])").arg(text));
    }
    QUrl server;
    server.setScheme(url.scheme());
    server.setHost(url.host());
    // QUrl::port() is -1 when the text names no port, and setting -1 leaves the rebuilt address
    // without one.
    server.setPort(url.port());
    // The rebuilt text has no path, so versionQueryAddress can append its path with its own
    // leading slash.
    return server.toString(QUrl::FullyEncoded);
}

} // namespace cs48213
