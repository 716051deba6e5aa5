#include "report/ReportModule.h"

#include <QGuiApplication>

#include "report/ReportPdf.h"

namespace {

// Drawing needs fonts, not a screen: the offscreen platform draws anywhere,
// also without a desktop session.
QCoreApplication* startApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

const cs48213::ReportModule kModule{
    cs48213::kReportModuleVersion, int(sizeof(cs48213::ReportModule)), startApplication, cs48213::reportPdf,
    cs48213::saveReportPdf,
};

} // namespace

extern "C" Q_DECL_EXPORT const cs48213::ReportModule* cs48213_report_module()
{
    return &kModule;
}
