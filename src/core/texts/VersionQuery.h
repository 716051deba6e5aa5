#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "core/services/HttpGet.h"
#include "core/util/Result.h"
#include "core/util/Version.h"

namespace cs48213 {

// Asking the maker's server whether a newer version of this tool exists.
// Everything here is free of windows; the options window runs it on a worker
// thread and the command line runs it directly.

// The tool's own version (kSoftwareVersion, core/util/Version.h) has one
// digit, a point, three digits.

// The request as the server has always seen it from this tool.
inline constexpr char kVersionAccept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr char kVersionUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";
inline constexpr int kVersionQueryTimeoutMs = 15000;
// The answer is a dozen characters; anything this long is not a version.
inline constexpr qint64 kVersionAnswerCap = 64 * 1024;

// A version text as a number: the text after the first blank (or the whole
// text), trimmed; of it the characters 1, 3, 4 and 5 read as a signed decimal
// integer. "2.001" gives 2001; -1 when they do not form a number.
qint32 versionNumber(QStringView versionText);

// True when the server's answer names a version newer than kSoftwareVersion.
// An empty answer, "VER. 0.000" in any letter case, or an unreadable version
// gives false.
bool namesNewerVersion(const QString& answer);

// The query address on `server` ("scheme://host[:port]"):
// <server>/home/download/GetversionSW.asp?nomesw=CS48213
QString versionQueryAddress(const QString& server);
HttpRequest versionQueryRequest(const QString& server);

// The answer body as text. The server names no character set and only
// ASCII matters to the rules, so each byte is one character (ISO-8859-1,
// the default of HTTP/1.0 texts).
QString versionAnswerText(const QByteArray& body);

struct VersionCheckResult {
    bool newer = false;
    QString failure;   // why the query failed; empty when an answer came
};

// One whole check: query, answer, comparison. A failed query counts as no
// newer version; `failure` says why for whoever wants to tell.
VersionCheckResult queryVersion(HttpGet& http, const QString& server);

// A server named by the user ("http://127.0.0.1:8080"): only scheme, host and
// port, so nothing else of the address is taken: "scheme://host[:port]".
Result<QString> versionServerOf(const QString& url);

} // namespace cs48213
