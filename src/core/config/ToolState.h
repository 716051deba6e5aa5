#pragma once

#include <QString>
#include <QStringList>

#include "core/config/Configuration.h"
#include "core/update/UpdateJob.h"
#include "core/util/Result.h"

namespace cs48213 {

// The application-wide values. One instance lives for the whole run; the
// windows and the command line read it and change it through the functions
// of config/ (start-up, settings, configurations). Folder texts carry no
// trailing separator.
struct ToolState {
    Configuration configuration;    // the open (or only remembered) configuration
    QString projectsDir;
    QString exeDir;
    QString masterDir;
    QString languageDir;
    QString installedLanguageDir;   // <prefix>/share/cs48213/LANGUAGE of an installation, or empty
    QString mainTitle;
    QString softwareCode;
    QString softwareDescription;
    QString lastIpAddress;
    UpdateOption lastUpdateOption = UpdateOption::FirmwareAndConfiguration;
    bool lastReadBack = false;
    QString languageName;
    bool enableInternet = false;
    bool enableUpdateCheck = false;
    bool jumpFieldTables = false;
    bool doubleClickAutoSize = false;
};

class TextCatalogue;

// The language folders of `state`: LanguageDir, then InstalledLanguageDir
// (languageFolders() of core/texts/LanguageList.h).
QStringList languageFolders(const ToolState& state);

// loadLanguage() of core/texts/LanguageFile.h for the folders and the
// LanguageName of `state`; LanguageName becomes the language in use.
// `warnings` as for readLanguageFile.
Result<void> loadLanguage(TextCatalogue& catalogue, ToolState& state, QStringList* warnings = nullptr);

} // namespace cs48213
