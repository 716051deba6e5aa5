/*
 * Turns a finished exchange into a response by testing overflow, then the transfer error, then a
 * cut-off head, then a non-2xx status. The head reader only notes whether the last line it saw
 * ended a head.
 */
#include "core/services/HttpGet.h"

#include <utility>

namespace cs48213 {

void HttpHeadReader::addLine(QByteArrayView line)
{
    // Anything but the blank line starts or continues a head.
    complete_ = line == "\r\n" || line == "\n";
}

HttpResponse httpResponseOf(HttpExchange exchange)
{
    HttpResponse out;
    out.status = exchange.status;
    if (exchange.overflow) {
        out.error = QStringLiteral("the answer is longer than %1 bytes").arg(exchange.maxBodyBytes);
        return out;
    }
    if (exchange.failure) {
        out.error = std::move(*exchange.failure);
        return out;
    }
    if (!exchange.headComplete) {
        out.error = QStringLiteral("the answer ended inside its headers");
        return out;
    }
    if (exchange.status < 200 || exchange.status > 299) {
        out.error = QStringLiteral("the server answered with status %1").arg(exchange.status);
        return out;
    }
    out.ok = true;
    out.body = std::move(exchange.body);
    return out;
}

} // namespace cs48213
