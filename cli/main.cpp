#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define isatty _isatty
#define STDIN_FILENO 0
#else
#include <unistd.h>
#endif

#include <memory>

#include <QCoreApplication>

#include "Cli.h"
#include "ReportLoader.h"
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
    // Only the report draws: it loads the drawing module, which brings Qt's
    // GUI module and starts it without a screen. Every other command starts
    // with Qt Core alone and never loads the GUI libraries.
    CliIo io;
    std::unique_ptr<QCoreApplication> app;
    if (commandDraws(commandNameOf(given))) {
        const Result<const ReportModule*> module = loadReportModule(reportModuleFolders(programFolderOf(argv[0])));
        if (module) {
            qInstallMessageHandler(quietGuiStart);
            io.report = *module;
            app.reset((*module)->startApplication(argc, argv));
        } else {
            io.reportMissing = module.error().reason;
        }
    }
    if (!app) app = std::make_unique<QCoreApplication>(argc, argv);
#if defined(_WIN32)
    // Files pass through the standard streams byte for byte.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // The first write to standard output that failed, with the system's
    // reason: output cut short is a failure, never a success.
    int outError = 0;
    io.writeOut = [&outError](const QByteArray& bytes) {
        if (outError != 0) return;
        errno = 0;
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())) {
            outError = errno != 0 ? errno : EIO;
        }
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
        QByteArray all;
        char buffer[65536];
        for (;;) {
            const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
            all.append(buffer, qsizetype(n));
            if (all.size() > kMaxReadSize) {
                return failure(QStringLiteral("standard input holds more than %1 bytes").arg(kMaxReadSize));
            }
            if (n < sizeof buffer) break;
        }
        if (std::ferror(stdin)) {
            return failure(QStringLiteral("cannot read standard input: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        }
        return all;
    };
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    int code = runCli(args, QCoreApplication::applicationDirPath(), io);
    errno = 0;
    if (outError == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout))) outError = errno != 0 ? errno : EIO;
    if (outError != 0) {
        std::fprintf(stderr, "cs48213-cli: cannot write to standard output: %s\n", std::strerror(outError));
        if (code == kExitOk) code = kExitFailed;
    }
    return code;
}
