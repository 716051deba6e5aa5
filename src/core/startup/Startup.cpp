/*
 * Start-up steps shared by the windows and the command line. beginStartup sets the folder paths in
 * ToolState, sweeps stale temporary files and applies the settings. finishStartup then sets
 * product texts, loads the language and reopens the remembered configuration, using the PROJECTS
 * path that setupWorkFolders filled.
 */
#include "core/startup/Startup.h"

#include <QDir>

#include "core/config/Configurations.h"
#include "core/config/ToolFolder.h"
#include "core/config/ToolState.h"
#include "core/util/Files.h"
#include "core/texts/LanguageFile.h"
#include "core/util/Paths.h"
#include "core/config/Product.h"
#include "core/util/FileNames.h"

namespace cs48213 {

QStringList setupWorkFolders(ToolState& state, const QString& exeDir)
{
    state.exeDir = QDir::cleanPath(exeDir);
    state.masterDir = joinPath(state.exeDir, kMasterFolder);
    state.projectsDir = joinPath(state.exeDir, kProjectsFolder);
    state.languageDir = joinPath(state.exeDir, kLanguageFolder);
    QStringList problems;
    // Each work folder is attempted even after another fails, so every failure is reported.
    for (const QString* dir : {&state.masterDir, &state.projectsDir, &state.languageDir}) {
        if (const Result<void> made = createFolder(*dir, false); !made) problems << made.error().reason;
    }
    // The write test runs only when all work folders were made, so one cause does not yield a
    // second message.
    if (problems.isEmpty() && folderExists(state.exeDir)) {
        if (const Result<void> writable = checkFolderWritable(state.exeDir); !writable) {
            problems << writable.error().reason;
        }
    }
    return problems;
}

QStringList removeStaleToolTempFiles(const ToolState& state)
{
    // Only the tool's folder itself: a configuration is swept when it is
    // opened, so a start costs the same beside one configuration or thousands.
    return removeStaleTempFiles(state.exeDir);
}

SettingsLoad beginStartup(ToolState& state, const QString& exeDir, QStringList* folderProblems)
{
    const QStringList problems = setupWorkFolders(state, exeDir);
    if (folderProblems) *folderProblems = problems;
    // The removed paths are discarded here.
    removeStaleToolTempFiles(state);
    // Cleared and set before applySettings runs, so these values stand when the settings do not
    // change them.
    state.configuration = {};
    state.lastReadBack = true;
    SettingsLoad load = loadSettingsFile(joinPath(state.exeDir, kSettingsFileName));
    applySettings(state, load.values);
    return load;
}

Result<void> finishStartup(ToolState& state, TextCatalogue& catalogue, QStringList* warnings)
{
    state.mainTitle = kMainTitleText;
    state.softwareCode = kSoftwareCodeText;
    state.softwareDescription = kSoftwareDescriptionText;
    const Result<void> language = loadLanguage(catalogue, state, warnings);
    // Runs even when the language failed; that failure is returned afterwards.
    reopenConfiguration(state);
    return language;
}

void reopenConfiguration(ToolState& state)
{
    const QString name = state.configuration.name;
    // The name is checked with isEntryName before it is joined to PROJECTS, so an unaccepted name
    // never becomes a path.
    const bool present = isEntryName(name) && folderExists(joinPath(state.projectsDir, name));
    if (present) {
        openConfiguration(state, name);
    } else {
        // Keeps the name without opening anything, so it stays remembered.
        state.configuration = Configuration::remembered(name);
    }
}

QString unreadableSettingsMessage(const QString& path, const QString& problem)
{
    return QStringLiteral("The settings file \"%1\" cannot be used:\n%2\n\n"
                          "The tool starts with the default settings. The file will be "
                          "kept as \"%3\" when the settings are next saved.")
        .arg(QDir::toNativeSeparators(path), problem, kBrokenSettingsFileName);
}

} // namespace cs48213
