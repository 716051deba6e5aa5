#include <QApplication>

#include "platform/CurlHttpGet.h"
#include "core/util/Files.h"
#include "platform/IcmpPinger.h"
#include "gui/services/QtDialogs.h"
#include "platform/QtProgramRunner.h"
#include "platform/SystemPortLister.h"
#include "gui/services/QtUrlOpener.h"
#include "gui/AppContext.h"
#include "gui/Forms.h"
#include "gui/widgets/Widgets.h"

int main(int argc, char* argv[])
{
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

    std::unique_ptr<TFCantavoFirmWare> main = create_forms(ctx);
    main->show();
    center_on_screen(main.get());
    main->Report_Startup_Problems();
    return app.exec();
}
