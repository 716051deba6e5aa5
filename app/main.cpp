/*
 * Starts the graphical configuration tool. It answers --help and --version on stdout before Qt
 * starts, then builds the QApplication, accepts only --root from the remaining arguments and
 * resolves the tool's folder with findToolFolder. A per-user data folder is created when that
 * source was chosen; a folder from any other source must already exist, or the program reports it
 * on stderr and in a dialog and exits 1. The platform services live in main's frame and are wired
 * into AppContext by pointer before the main window is built from that context, shown, centred and
 * told of any startup problems.
 */
#include <cstdio>
#include <cstring>
#include <optional>


#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "core/config/ToolFolder.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"
#include "core/util/Files.h"
#include "gui/AppContext.h"
#include "gui/MainWindow.h"
#include "gui/services/QtDialogs.h"
#include "gui/services/QtUrlOpener.h"
#include "gui/widgets/Widgets.h"
#include "platform/CurlHttpGet.h"
#include "platform/IcmpPinger.h"
#include "platform/QtProgramRunner.h"
#include "platform/SystemPortLister.h"

using namespace cs48213;

namespace {

// The %1 in the text is filled with userDataFolder() at the moment of printing.
void printHelp()
{
    const QString text = QStringLiteral(
        "usage: cs48213 [--root DIR]\n"
        "\n"
        "Configuration tool of the CS48213 converter: opens its main window.\n"
        "cs48213-cli does the same work without windows.\n"
        "\n"
        "--root DIR  the tool's folder, where the settings (Cantavo.xml), the\n"
        "            configurations (PROJECTS/) and the languages (LANGUAGE/) live.\n"
        "            Without it: $CS48213_ROOT, else the folder of this program when\n"
        "            it holds Cantavo.xml or a file named portable, else the per-user\n"
        "            data folder (%1), made on first start.\n"
        "--version   the program's name, version and the maker's web server\n"
        "--help      this text\n").arg(cs48213::userDataFolder());
    // The text is converted to the local 8-bit encoding because stdout takes bytes.
    std::fputs(text.toLocal8Bit().constData(), stdout);
}

void printVersion()
{
    std::printf("cs48213 %s\n%s\n", qPrintable(kSoftwareVersion), qPrintable(webServerAddress()));
}

// --help and --version are answered before any window system is needed, so
// they work on a server and in scripts. Qt's own options never start with
// these words, and "--" ends the options.
std::optional<int> answerWithoutWindows(int argc, char* argv[])
{
    // Arguments are checked in order and the first match wins, so "cs48213 --version --help"
    // prints only the version.
    for (int i = 1; i < argc; ++i) {
        // After "--", "--help" is data and not a request. "cs48213 -- --help" goes on to the
        // parser below, which rejects it as an unexpected argument with exit 2.
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printVersion();
            return 0;
        }
    }
    // No answer was given here, so main goes on to start the window system.
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace cs48213::gui;

    // This check must come before QApplication, so that no display is needed for these two
    // answers.
    if (const std::optional<int> code = answerWithoutWindows(argc, argv)) return *code;
    ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("cs48213"));

    // What is left once Qt has taken its own options (-platform, -style, ...).
    QCommandLineParser parser;
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("the tool's folder"),
                                        QStringLiteral("DIR"));
    parser.addOption(rootOption);
    // The parse fails on an unknown option or on --root without a value, and any positional
    // argument is refused too. For "cs48213 extra", errorText is empty, so the message is
    // "unexpected argument extra".
    if (!parser.parse(app.arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString problem = parser.errorText().isEmpty()
            ? QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().value(0))
            : parser.errorText();
        std::fprintf(stderr, "cs48213: %s\nusage: cs48213 [--root DIR]  (--help describes it)\n",
                     problem.toLocal8Bit().constData());
        return 2;
    }
    // The program's own folder is used both to find the tool folder and for the installed language
    // folder below, even when --root points elsewhere.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const std::optional<QString> root =
        parser.isSet(rootOption) ? std::optional<QString>(parser.value(rootOption)) : std::nullopt;
    const cs48213::ToolFolder folder = cs48213::findToolFolder(root, exeDir);

    QtDialogs dialogs;
    AppContext ctx;
    // Failing to create the folder is not fatal: the reason is kept in ctx and shown once the
    // window is up.
    if (folder.source == cs48213::ToolFolderSource::UserData) {
        if (const cs48213::Result<void> made = cs48213::createFolder(folder.path); !made) {
            ctx.startupProblems << made.error().reason;
        }
    } else if (folder.path.isEmpty() || !QFileInfo(folder.path).isDir()) {
        // A folder the user named is never made up: a typing error would
        // otherwise start an empty tool somewhere unexpected.
        const QString problem = QStringLiteral("The tool's folder \"%1\" does not exist.").arg(folder.path);
        std::fprintf(stderr, "cs48213: %s\n", problem.toLocal8Bit().constData());
        // The message goes to stderr and to a dialog, since no window exists yet to parent it.
        dialogs.error(nullptr, problem);
        return 1;
    }

    // These services are declared before the window, so they are destroyed after it. The window
    // reaches them only through the pointers in ctx.
    QtUrlOpener urls;
    CurlHttpGet http;
    SystemPortLister ports;
    IcmpPinger pinger;
    QtProgramRunner runner;
    // The context's exeDir receives the chosen tool folder, not the program's folder.
    ctx.exeDir = folder.path;
    ctx.state.installedLanguageDir = cs48213::installedLanguageFolder(exeDir);
    ctx.platform.dialogs = &dialogs;
    ctx.platform.urls = &urls;
    ctx.platform.http = &http;
    ctx.platform.ports = &ports;
    ctx.platform.pinger = &pinger;
    ctx.platform.runner = &runner;
    // Message boxes and the reasons of a program that cannot start speak
    // the language in use.
    dialogs.useTexts(&ctx.catalogue);
    // Both hold a pointer to ctx.catalogue, and ctx is declared earlier in main, so it outlives
    // them.
    runner.useTexts(&ctx.catalogue);

    // The unique_ptr is declared last, so the window is destroyed first when main returns, before
    // the context and services it refers to.
    auto main = std::make_unique<MainWindow>(ctx);
    main->show();
    centerOnScreen(main.get());
    // Startup problems collected above are reported only after the window is shown and centred.
    main->reportStartupProblems();
    return app.exec();
}
