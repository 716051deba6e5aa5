#include "core/config/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/config/ToolState.h"
#include "core/util/Xml.h"

namespace {

const QString kOne = QStringLiteral("1");

bool read_flag(pugi::xml_node root, const char* leaf)
{
    return path_text(root, {"lastinternet", leaf}) == kOne;
}

} // namespace

StoredSettings read_settings(const QByteArray& bytes, QString* error)
{
    StoredSettings s;
    pugi::xml_document doc;
    const QString problem = parse_xml(doc, bytes, kSettingsFileName);
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return s;
    }
    if (error) error->clear();
    const pugi::xml_node root = doc.document_element();
    if (auto v = path_text(root, {"lastproj", "projectname"})) s.ProjectName = *v;
    if (auto v = path_text(root, {"lastipadd", "ipaddress"})) s.LastIpAddress = *v;
    if (auto v = path_text(root, {"lastlang", "language"})) s.LanguageName = *v;
    s.EnableInternet = read_flag(root, "enable_internet");
    s.EnableUpdateCheck = read_flag(root, "enable_update");
    s.JumpFieldTables = read_flag(root, "enable_jump_field_tables");
    s.DoubleClickAutoSize = read_flag(root, "Double_Click_Auto_Size");
    return s;
}

QByteArray write_settings(const StoredSettings& s)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    append_leaf(root.append_child("lastproj"), "projectname", s.ProjectName);
    append_leaf(root.append_child("lastipadd"), "ipaddress", s.LastIpAddress);
    append_leaf(root.append_child("lastlang"), "language", s.LanguageName);
    pugi::xml_node internet = root.append_child("lastinternet");
    append_leaf(internet, "enable_internet", flag(s.EnableInternet));
    append_leaf(internet, "enable_update", flag(s.EnableUpdateCheck));
    append_leaf(internet, "enable_jump_field_tables", flag(s.JumpFieldTables));
    append_leaf(internet, "Double_Click_Auto_Size", flag(s.DoubleClickAutoSize));
    return xml_bytes(doc);
}

SettingsLoad load_settings_file(const QString& path)
{
    SettingsLoad load;
    if (!file_exists(path)) return load;
    const FileRead file = read_whole_file(path);
    if (!file.error.isEmpty()) {
        load.source = SettingsSource::Unreadable;
        load.problem = file.error;
        return load;
    }
    QString problem;
    load.values = read_settings(file.data, &problem);
    if (!problem.isEmpty()) {
        load.source = SettingsSource::Unreadable;
        load.problem = problem;
        return load;
    }
    load.source = SettingsSource::File;
    return load;
}

QString save_settings_file(const QString& path, const StoredSettings& settings, const QString& busyText)
{
    // Two windows of the tool closing at once must not interleave the check
    // of the old file, its move aside and the write.
    FileLock lock(settings_lock_path(QFileInfo(path).absolutePath()), path);
    if (!lock.acquire(kLockWaitMs)) {
        return lock.failure(busyText.isEmpty() ? FileLock::defaultBusyText() : busyText);
    }
    if (file_exists(path)) {
        const FileRead current = read_whole_file(path);
        QString problem;
        if (current.error.isEmpty()) read_settings(current.data, &problem);
        if (!current.error.isEmpty() || !problem.isEmpty()) {
            const QString kept = QFileInfo(path).dir().filePath(kBrokenSettingsFileName);
            QFile::remove(kept);
            if (!QFile::rename(path, kept)) {
                return QStringLiteral("Cannot keep the unreadable settings file \"%1\" as \"%2\".")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept));
            }
        }
    }
    return write_file_atomic(path, write_settings(settings));
}

StoredSettings settings_of(const CommonState& state)
{
    StoredSettings s;
    s.ProjectName = state.ProjectName;
    s.LastIpAddress = state.LastIpAddress;
    s.LanguageName = state.LanguageName;
    s.EnableInternet = state.EnableInternet;
    s.EnableUpdateCheck = state.EnableUpdateCheck;
    s.JumpFieldTables = state.JumpFieldTables;
    s.DoubleClickAutoSize = state.DoubleClickAutoSize;
    return s;
}

void apply_settings(CommonState& state, const StoredSettings& s)
{
    state.ProjectName = s.ProjectName;
    state.LastIpAddress = s.LastIpAddress;
    state.LanguageName = s.LanguageName;
    state.EnableInternet = s.EnableInternet;
    state.EnableUpdateCheck = s.EnableUpdateCheck;
    state.JumpFieldTables = s.JumpFieldTables;
    state.DoubleClickAutoSize = s.DoubleClickAutoSize;
}
