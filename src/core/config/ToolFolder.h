#pragma once

#include <optional>

#include <QString>

#include "core/util/Result.h"

namespace cs48213 {

// Where the tool keeps its data. Both programs decide it once at start-up by
// one rule, so the windows and the command line always work on the same files:
//   1. --root DIR, else the environment variable CS48213_ROOT;
//   2. else the program's own folder when it holds Cantavo.xml or a file named
//      "portable" (the build writes one next to the programs, a copy on a USB
//      stick keeps its data with it);
//   3. else the per-user data folder, created on first start.
// Whether the program's folder happens to be writable decides nothing: an
// installed tool run by root must not fill /usr/bin with configurations.

inline const QString kPortableMarkerName = QStringLiteral("portable");
inline constexpr const char kRootEnvironmentVariable[] = "CS48213_ROOT";

enum class ToolFolderSource { Option, Environment, ProgramFolder, UserData };

struct ToolFolder {
    QString path;   // absolute, cleaned
    ToolFolderSource source = ToolFolderSource::ProgramFolder;
};

// The rule on given inputs. `rootOption` is the --root value when one was
// given, `rootEnvironment` the value of CS48213_ROOT (empty when unset).
// Only the program's folder is looked at.
ToolFolder chooseToolFolder(const std::optional<QString>& rootOption, const QString& rootEnvironment,
                            const QString& exeDir, const QString& userDataDir);

// The per-user data folder: the generic data location plus "cs48213", which
// is QStandardPaths::AppDataLocation of an application named cs48213 for both
// programs ($XDG_DATA_HOME/cs48213, by default ~/.local/share/cs48213).
QString userDataFolder();

// The rule with this process's environment.
ToolFolder findToolFolder(const std::optional<QString>& rootOption, const QString& exeDir);

// Where an installation keeps the shipped languages and flags, relative to
// the program: <exeDir>/../share/cs48213/LANGUAGE. Empty when there is none.
QString installedLanguageFolder(const QString& exeDir);

// Creates `path`, with any missing parents when `withParents`. Returns
// "Cannot create folder "<path>": <system's reason>", or an empty text when
// the folder exists.
Result<void> createFolder(const QString& path, bool withParents = true);

// Whether new files can be made in the existing folder `path`. Returns
// "Cannot write in folder "<path>": <system's reason>", or an empty text.
Result<void> checkFolderWritable(const QString& path);

} // namespace cs48213
