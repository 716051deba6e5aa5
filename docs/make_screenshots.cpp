// Draws the README pictures with the tool's own windows. Runs offscreen in a
// temporary tool folder, so nothing of the user's settings is touched.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"
#include "shell/AppContext.h"
#include "shell/Forms.h"

namespace {

class SilentDialogs final : public Dialogs {
public:
    void error(QWidget*, const QString&) override {}
    void warning(QWidget*, const QString&) override {}
    void information(QWidget*, const QString&) override {}
    bool confirm(QWidget*, const QString&) override { return false; }
};

class NoUrls final : public UrlOpener {
public:
    void open(const QString&) override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("PROJECTS/Plant North/bin"));
    SilentDialogs dialogs;
    NoUrls urls;
    AppContext ctx;
    ctx.exeDir = root.path();
    ctx.platform.dialogs = &dialogs;
    ctx.platform.urls = &urls;
    auto main = create_forms(ctx);
    main->show();

    // The main window with a configuration open.
    ctx.state.ProjectName = QStringLiteral("Plant North");
    ctx.state.ProjectDir = QDir(root.path()).filePath(QStringLiteral("PROJECTS/Plant North"));
    main->Set_Lang();
    app.processEvents();
    const bool ok = main->grab().save(QDir(outDir).filePath(QStringLiteral("main-window.png")));
    main->hide();
    return ok ? 0 : 1;
}
