#pragma once

#include <QString>
#include <QStringList>

#include "core/util/Result.h"
#include "report/ReportModule.h"

namespace cs48213 {

// The folders the report's drawing module is looked for in, in order: the
// program's own folder (a build, a portable copy), then the library folder
// of an installation, <programFolder>/../<libdir>/cs48213/modules.
QStringList reportModuleFolders(const QString& programFolder);

// The running program's folder, known before Qt is started.
QString programFolderOf(const char* argv0);

// Loads the drawing module from the first of `folders` that holds it, or
// says why it cannot be used. It stays loaded until the program ends.
Result<const ReportModule*> loadReportModule(const QStringList& folders);

} // namespace cs48213
