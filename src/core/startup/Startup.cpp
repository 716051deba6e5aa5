#include "core/startup/Startup.h"

#include <QDir>
#include <QFileInfo>

#include "core/config/Configurations.h"
#include "core/config/ToolFolder.h"
#include "core/config/ToolState.h"
#include "core/image/DeviceImage.h"
#include "core/update/UpdateJob.h"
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
    for (const QString* dir : {&state.masterDir, &state.projectsDir, &state.languageDir}) {
        if (const Result<void> made = createFolder(*dir, false); !made) problems << made.error().reason;
    }
    if (problems.isEmpty() && folderExists(state.exeDir)) {
        if (const Result<void> writable = checkFolderWritable(state.exeDir); !writable) {
            problems << writable.error().reason;
        }
    }
    return problems;
}

QStringList removeStaleToolTempFiles(const ToolState& state)
{
    QStringList targets{joinPath(state.exeDir, kSettingsFileName), joinPath(state.exeDir, kEthernetJobName)};
    for (const QString& name : listConfigurations(state.projectsDir)) {
        const QString dir = joinPath(state.projectsDir, name);
        targets << joinPath(dir, kParGenFileName);
        if (!QFileInfo(joinPath(dir, kImageFolder)).isSymLink()) {
            targets << bankPath(dir) << bankKPath(dir);
        }
    }
    QStringList removed;
    for (const QString& target : targets) removed << removeStaleTempFiles(target);
    return removed;
}

SettingsLoad beginStartup(ToolState& state, const QString& exeDir, QStringList* folderProblems)
{
    const QStringList problems = setupWorkFolders(state, exeDir);
    if (folderProblems) *folderProblems = problems;
    removeStaleToolTempFiles(state);
    state.configuration = {};
    state.lastReadBack = true;
    SettingsLoad load = loadSettingsFile(joinPath(state.exeDir, kSettingsFileName));
    applySettings(state, load.values);
    return load;
}

Result<void> finishStartup(ToolState& state, TextCatalogue& catalogue)
{
    state.mainTitle = kMainTitleText;
    state.softwareCode = kSoftwareCodeText;
    state.softwareDescription = kSoftwareDescriptionText;
    const Result<void> language = loadLanguage(catalogue, state);
    reopenConfiguration(state);
    return language;
}

void reopenConfiguration(ToolState& state)
{
    const QString name = state.configuration.name;
    const bool present = isEntryName(name) && folderExists(joinPath(state.projectsDir, name));
    state.configuration = present ? Configuration::open(state.projectsDir, name) : Configuration::remembered(name);
}

QString unreadableSettingsMessage(const QString& path, const QString& problem)
{
    return QStringLiteral("The settings file \"%1\" cannot be used:\n%2\n\n"
                          "The tool starts with the default settings. The file will be "
                          "kept as \"%3\" when the settings are next saved.")
        .arg(QDir::toNativeSeparators(path), problem, kBrokenSettingsFileName);
}

} // namespace cs48213
