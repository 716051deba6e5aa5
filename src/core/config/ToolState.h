#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// The application-wide values. One instance lives for the whole run and every
// window reads and writes it directly. Folder texts carry no trailing separator;
// a configuration is open exactly when ProjectDir is not empty.
struct CommonState {
    QString ProjectName;
    QString ProjectDir;
    QString ProjectsDir;
    QString ExeDir;
    QString MasterDir;
    QString LanguageDir;
    QString MainTitle;
    QString SoftwareCode;
    QString SoftwareDescription;
    QString LastIpAddress;
    qint32 LastUpdateOption = 0;
    bool LastReadBack = false;
    QString LanguageName;
    bool EnableInternet = false;
    bool EnableUpdateCheck = false;
    bool JumpFieldTables = false;
    bool DoubleClickAutoSize = false;
    QString ParGenFile;
};

// Product texts. The main window copies them into CommonState at start-up.
inline const QString kSoftwareCodeText = QStringLiteral("CS48213");
inline const QString kSoftwareDescriptionText =
    QStringLiteral("Vadezo Zuruz / Oruvaz Uzudu - Vuredazez");
inline const QString kMainTitleText =
    QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave ");
inline const QString kDefaultIpAddress = QStringLiteral("192.168.2.205");
inline const QString kDefaultLanguage = QStringLiteral("English");

// Integer conversion with a default: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Anything else (trailing blanks included), and values outside the signed
// 32-bit range, give `def`.
qint32 to_int_def(QStringView text, qint32 def);

// A signed decimal integer: an optional sign and at least one digit, nothing
// else; nothing when the text is not one or lies outside the signed 32-bit range.
std::optional<qint32> signed_decimal(QStringView text);

// Removes every character of code 32 or less from both ends.
QString trim_blanks(QStringView text);

// Capitals of the ASCII letters a to z only; every other character stays.
QString ascii_upper(QStringView text);

// Joins a folder and a name with the platform's separator.
QString join_path(const QString& dir, const QString& name);

// True when `name` names an entry directly inside a folder: not empty, not
// "." or "..", and free of path separators and NUL. Names read from files
// (language, remembered configuration) must pass this before they become paths.
bool is_entry_name(const QString& name);

// True when `path` is an existing regular file (a folder of that name is not).
bool file_exists(const QString& path);
// True when anything at all has this name, a dangling symbolic link included.
bool entry_exists(const QString& path);
bool folder_exists(const QString& path);
