#pragma once

#include <QString>

namespace cs48213 {

// The names of the tool's folders and files. They never change: the update
// programs, older versions of the tool and the technicians' own scripts find
// the files by them. (Each file's reader and writer keeps the names of the
// files that only it touches: Cantavo.xml, Ethernet_Update.xml,
// update-log.jsonl.)

// In the tool's folder.
inline const QString kMasterFolder = QStringLiteral("MASTER");
inline const QString kProjectsFolder = QStringLiteral("PROJECTS");
inline const QString kLanguageFolder = QStringLiteral("LANGUAGE");

// In a configuration's folder PROJECTS/<name>.
inline const QString kParGenFileName = QStringLiteral("ParGen.xml");
inline const QString kImageFolder = QStringLiteral("bin");
inline const QString kBankFileName = QStringLiteral("bank.bin");
inline const QString kBankKFileName = QStringLiteral("bankK.bin");
inline const QString kPreviousImagesFolder = QStringLiteral("previous");   // inside bin/

// The images as the configuration's folder names them: "bin/bank.bin".
inline const QString kBankInFolder = kImageFolder + u'/' + kBankFileName;
inline const QString kBankKInFolder = kImageFolder + u'/' + kBankKFileName;

} // namespace cs48213
