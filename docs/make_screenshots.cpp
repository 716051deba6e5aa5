// Draws the README pictures with the tool's own windows. Runs offscreen in a
// temporary tool folder, so nothing of the user's settings is touched.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "core/params/ParameterSet.h"
#include "gui/ParametersDialog.h"
#include "gui/services/Dialogs.h"
#include "core/services/PortLister.h"
#include "gui/services/UrlOpener.h"
#include "gui/AppContext.h"
#include "gui/MainWindow.h"
#include "core/config/Configurations.h"
#include "core/startup/Startup.h"
#include "gui/OptionsDialog.h"
#include "gui/UpdateDialog.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// Every message is dropped, every question is answered no and every file prompt gets an empty
// name, so each call returns at once and the run never waits on a user.
class SilentDialogs final : public Dialogs {
public:
    void error(QWidget*, const QString&) override {}
    void warning(QWidget*, const QString&) override {}
    void information(QWidget*, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return false; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
};

class NoUrls final : public UrlOpener {
public:
    void open(const QString&) override {}
};

// A fixed pair of ports, so the pictures show the same choices on any machine; 1 and 33 are the
// COM numbers of ttyS0 and ttyUSB0.
class TwoPorts final : public PortLister {
public:
    std::vector<ComPort> list() override
    {
        return {{1, QStringLiteral("/dev/ttyS0")}, {33, QStringLiteral("/dev/ttyUSB0")}};
    }
};

// Writes the window as outDir/name and reports whether that file was written; hiding it afterwards
// lets the next window be shot on its own.
bool save(QWidget& window, const QString& outDir, const char* name)
{
    window.show();
    // Lets the shown window lay itself out and paint before grab() copies it.
    QApplication::processEvents();
    const bool ok = window.grab().save(QDir(outDir).filePath(QString::fromLatin1(name)));
    window.hide();
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir root;
    // The configuration opened below lives under PROJECTS, and the three one-string language files
    // give the options window languages to offer.
    QDir(root.path()).mkpath(QStringLiteral("PROJECTS/Plant North/bin"));
    QDir(root.path()).mkpath(QStringLiteral("LANGUAGE"));
    for (const char* language : {"English", "Deutsch", "Italiano"}) {
        QFile file(QDir(root.path()).filePath(QStringLiteral("LANGUAGE/%1.lng").arg(QLatin1String(language))));
        file.open(QIODevice::WriteOnly);
        file.write("STR0 = Begin\n");
    }
    SilentDialogs dialogs;
    NoUrls urls;
    TwoPorts ports;
    AppContext ctx;
    // root is declared before main, so the temporary folder outlives the windows that use it.
    ctx.exeDir = root.path();
    ctx.platform.dialogs = &dialogs;
    ctx.platform.urls = &urls;
    ctx.platform.ports = &ports;
    auto main = std::make_unique<MainWindow>(ctx);
    main->show();

    // A configuration open, with its parameters saved once.
    openConfiguration(ctx.state, QStringLiteral("Plant North"));
    if (!saveParGen(ctx.state.configuration.parGenFile, ParGenSet::noFile())) return 1;
    main->retranslate();
    bool ok = save(*main, outDir, "main-window.png");
    // save() comes before && so every window is still shot after an earlier failure.
    ok = save(main->parametersDialog(), outDir, "parameter-window.png") && ok;
    main->updateDialog().setDeviceType(DeviceType::Ethernet);
    ok = save(main->updateDialog(), outDir, "update-window.png") && ok;
    ok = save(main->optionsDialog(), outDir, "options-window.png") && ok;
    return ok ? 0 : 1;
}
