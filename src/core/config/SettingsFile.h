#pragma once

#include <QByteArray>
#include <QString>

#include "core/util/Result.h"

namespace cs48213 {

struct ToolState;

// The part of ToolState that Cantavo.xml carries from one run to the next,
// with the value each one takes when the file or its element is missing.
struct StoredSettings {
    QString projectName;
    QString lastIpAddress = QStringLiteral("192.168.2.205");
    QString languageName = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdateCheck = false;
    bool jumpFieldTables = false;
    bool doubleClickAutoSize = false;

    bool operator==(const StoredSettings&) const = default;
};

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
