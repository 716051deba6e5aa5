/*
 * Tests two parts of the HTTP fetch that need no connection. HttpHeadReader is fed the received
 * lines one at a time and says when the response head is whole. httpResponseOf turns the collected
 * HttpExchange fields into an HttpResponse with an ok flag, the status, an error text and the
 * body.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/services/HttpGet.h"

using namespace cs48213;

TEST(HttpHeadReader, TheHeadIsWholeWhenItsLastLineIsBlank)
{
    struct Case {
        std::initializer_list<const char*> lines;
        bool complete;
    };
    // complete() becomes true only at a blank line that ends a head other than 1xx; after a 100
    // Continue head it waits for the next head. A lone \r does not end a line, and a line that
    // holds a blank before its line end is a header line, not the end of the head.
    const Case cases[] = {
        {{}, false},
        {{"HTTP/1.0 200 OK\r\n", "Content-Type: text/html\r\n", "\r\n"}, true},
        {{"HTTP/1.0 200 OK\n", "Server: tiny\n", "\n"}, true},
        // Cut off inside the headers.
        {{"HTTP/1.0 200 OK\r\n", "Content-Le"}, false},
        {{"HTTP/1.0 200 OK\r\n", "\r"}, false},
        // A 1xx head is followed by the real one.
        {{"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 200 OK\r\n"}, false},
        {{"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 200 OK\r\n", "\r\n"}, true},
        // A blank-looking line with more in it is a header line.
        {{"HTTP/1.0 200 OK\r\n", " \r\n"}, false},
    };
    for (const Case& c : cases) {
        HttpHeadReader reader;
        QByteArray shown;
        for (const char* line : c.lines) {
            reader.addLine(line);
            shown += line;
        }
        EXPECT_EQ(reader.complete(), c.complete) << shown.toStdString();
    }
}

TEST(HttpResponse, OnlyAWhole2xxAnswerWithinItsCapIsOk)
{
    struct Case {
        int status;
        bool headComplete;
        bool overflow;
        const char* failure;   // nullptr: the transfer ran to the end
        bool ok;
        const char* error;
    };
    // ok needs a status from 200 to 299, a whole head, no overflow and no failure. For the error
    // text, overflow wins over the failure text, which wins over an incomplete head, which wins
    // over the status. An empty failure text still makes the answer fail, with that empty error.
    const Case cases[] = {
        {200, true, false, nullptr, true, ""},
        {204, true, false, nullptr, true, ""},
        {299, true, false, nullptr, true, ""},
        {199, true, false, nullptr, false, "the server answered with status 199"},
        {300, true, false, nullptr, false, "the server answered with status 300"},
        {404, true, false, nullptr, false, "the server answered with status 404"},
        {0, true, false, nullptr, false, "the server answered with status 0"},
        {200, false, false, nullptr, false, "the answer ended inside its headers"},
        // The transfer's own error comes before what the head says, the cap before both.
        {200, false, false, "Connection reset by peer", false, "Connection reset by peer"},
        {0, false, false, "", false, ""},
        {200, true, true, "Maximum file size exceeded", false, "the answer is longer than 65536 bytes"},
        {500, false, true, nullptr, false, "the answer is longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        HttpExchange exchange;
        exchange.status = c.status;
        exchange.headComplete = c.headComplete;
        exchange.overflow = c.overflow;
        if (c.failure) exchange.failure = QString::fromUtf8(c.failure);
        exchange.body = "VER. 2.001";
        // The cap given here, 64 * 1024 = 65536, is the number that appears in the overflow
        // message.
        exchange.maxBodyBytes = 64 * 1024;
        const HttpResponse response = httpResponseOf(exchange);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(response.ok, c.ok);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.error, QString::fromUtf8(c.error));
        // The body is passed through only for an ok answer and is empty otherwise.
        EXPECT_EQ(response.body, c.ok ? QByteArray("VER. 2.001") : QByteArray());
    }
}
