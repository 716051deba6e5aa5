#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif

#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>

#include "Cli.h"
#include "core/util/Files.h"

using namespace cs48213;

namespace {

// Qt's GUI module, started for the report, warns about the missing runtime
// folder of a desktop session; a command line has none and needs none.
void quietGuiStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    ignoreFileSizeSignal();
    QStringList given;
    for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
    // Only the report draws: it gets Qt's GUI module without a screen, and
    // every other command starts with Qt Core alone.
    std::unique_ptr<QCoreApplication> app;
    if (commandDraws(commandNameOf(given))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietGuiStart);
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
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
    io.readAllInput = []() -> Result<QByteArray> {
        QByteArray bytes;
        char chunk[65536];
        for (;;) {
            const size_t n = std::fread(chunk, 1, sizeof chunk, stdin);
            bytes.append(chunk, qsizetype(n));
            if (bytes.size() > kMaxReadSize) {
                return failure(QStringLiteral("Cannot read standard input: more than %1 bytes").arg(kMaxReadSize));
            }
            if (n < sizeof chunk) break;
        }
        if (std::ferror(stdin)) return failure(QStringLiteral("Cannot read standard input"));
        return bytes;
    };
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int code = runCli(args, QCoreApplication::applicationDirPath(), io);
    std::fflush(stdout);
    return code;
}
