#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "fakes/FakeGuiServices.h"
#include "fakes/FakeHttpGet.h"
#include "fakes/FakeServices.h"
#include "gui/AppContext.h"
#include "gui/MainWindow.h"
#include "support/TempRoot.h"

// The whole tool with fake services, in a temporary tool folder. The folder
// can be prepared before start() creates the seven windows.
struct GuiApp {
    TempRoot root;
    FakeDialogs dialogs;
    FakeUrlOpener urls;
    FakeVersionCheck versionCheck;
    cs48213::FakeHttpGet http;   // the version query of the options window
    cs48213::FakePortLister ports;
    cs48213::FakePinger pinger;
    cs48213::FakeProgramRunner runner;
    cs48213::gui::AppContext ctx;
    std::unique_ptr<cs48213::gui::MainWindow> main;

    GuiApp();
    // Creates the windows as the application does; `realVersionCheck` keeps
    // the options window's own check instead of the fake.
    cs48213::gui::MainWindow& start(bool realVersionCheck = false);
    const cs48213::TextCatalogue& texts() const { return ctx.catalogue; }
};

// Runs `trigger`, which is expected to open a modal window, and `script` on
// that window once its event loop runs. A window still open after the script
// is rejected, and a window that never appears fails the test, so a test
// never hangs on exec().
void withModal(const std::function<void()>& trigger, const std::function<void(QDialog&)>& script);
