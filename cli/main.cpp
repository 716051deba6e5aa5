#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif

#include <QCoreApplication>

#include "Cli.h"
#include "core/util/Files.h"

using namespace cs48213;

int main(int argc, char* argv[])
{
    ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    CliIo io;
    io.writeOut = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    };
    io.writeErr = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    io.inputIsTerminal = [] { return isatty(STDIN_FILENO) == 1; };
    io.readInputLine = [] {
        std::string line;
        for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin)) line += char(c);
        return QString::fromStdString(line);
    };
    QStringList args = app.arguments();
    args.removeFirst();
    const int code = runCli(args, QCoreApplication::applicationDirPath(), io);
    std::fflush(stdout);
    return code;
}
