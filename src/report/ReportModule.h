#pragma once

#include <QByteArray>
#include <QString>

#include "core/config/CommissioningReport.h"
#include "core/util/Result.h"

class QCoreApplication;

namespace cs48213 {

// The report's drawing as a module of its own (cs48213-report), for a
// program that links Qt Core alone: the command line loads it for `report`
// only, so every other command starts without Qt's GUI module and the
// libraries that module pulls in. The windows link the drawing directly
// (report/ReportPdf.h).

// Raised whenever the table below changes, so a module of another build is
// refused instead of being called wrongly.
inline constexpr int kReportModuleVersion = 1;

struct ReportModule {
    int version;   // kReportModuleVersion of the module's build
    int size;      // sizeof(ReportModule) of the module's build
    // Starts the offscreen QGuiApplication that drawing needs; the caller
    // owns it. `argc` must outlive it.
    QCoreApplication* (*startApplication)(int& argc, char** argv);
    // As reportPdf and saveReportPdf of report/ReportPdf.h.
    QByteArray (*pdf)(const CommissioningReport& report);
    Result<void> (*save)(const CommissioningReport& report, const QString& path);
};

// The module's file name without the system's prefix and suffix, and the
// function it exports: `const ReportModule* cs48213_report_module()`.
inline constexpr char kReportModuleName[] = "cs48213-report";
inline constexpr char kReportModuleEntry[] = "cs48213_report_module";
using ReportModuleEntry = const ReportModule* (*)();

} // namespace cs48213
