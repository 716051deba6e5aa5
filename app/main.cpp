#include <cstdio>
#include <cstring>

#include <QApplication>

#include "platform/CurlHttpGet.h"
#include "core/util/Files.h"
#include "platform/IcmpPinger.h"
#include "gui/services/QtDialogs.h"
#include "platform/QtProgramRunner.h"
#include "platform/SystemPortLister.h"
#include "gui/services/QtUrlOpener.h"
#include "gui/AppContext.h"
#include "gui/MainWindow.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

int main(int argc, char* argv[])
{
    using namespace cs48213::gui;

    // Answered before any window system is needed, so it works on a server.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("cs48213 %s\n%s\n", qPrintable(kSoftwareVersion), qPrintable(web_server_address()));
        return 0;
    }
    ignore_file_size_signal();
    QApplication app(argc, argv);

    QtDialogs dialogs;
    QtUrlOpener urls;
    CurlHttpGet http;
#if defined(Q_OS_WIN)
    WindowsPortLister ports;
#else
    SysfsPortLister ports;
#endif
    IcmpPinger pinger;
    QtProgramRunner runner;
    AppContext ctx;
    ctx.exeDir = QCoreApplication::applicationDirPath();
    ctx.platform.dialogs = &dialogs;
    ctx.platform.urls = &urls;
    ctx.platform.http = &http;
    ctx.platform.ports = &ports;
    ctx.platform.pinger = &pinger;
    ctx.platform.runner = &runner;

    auto main = std::make_unique<MainWindow>(ctx);
    main->show();
    centerOnScreen(main.get());
    main->reportStartupProblems();
    return app.exec();
}
