#include "core/config/SettingsFile.h"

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

const QString kOne = QStringLiteral("1");

bool readFlag(pugi::xml_node root, const char* leaf)
{
    return pathText(root, {"lastinternet", leaf}) == kOne;
}

} // namespace

Result<StoredSettings> readSettings(const QByteArray& bytes)
{
    StoredSettings s;
    pugi::xml_document doc;
    if (Result<void> parsed = parseXml(doc, bytes, kSettingsFileName); !parsed) return failure(parsed.error());
    const pugi::xml_node root = doc.document_element();
    if (auto v = pathText(root, {"lastproj", "projectname"})) s.projectName = *v;
    if (auto v = pathText(root, {"lastipadd", "ipaddress"})) s.lastIpAddress = *v;
    if (auto v = pathText(root, {"lastlang", "language"})) s.languageName = *v;
    s.enableInternet = readFlag(root, "enable_internet");
    s.enableUpdateCheck = readFlag(root, "enable_update");
    s.jumpFieldTables = readFlag(root, "enable_jump_field_tables");
    s.doubleClickAutoSize = readFlag(root, "Double_Click_Auto_Size");
    return s;
}

QByteArray writeSettings(const StoredSettings& s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    appendLeaf(root.append_child("lastproj"), "projectname", s.projectName);
    appendLeaf(root.append_child("lastipadd"), "ipaddress", s.lastIpAddress);
    appendLeaf(root.append_child("lastlang"), "language", s.languageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    appendLeaf(internet, "enable_internet", flag(s.enableInternet));
    appendLeaf(internet, "enable_update", flag(s.enableUpdateCheck));
    appendLeaf(internet, "enable_jump_field_tables", flag(s.jumpFieldTables));
    appendLeaf(internet, "Double_Click_Auto_Size", flag(s.doubleClickAutoSize));
    return xmlBytes(doc);
}

SettingsLoad loadSettingsFile(const QString& path)
{
    SettingsLoad load;
    // A folder in the settings file's place is no settings file, but not
    // nothing either: the user is told, as the settings cannot be saved.
    if (!fileExists(path) && !QFileInfo(path).isDir()) return load;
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
    if (!lock.acquire(kLockWaitMs)) {
        return failure(lock.failure(busyText.isEmpty() ? FileLock::defaultBusyText() : busyText,
                                    clearHint.isEmpty() ? FileLock::defaultClearHint() : clearHint));
    }
    if (fileExists(path)) {
        if (!readWholeFile(path).and_then(readSettings)) {
            const QString kept = QFileInfo(path).dir().filePath(kBrokenSettingsFileName);
            QFile::remove(kept);
            if (!QFile::rename(path, kept)) {
                return failure(QStringLiteral("Cannot keep the unreadable settings file \"%1\" as \"%2\".")
                                   .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept)));
            }
        }
    }
    return writeFileAtomic(path, writeSettings(settings));
}

StoredSettings settingsOf(const ToolState& state)
{
    StoredSettings s;
    s.projectName = state.configuration.name;
    s.lastIpAddress = state.lastIpAddress;
    s.languageName = state.languageName;
    s.enableInternet = state.enableInternet;
    s.enableUpdateCheck = state.enableUpdateCheck;
    s.jumpFieldTables = state.jumpFieldTables;
    s.doubleClickAutoSize = state.doubleClickAutoSize;
    return s;
}

void applySettings(ToolState& state, const StoredSettings& s)
{
    state.configuration = Configuration::remembered(s.projectName);
    state.lastIpAddress = s.lastIpAddress;
    state.languageName = s.languageName;
    state.enableInternet = s.enableInternet;
    state.enableUpdateCheck = s.enableUpdateCheck;
    state.jumpFieldTables = s.jumpFieldTables;
    state.doubleClickAutoSize = s.doubleClickAutoSize;
}

} // namespace cs48213
