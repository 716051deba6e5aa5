#pragma once

#include <QStringList>

#include "core/config/ToolState.h"
#include "core/services/HttpGet.h"
#include "core/services/Pinger.h"
#include "core/services/PortLister.h"
#include "core/services/ProgramRunner.h"
#include "core/texts/TextCatalogue.h"

namespace cs48213::gui {

class Dialogs;
class UrlOpener;
class VersionCheck;

// The platform services the windows use. The application passes the real
// ones; tests pass fakes that record what was asked.
struct Platform {
    Dialogs* dialogs = nullptr;
    UrlOpener* urls = nullptr;
    PortLister* ports = nullptr;       // present serial ports
    Pinger* pinger = nullptr;          // ICMP echo
    ProgramRunner* runner = nullptr;   // starting the update programs
    HttpGet* http = nullptr;           // the version query
};

// Everything one run of the tool shares. The windows themselves are not in
// it: the main window owns its dialogs, and they answer it through signals.
struct AppContext {
    QString exeDir;                 // the tool's folder; start-up sets ToolState::exeDir from it
    QStringList startupProblems;    // found before the main window: shown with its own start-up problems
    ToolState state;
    TextCatalogue catalogue;
    Platform platform;
    VersionCheck* versionCheck = nullptr;   // the options window unless a test replaces it
};

} // namespace cs48213::gui
