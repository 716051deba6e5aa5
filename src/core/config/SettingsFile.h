#pragma once

#include <array>

#include <QByteArray>
#include <QString>

#include "core/util/Result.h"

namespace cs48213 {

struct ToolState;

// The part of ToolState that Cantavo.xml carries from one run to the next.
struct StoredSettings {
    StoredSettings();   // every value its fallback from kSettingsKeys

    QString projectName;
    QString lastIpAddress;
    QString languageName;
    bool enableInternet;
    bool enableUpdateCheck;
    bool jumpFieldTables;
    bool doubleClickAutoSize;

    bool operator==(const StoredSettings&) const = default;
};

// One setting. kSettingsKeys is the one list of them: the reader, the writer,
// the fallbacks, the copy to and from ToolState and the command line's
// `settings` all walk it. A new setting is one row there, plus its member in
// StoredSettings (and in ToolState, named in the row).
struct SettingsKey {
    const char* name;       // as the command line's `settings` names it
    const char* element;    // in Cantavo.xml: Conf_Settings/<element>/<leaf>; rows
    const char* leaf;       // with the same element share it, in table order
    const char* fallback;   // when the file or the leaf is missing; a flag: "1" or "0"
    QString StoredSettings::*text;   // a text setting, else null
    bool StoredSettings::*flag;      // a flag ("1" is on, anything else off), else null
    // Where ToolState holds it; both null for ProjectName, which is the
    // configuration (open, or only remembered).
    QString ToolState::*stateText;
    bool ToolState::*stateFlag;
};
inline constexpr int kSettingsKeyCount = 7;
extern const std::array<SettingsKey, kSettingsKeyCount> kSettingsKeys;

// The value of `key` in `settings` as the file writes it (a flag as 1 or 0).
QString settingText(const StoredSettings& settings, const SettingsKey& key);

inline const QString kSettingsFileName = QStringLiteral("Cantavo.xml");
inline const QString kBrokenSettingsFileName = QStringLiteral("Cantavo.xml.bad");

// Reads settings from the content of Cantavo.xml. Each value is read on its
// own and takes its fallback when its path is missing or not a plain text.
// A document that is not well-formed is an error.
Result<StoredSettings> readSettings(const QByteArray& bytes);

// The whole file, rebuilt from scratch in the fixed element order.
QByteArray writeSettings(const StoredSettings& settings);

enum class SettingsSource { Defaults, File, Unreadable };

struct SettingsLoad {
    StoredSettings values;
    SettingsSource source = SettingsSource::Defaults;
    QString problem;   // why an existing file could not be used
};

// `path` missing: defaults. Present but unreadable or not well-formed: defaults
// and a problem text; the file is left where it is until the next save.
SettingsLoad loadSettingsFile(const QString& path);

// Writes the file atomically, holding the settings lock (Cantavo.xml.lock)
// meanwhile. A file at `path` that cannot be read as settings is first kept
// as Cantavo.xml.bad beside it, so a save never destroys a file the user may
// want back. A lock held by another process fails with `busyText` and
// `clearHint` (see FileLock::failure).
Result<void> saveSettingsFile(const QString& path, const StoredSettings& settings,
                              const QString& busyText = QString(), const QString& clearHint = QString());

StoredSettings settingsOf(const ToolState& state);
void applySettings(ToolState& state, const StoredSettings& settings);

} // namespace cs48213
