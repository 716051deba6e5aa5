#pragma once

#include <QString>
#include <QStringList>

#include "core/config/SettingsFile.h"

struct CommonState;
class TextCatalogue;

// Start-up without windows, shared by the main window and the command line.

// The tool's folder and its three work folders; missing ones are created one
// level deep, and a failure is left for later steps to meet.
void setup_work_folders(CommonState& state, const QString& exeDir);

// The temporary files a killed writer left beside the tool's own files:
// Cantavo.xml, Ethernet_Update.xml, and in every configuration ParGen.xml and
// the two images (only "<file>.XXXXXX" older than a minute; nothing behind a
// symbolic link). Returns the removed paths.
QStringList remove_stale_tool_temp_files(const CommonState& state);

// Work folders and their stale temporary files, a cleared configuration name,
// Read Back on, then the settings file (or its defaults) into CommonState.
SettingsLoad begin_startup(CommonState& state, const QString& exeDir);

// Product texts, the language, and the remembered configuration when its
// folder still exists; ParGenFile follows ProjectDir. Returns the error of a
// language file that exists but cannot be read, or an empty text.
QString finish_startup(CommonState& state, TextCatalogue& catalogue);

// ProjectDir from ProjectName when that folder exists inside PROJECTS,
// otherwise empty (no configuration open). ProjectName is kept either way.
void reopen_project(CommonState& state);

// ParGenFile := ProjectDir + "/ParGen.xml".
void set_files(CommonState& state);

// The message shown once when Cantavo.xml exists but cannot be used.
QString unreadable_settings_message(const QString& path, const QString& problem);
