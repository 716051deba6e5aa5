/*
 * Builds a main window over a temporary tool folder, with every platform service pointed at the
 * fixture's own member. The constructor wires ctx, and start() creates the window from it, so ctx
 * changes belong before start(). withModal polls from the event loop for the modal dialog that
 * trigger opens.
 */
#include "support/GuiApp.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using namespace cs48213;

GuiApp::GuiApp()
{
    ctx.exeDir = root.path();
    ctx.platform.dialogs = &dialogs;
    ctx.platform.urls = &urls;
    ctx.platform.http = &http;
    ctx.platform.ports = &ports;
    ctx.platform.pinger = &pinger;
    ctx.platform.runner = &runner;
}

cs48213::gui::MainWindow& GuiApp::start(bool realVersionCheck)
{
    // The fixture's version check replaces the real one unless the test asks for it.
    if (!realVersionCheck) ctx.versionCheck = &versionCheck;
    main = std::make_unique<cs48213::gui::MainWindow>(ctx);
    return *main;
}

void withModal(const std::function<void()>& trigger, const std::function<void(QDialog&)>& script)
{
    bool ran = false;
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [&, attempt](int triesLeft) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0) {
                // Retries every 10 ms, up to 500 times, until the dialog shows.
                QTimer::singleShot(10, [attempt, triesLeft] { (*attempt)(triesLeft - 1); });
            }
            return;
        }
        ran = true;
        script(*dialog);
        // Closes a dialog left open so trigger's modal call returns.
        if (dialog->isVisible()) dialog->reject();
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(500); });
    trigger();
    EXPECT_TRUE(ran) << "no modal window was shown";
    // Let any pending retry see that nothing is left to do.
    *attempt = [](int) {};
}
