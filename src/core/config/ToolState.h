#pragma once

#include <optional>

#include <QString>
#include <QStringView>

namespace cs48213 {

// The application-wide values. One instance lives for the whole run and every
// window reads and writes it directly. Folder texts carry no trailing separator;
// a configuration is open exactly when ProjectDir is not empty.
struct ToolState {
    QString ProjectName;
    QString ProjectDir;
    QString projectsDir;
    QString exeDir;
    QString masterDir;
    QString languageDir;
    QString installedLanguageDir;   // <prefix>/share/cs48213/LANGUAGE of an installation, or empty
    QString mainTitle;
    QString softwareCode;
    QString softwareDescription;
    QString lastIpAddress;
    qint32 lastUpdateOption = 0;
    bool lastReadBack = false;
    QString languageName;
    bool enableInternet = false;
    bool enableUpdateCheck = false;
    bool jumpFieldTables = false;
    bool doubleClickAutoSize = false;
    QString ParGenFile;
};

// Product texts. The main window copies them into ToolState at start-up.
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
qint32 toIntDef(QStringView text, qint32 def);

// A signed decimal integer: an optional sign and at least one digit, nothing
// else; nothing when the text is not one or lies outside the signed 32-bit range.
std::optional<qint32> signedDecimal(QStringView text);

// Removes every character of code 32 or less from both ends.
QString trimBlanks(QStringView text);

// Capitals of the ASCII letters a to z only; every other character stays.
QString asciiUpper(QStringView text);

// Joins a folder and a name with the platform's separator.
QString joinPath(const QString& dir, const QString& name);

// True when `name` names an entry directly inside a folder: not empty, not
// "." or "..", and free of path separators and NUL. Names read from files
// (language, remembered configuration) must pass this before they become paths.
bool isEntryName(const QString& name);

// True when `path` is an existing regular file (a folder of that name is not).
bool fileExists(const QString& path);
// True when anything at all has this name, a dangling symbolic link included.
bool entryExists(const QString& path);
bool folderExists(const QString& path);

} // namespace cs48213
