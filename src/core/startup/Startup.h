#pragma once

#include <QString>
#include <QStringList>

#include "core/config/SettingsFile.h"
#include "core/util/Result.h"

namespace cs48213 {

struct ToolState;
class TextCatalogue;

// Start-up without windows, shared by the main window and the command line.

// The tool's folder and its three work folders; missing ones are created one
// level deep. Returns what could not be done, one message each naming the
// folder and the system's reason: a work folder that cannot be created, else
// a tool's folder in which nothing can be written. The tool goes on either
// way: reading still works, and each write reports its own failure.
QStringList setupWorkFolders(ToolState& state, const QString& exeDir);

// The temporary files a killed writer left in the tool's folder (beside
// Cantavo.xml and Ethernet_Update.xml; see removeStaleTempFiles). No
// configuration is looked at: each is swept when it is opened. Returns the
// removed paths.
QStringList removeStaleToolTempFiles(const ToolState& state);

// Work folders and their stale temporary files, a cleared configuration name,
// Read Back on, then the settings file (or its defaults) into ToolState.
// `folderProblems` receives what setupWorkFolders returns.
SettingsLoad beginStartup(ToolState& state, const QString& exeDir, QStringList* folderProblems = nullptr);

// Product texts, the language, and the remembered configuration opened when
// its folder still exists. Everything is done even when a language file
// that exists cannot be read; that is the error then. Warnings about the
// language file (texts cut to their longest length) go to `warnings`.
Result<void> finishStartup(ToolState& state, TextCatalogue& catalogue, QStringList* warnings = nullptr);

// Opens the remembered configuration (openConfiguration) when its folder
// exists inside PROJECTS; otherwise none is open and the name stays remembered.
void reopenConfiguration(ToolState& state);

// The message shown once when Cantavo.xml exists but cannot be used.
QString unreadableSettingsMessage(const QString& path, const QString& problem);

} // namespace cs48213
