/*
 * Checks the version-check command against a local HTTP server. It covers what each server answer
 * prints, that an unreachable server still gives exit 0 with a warning, and which arguments are
 * usage errors. It also checks that the built program answers the same way and lists the command
 * in its help.
 */
#include <gtest/gtest.h>

#include "CliSupport.h"
#include "support/LocalHttpServer.h"
#include "support/TempRoot.h"
#include "core/texts/WebAddresses.h"

using namespace cs48213;

// gtest prints QString values through this function in failure messages, as quoted UTF-8 text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

TEST(CliVersionCheck, NewerNoneAndFailure)
{
    LocalHttpServer server;
    TempRoot root;
    struct Case {
        QByteArray answer;
        QStringList lines;
    };
    // The cases are a higher version with CRLF, an equal version, a lower version and an empty
    // answer. Only the higher version prints "newer" followed by the download page address.
    const Case cases[] = {
        {"VER. 2.002\r\n", {QStringLiteral("newer"), downloadPageAddress()}},
        {"VER. 2.001", {QStringLiteral("none")}},
        {"VER. 0.000", {QStringLiteral("none")}},
        {"", {QStringLiteral("none")}},
    };
    for (const Case& c : cases) {
        // The server gives this answer to the next request.
        server.answer(c.answer);
        const CliRun run = runCliIn(root.path(), {"version-check", "--server", server.baseUrl()});
        EXPECT_EQ(run.code, 0) << c.answer.toStdString();
        EXPECT_EQ(run.lines(), c.lines) << c.answer.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    // Every run must have made exactly one request.
    ASSERT_EQ(server.requestCount(), int(std::size(cases)));
    // The first request must start with exactly this request line.
    EXPECT_TRUE(server.requests()[0].startsWith("GET /home/download/GetversionSW.asp?nomesw=CS48213 HTTP/1.0\r\n"));

    // The --server=URL form, and a path-less URL with a slash.
    server.answer("VER. 2.002");
    // The joined --server= form is accepted, as is a URL whose path is just "/".
    EXPECT_EQ(runCliIn(root.path(), {"version-check", "--server=" + server.baseUrl() + "/"}).lines().value(0),
              QStringLiteral("newer"));

    // Nobody listening: "none", exit 0, the reason on standard error.
    const CliRun refused = runCliIn(
        root.path(), {"version-check", "--server", QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort())});
    // A refused connection still gives exit 0 and "none"; the reason goes to standard error as a
    // warning.
    EXPECT_EQ(refused.code, 0);
    EXPECT_EQ(refused.lines(), QStringList{QStringLiteral("none")});
    EXPECT_TRUE(refused.err.startsWith("cs48213-cli: warning: ")) << refused.err.toStdString();
    // Nothing is written to the tool's folder.
    EXPECT_FALSE(root.exists("Cantavo.xml"));
}

TEST(CliVersionCheck, UsageErrors)
{
    TempRoot root;
    // The cases are a missing URL, a scheme other than http, no scheme at all, a path other than
    // the root, and an extra word.
    const QStringList bad[] = {
        {"version-check", "--server"},
        {"version-check", "--server", "ftp://127.0.0.1:21"},
        {"version-check", "--server", "127.0.0.1:8080"},
        {"version-check", "--server", "http://127.0.0.1:8080/elsewhere"},
        {"version-check", "now"},
    };
    for (const QStringList& args : bad) {
        const CliRun run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // Each case must print the command's usage line on standard error, with nothing on
        // standard output.
        EXPECT_TRUE(run.err.contains("usage: cs48213-cli [--root DIR] version-check [--server URL]"));
    }
    // --help is not an error: it exits 0 and prints the usage to standard output.
    const CliRun help = runCliIn(root.path(), {"version-check", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--server URL"));
}

TEST(CliVersionCheck, TheRealProgram)
{
    LocalHttpServer server;
    server.answer("VER. 3.000");
    const CliRun run = runCliProcess({"version-check", "--server", server.baseUrl()});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The whole output is compared, so the line endings must be LF only.
    EXPECT_EQ(run.out, "newer\n" + downloadPageAddress().toUtf8() + "\n");
    EXPECT_EQ(server.requestCount(), 1);
    const CliRun list = runCliProcess({"--help"});
    // The command must appear with its one-line description in the program's overall help.
    EXPECT_TRUE(list.out.contains("\n  version-check  asks the maker's web server for a newer version\n"));
    EXPECT_TRUE(runCliProcess({"help", "version-check"}).out.startsWith("usage: cs48213-cli [--root DIR] version-check [--server URL]\n"));
}

} // namespace
