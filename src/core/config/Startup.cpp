/*
 * Prepares CommonState in two phases shared by both front ends. begin_startup fixes the work
 * folders under the program folder, removes stale temporary files and loads the settings file into
 * the state; finish_startup then sets the product texts, loads the language, reopens the
 * remembered configuration and derives ParGenFile. finish_startup relies on the folders set by
 * begin_startup, and reopen_project must run before set_files, because ParGenFile is built from
 * ProjectDir.
 */
#include "core/config/Startup.h"

#include <QDir>
#include <QFileInfo>

#include "core/config/Configurations.h"
#include "core/config/ToolState.h"
#include "core/image/DeviceImage.h"
#include "core/update/UpdateJob.h"
#include "core/util/Files.h"
#include "core/texts/LanguageFile.h"

void setup_work_folders(CommonState& state, const QString& exeDir)
{
    state.ExeDir = QDir::cleanPath(exeDir);
    state.MasterDir = join_path(state.ExeDir, QStringLiteral("MASTER"));
    state.ProjectsDir = join_path(state.ExeDir, QStringLiteral("PROJECTS"));
    state.LanguageDir = join_path(state.ExeDir, QStringLiteral("LANGUAGE"));
    for (const QString* dir : {&state.MasterDir, &state.ProjectsDir, &state.LanguageDir}) {
        // Only missing folders are made, one level deep; a failed mkdir is not reported here.
        if (!folder_exists(*dir)) QDir().mkdir(*dir);
    }
}

QStringList remove_stale_tool_temp_files(const CommonState& state)
{
    QStringList targets{join_path(state.ExeDir, kSettingsFileName), join_path(state.ExeDir, kEthernetJobName)};
    for (const QString& name : list_configurations(state.ProjectsDir)) {
        const QString dir = join_path(state.ProjectsDir, name);
        targets << join_path(dir, QStringLiteral("ParGen.xml"));
        // Images under a symbolically linked bin folder are left out, so the cleanup does not
        // reach through the link.
        if (!QFileInfo(join_path(dir, QStringLiteral("bin"))).isSymLink()) {
            targets << bank_path(dir) << bankK_path(dir);
        }
    }
    QStringList removed;
    // Each target contributes whatever temporary files were removed beside it.
    for (const QString& target : targets) removed << remove_stale_temp_files(target);
    return removed;
}

SettingsLoad begin_startup(CommonState& state, const QString& exeDir)
{
    setup_work_folders(state, exeDir);
    // The list of removed files is not used at start-up.
    remove_stale_tool_temp_files(state);
    state.ProjectName.clear();
    state.LastReadBack = true;
    SettingsLoad load = load_settings_file(join_path(state.ExeDir, kSettingsFileName));
    apply_settings(state, load.values);
    // Cleared after the settings are applied; finish_startup decides later through reopen_project
    // whether the remembered configuration can be opened.
    state.ProjectDir.clear();
    return load;
}

QString finish_startup(CommonState& state, TextCatalogue& catalogue)
{
    state.MainTitle = kMainTitleText;
    state.SoftwareCode = kSoftwareCodeText;
    state.SoftwareDescription = kSoftwareDescriptionText;
    const QString languageError = Load_Language(catalogue, state);
    // The folder check needs ProjectsDir, already set by begin_startup.
    reopen_project(state);
    set_files(state);
    return languageError;
}

void reopen_project(CommonState& state)
{
    const QString dir = join_path(state.ProjectsDir, state.ProjectName);
    // The name must pass is_entry_name and its folder must exist: ProjectName "Plant" with
    // PROJECTS/Plant present sets ProjectDir to that folder.
    if (is_entry_name(state.ProjectName) && folder_exists(dir)) {
        state.ProjectDir = dir;
    } else {
        state.ProjectDir.clear();
    }
}

void set_files(CommonState& state)
{
    state.ParGenFile = join_path(state.ProjectDir, QStringLiteral("ParGen.xml"));
}

QString unreadable_settings_message(const QString& path, const QString& problem)
{
    return QStringLiteral("The settings file \"%1\" cannot be used:\n%2\n\n"
                          "The tool starts with the default settings. The file will be "
                          "kept as \"%3\" when the settings are next saved.")
        .arg(QDir::toNativeSeparators(path), problem, kBrokenSettingsFileName);
}
