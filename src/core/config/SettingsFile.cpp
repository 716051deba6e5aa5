/*
 * Moves settings between Cantavo.xml, the StoredSettings record and ToolState through one table,
 * kSettingsKeys, whose rows give each setting's XML path, fallback text and member pointers into
 * both structs. The constructor, the reader, the writer and the two copy functions each walk that
 * table in order, so they always agree on the set of settings. Loading tells a missing file, an
 * unreadable one and a good one apart. Saving takes the settings lock, moves an unreadable old
 * file aside and only then writes the new content atomically.
 */
#include "core/config/SettingsFile.h"

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/config/ToolState.h"
#include "core/util/Xml.h"
#include "core/util/Paths.h"

namespace cs48213 {

namespace {

// The only text that turns a flag on: the test is plain equality, so "true", " 1" or "01" all read
// as off.
const QString kOne = QStringLiteral("1");

// Sets `key` in `s` from its text in the file (or its fallback).
void setFromText(StoredSettings& s, const SettingsKey& key, const QString& text)
{
    // Each row of kSettingsKeys sets exactly one of `text` and `flag`, so exactly one of these two
    // lines applies.
    if (key.text) s.*key.text = text;
    if (key.flag) s.*key.flag = text == kOne;
}

} // namespace

// Rows with the same element must stay next to each other, because writeSettings only compares a
// row's element with the one just before it. Here the four "lastinternet" rows become one
// <lastinternet> element with four leaves, after <lastproj>, <lastipadd> and <lastlang>.
const std::array<SettingsKey, kSettingsKeyCount> kSettingsKeys{{
    {"ProjectName", "lastproj", "projectname", "", &StoredSettings::projectName, nullptr, nullptr, nullptr},
    {"LastIpAddress", "lastipadd", "ipaddress", "192.168.2.205", &StoredSettings::lastIpAddress, nullptr,
     &ToolState::lastIpAddress, nullptr},
    {"LanguageName", "lastlang", "language", "English", &StoredSettings::languageName, nullptr,
     &ToolState::languageName, nullptr},
    {"EnableInternet", "lastinternet", "enable_internet", "0", nullptr, &StoredSettings::enableInternet, nullptr,
     &ToolState::enableInternet},
    {"EnableUpdateCheck", "lastinternet", "enable_update", "0", nullptr, &StoredSettings::enableUpdateCheck, nullptr,
     &ToolState::enableUpdateCheck},
    {"JumpFieldTables", "lastinternet", "enable_jump_field_tables", "0", nullptr, &StoredSettings::jumpFieldTables,
     nullptr, &ToolState::jumpFieldTables},
    {"DoubleClickAutoSize", "lastinternet", "Double_Click_Auto_Size", "0", nullptr,
     &StoredSettings::doubleClickAutoSize, nullptr, &ToolState::doubleClickAutoSize},
}};

StoredSettings::StoredSettings()
{
    // A flag's fallback "0" becomes false through setFromText, a text's fallback is copied as it
    // stands.
    for (const SettingsKey& key : kSettingsKeys) setFromText(*this, key, QString::fromUtf8(key.fallback));
}

QString settingText(const StoredSettings& s, const SettingsKey& key)
{
    if (key.text) return s.*key.text;
    // Reached only for flag rows; true is written as "1" and false as "0", which setFromText reads
    // back to the same value.
    return s.*key.flag ? QStringLiteral("1") : QStringLiteral("0");
}

Result<StoredSettings> readSettings(const QByteArray& bytes)
{
    // Starts from the fallbacks, so any leaf the file lacks keeps its default.
    StoredSettings s;
    pugi::xml_document doc;
    // A document that does not parse gives no partial settings, only the parse error.
    if (Result<void> parsed = parseXml(doc, bytes, kSettingsFileName); !parsed) return failure(parsed.error());
    const pugi::xml_node root = doc.document_element();
    for (const SettingsKey& key : kSettingsKeys) {
        // Only a path for which pathText returns a value overrides the default; the rest of the
        // file is not looked at.
        if (auto v = pathText(root, {key.element, key.leaf})) setFromText(s, key, *v);
    }
    return s;
}

QByteArray writeSettings(const StoredSettings& s)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    pugi::xml_node parent;
    for (const SettingsKey& key : kSettingsKeys) {
        // A new element opens only when this row's element differs from the previous row's.
        if (!parent || std::strcmp(parent.name(), key.element) != 0) parent = root.append_child(key.element);
        appendLeaf(parent, key.leaf, settingText(s, key));
    }
    return xmlBytes(doc);
}

SettingsLoad loadSettingsFile(const QString& path)
{
    // With no file the result keeps source Defaults and the constructor's fallbacks.
    SettingsLoad load;
    // A folder in the settings file's place is no settings file, but not
    // nothing either: the user is told, as the settings cannot be saved.
    if (!fileExists(path) && !QFileInfo(path).isDir()) return load;
    // A failed read or a failed parse both end here as Unreadable with the reason; the file itself
    // is not touched.
    const Result<StoredSettings> read = readWholeFile(path).and_then(readSettings);
    if (!read) {
        load.source = SettingsSource::Unreadable;
        load.problem = read.error().reason;
        return load;
    }
    load.values = *read;
    load.source = SettingsSource::File;
    return load;
}

Result<void> saveSettingsFile(const QString& path, const StoredSettings& settings, const QString& busyText,
                              const QString& clearHint)
{
    // Two windows of the tool closing at once must not interleave the check
    // of the old file, its move aside and the write.
    FileLock lock(settingsLockPath(QFileInfo(path).absolutePath()), path);
    // Waits up to kLockWaitMs; empty texts from the caller are replaced by FileLock's own
    // defaults.
    if (!lock.acquire(kLockWaitMs)) {
        return failure(lock.failure(busyText.isEmpty() ? FileLock::defaultBusyText() : busyText,
                                    clearHint.isEmpty() ? FileLock::defaultClearHint() : clearHint));
    }
    if (fileExists(path)) {
        // The old file is checked again under the lock, as another window may have written it
        // since start-up.
        if (!readWholeFile(path).and_then(readSettings)) {
            const QString kept = QFileInfo(path).dir().filePath(kBrokenSettingsFileName);
            // Any earlier .bad copy is removed first, since QFile::rename does not overwrite; only
            // the latest broken file is kept.
            QFile::remove(kept);
            // When the broken file cannot be moved aside, nothing is written, so it is never
            // overwritten.
            if (!QFile::rename(path, kept)) {
                return failure(QStringLiteral("Cannot keep the unreadable settings file \"%1\" as \"%2\".")
                                   .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)));
            }
        }
    }
    // Runs for a missing, good or just moved-aside file alike.
    return writeFileAtomic(path, writeSettings(settings));
}

StoredSettings settingsOf(const ToolState& state)
{
    StoredSettings s;
    // ProjectName has no ToolState pointer in the table, so it comes from the configuration's name
    // here.
    s.projectName = state.configuration.name;
    for (const SettingsKey& key : kSettingsKeys) {
        if (key.stateText) s.*key.text = state.*key.stateText;
        if (key.stateFlag) s.*key.flag = state.*key.stateFlag;
    }
    return s;
}

void applySettings(ToolState& state, const StoredSettings& s)
{
    // The configuration is replaced by one built from the remembered name before the table copies
    // the other values.
    state.configuration = Configuration::remembered(s.projectName);
    for (const SettingsKey& key : kSettingsKeys) {
        if (key.stateText) state.*key.stateText = s.*key.text;
        if (key.stateFlag) state.*key.stateFlag = s.*key.flag;
    }
}

} // namespace cs48213
