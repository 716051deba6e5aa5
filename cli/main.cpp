#include <cstdio>

#include <QCoreApplication>

#include "Cli.h"
#include "core/util/Files.h"

int main(int argc, char* argv[])
{
    ignore_file_size_signal();
    QCoreApplication app(argc, argv);
    CliIo io;
    io.writeOut = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    };
    io.writeErr = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    };
    QStringList args = app.arguments();
    args.removeFirst();
    const int code = run_cli(args, QCoreApplication::applicationDirPath(), io);
    std::fflush(stdout);
    return code;
}
