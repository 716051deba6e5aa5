#pragma once

#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"

class Dialogs;
class UrlOpener;
class VersionCheck;
class PortLister;
class Pinger;
class ProgramRunner;
class HttpGet;

class TFCantavoFirmWare;
class TFAbout;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;
class TFParGen;
class TFBoot;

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

// The single instance of every window, reached directly by the others.
struct Forms {
    TFCantavoFirmWare* FCantavoFirmWare = nullptr;
    TFAbout* FAbout = nullptr;
    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFParGen* FParGen = nullptr;
    TFBoot* FBoot = nullptr;
};

// Everything one run of the tool shares.
struct AppContext {
    QString exeDir;                 // the tool's folder; ExeDir is set from it at start-up
    CommonState state;
    TextCatalogue catalogue;
    Platform platform;
    Forms forms;
    VersionCheck* versionCheck = nullptr;   // the options window unless a test replaces it
};
