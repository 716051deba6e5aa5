#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/util/Result.h"

namespace cs48213 {

struct ToolState;

// Configuration folders inside PROJECTS: what the new- and open-configuration
// windows and the command line share. A configuration is a folder named after
// it, with a `bin` folder for the device images.


// True when `name` may become a configuration folder: it stays inside
// PROJECTS, is listed by the open window and is safe on the update programs'
// command line. Refused: names starting with "." (hidden folders, "." and ".."
// among them), and names holding / \ : * ? " < > |, a control or format
// character (Unicode categories Cc and Cf), U+FFFD (what bytes that were not
// valid UTF-8 become), a noncharacter (U+FFFE, U+FFFF ...) or a lone
// surrogate.
bool isConfigurationName(const QString& name);

// True when Windows cannot hold `name` as a folder name, so a configuration
// of that name would break when the tool's folder is copied there: the
// device names CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1..COM9 and
// LPT1..LPT9 (also with the superscript digits 1, 2, 3) in any letter case,
// with or without an extension ("nul.txt", "Com1.log"); names ending in a
// dot or a blank; names of blanks only.
bool isWindowsUnfitName(const QString& name);

// The longest file name, in bytes of its UTF-8 form, that the file systems
// the tool runs on hold (ext4, NTFS in characters, FAT on a USB stick).
inline constexpr qsizetype kMaxFileNameBytes = 255;

// Why `name` is longer than a file name may be, or empty when it is not.
QString nameTooLongReason(const QString& name);

// Checks `name` exactly as typed (no trimming) and creates the folder
// `projectsDir`/`name` (one level) and its `bin` folder. A refusal is, in this
// order: empty name (entry NameEmpty), a name that is not a configuration name,
// one Windows cannot hold (isWindowsUnfitName), or one longer than a file
// name may be (NameNotValid), a folder of that name
// exists (NameFolderExists, as the file system sees it, so letter case counts
// only where the file system tells cases apart), the folder cannot be created
// (no entry: the reason "Cannot create folder "<folder>": <the system's
// reason>" says it all, as the name is not the problem; a name longer than the
// file system takes is the name's fault: NameNotValid with that reason). A
// symbolic link of that name counts as an existing folder. A `bin` folder that
// cannot be created is not a failure.
Result<void> createConfiguration(const QString& projectsDir, const QString& name);

// Makes `name` the open configuration and removes the temporary files
// killed writers left in it (removeStaleConfigurationTempFiles). An empty
// name closes it.
void openConfiguration(ToolState& state, const QString& name);

// The tool's stale temporary files (see removeStaleTempFiles) in
// configuration `name`: its folder, bin and bin/previous, nothing behind a
// link. Returns the removed paths.
QStringList removeStaleConfigurationTempFiles(const QString& projectsDir, const QString& name);

// The configurations inside `projectsDir`: every folder that is not hidden
// (names starting with "." are hidden), sorted without regard to letter case.
// Plain files and symbolic links are skipped; a missing or unreadable folder gives no names.
QStringList listConfigurations(const QString& projectsDir);

// The index of the entry of `names` equal to `name` exactly; when there is
// none, of the first entry equal to it when the ASCII letters are compared
// without regard to case; else -1.
int searchConfiguration(const QStringList& names, const QString& name);

// The name of the open configuration; empty when none is open (a name only
// remembered from the settings file does not count).
QString openConfigurationName(const ToolState& state);

// True when `name` names an existing configuration folder inside
// `projectsDir` that the tool may write in (the command line takes names
// only this way): see checkConfiguration.
bool configurationExists(const QString& projectsDir, const QString& name);

// Whether `name` can be used as a configuration, and if not, why: no such
// folder, or the folder or its `bin` folder is a symbolic link.
Result<void> checkConfiguration(const QString& projectsDir, const QString& name);

} // namespace cs48213
