// The update window's Save report button: there once a verdict is shown, and
// it saves the commissioning report where the user says.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "core/config/SettingsFile.h"
#include "gui/UpdateDialog.h"
#include "support/Find.h"
#include "support/GuiApp.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// The tool with "Pumpe Süd 07" open, a serial device, firmware in MASTER
// and a USB adapter on COM33.
struct ReportApp : GuiApp {
    const QString name = QStringLiteral("Pumpe S\u00FCd 07");
    ReportApp()
    {
        root.mkdir(QStringLiteral("PROJECTS/%1/bin").arg(name));
        // Device_Type_Type 0 gives the serial window, and Port_0_DevID 42 comes back in the report
        // as "Device ID 42".
        root.write(QStringLiteral("PROJECTS/%1/ParGen.xml").arg(name),
                   "<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_DevID>42</Port_0_DevID></Par_Gen>");
        StoredSettings s;
        s.projectName = name;
        root.write(kSettingsFileName, writeSettings(s));
        root.write("MASTER/sim48213.sim", "serial firmware");
        // A single described port, COM33, so the run below is made on COM33, which the report must
        // then name.
        ports.ports = {{33, "/dev/ttyUSB0", "FTDI FT232R USB UART (A10K3XYZ)"}};
        start();
    }
    void step3(const std::function<void(UpdateDialog&)>& script)
    {
        // Opens Step 3 from the main window, waits until the update window is active, then runs
        // `script` on it.
        withModal([&] { QTest::mouseClick(find<QPushButton>(*main, "Btn_CreateBin"), Qt::LeftButton); },
                  [&](QDialog& d) {
                      d.activateWindow();
                      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                      script(main->updateDialog());
                  });
    }
};

// Returns the PDF's text with all whitespace collapsed by simplified(), so phrases split over
// lines still match; it returns empty when pdftotext is not found, which the caller turns into a
// skip.
QString pdfText(const QString& pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) return {};
    QProcess p;
    // The "-" argument makes pdftotext write the text to standard output, which is read below.
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST(ReportButton, AppearsWithTheVerdictAndSavesTheReport)
{
    ReportApp app;
    // The target has no extension, so the file found below shows the ".pdf" that is added.
    const QString target = app.root.file("reports for the customer/Pumpe 07");
    // A folder whose name holds spaces, made before the save because the second test shows that a
    // missing folder is not created.
    app.root.mkdir("reports for the customer");
    app.dialogs.saveAnswer = target;
    app.step3([&](UpdateDialog& w) {
        QPushButton* report = find<QPushButton>(w, "Btn_Report");
        // Hidden before any run; it appears only once lastRun() has a value.
        EXPECT_FALSE(report->isVisible());
        EXPECT_EQ(report->text(), QStringLiteral("Save report"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        ASSERT_TRUE(w.lastRun().has_value());
        EXPECT_TRUE(report->isVisible());
        QTest::mouseClick(report, Qt::LeftButton);
    });
    // The question starts in the configuration's folder, named after it.
    ASSERT_FALSE(app.dialogs.shown.empty());
    EXPECT_EQ(app.dialogs.shown.back().kind, FakeDialogs::Kind::SaveFile);
    EXPECT_EQ(app.dialogs.shown.back().text, QStringLiteral("Save the commissioning report"));
    // The suggestion starts with the configuration's folder, then its name and a space; the rest
    // is only checked for its .pdf ending.
    EXPECT_TRUE(app.dialogs.saveSuggested.startsWith(app.root.file(QStringLiteral("PROJECTS/%1/%1 ").arg(app.name))))
        << app.dialogs.saveSuggested.toStdString();
    EXPECT_TRUE(app.dialogs.saveSuggested.endsWith(QStringLiteral(".pdf")));
    // A name without its type gets ".pdf".
    const QByteArray pdf = app.root.read("reports for the customer/Pumpe 07.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
    const QString text = pdfText(app.root.file("reports for the customer/Pumpe 07.pdf"));
    // The skip comes after the %PDF- check, so the saved file is still verified on a machine
    // without pdftotext.
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (apt-get install poppler-utils)";
    EXPECT_TRUE(text.contains(QStringLiteral("Configuration ") + app.name)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Device ID 42"))) << text.toStdString();
    // The update just made is the report's last update.
    EXPECT_TRUE(text.contains(QStringLiteral("COM33"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Succeeded"))) << text.toStdString();
}

TEST(ReportButton, AReportThatCannotBeSavedIsShownAndCancelSavesNothing)
{
    ReportApp app;
    app.step3([&](UpdateDialog& w) {
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        // An empty answer counts as Cancel: nothing is saved and nothing is reported.
        app.dialogs.saveAnswer.clear();
        QTest::mouseClick(find<QPushButton>(w, "Btn_Report"), Qt::LeftButton);
        // The folder does not exist, so this save fails.
        app.dialogs.saveAnswer = app.root.file("no such folder/report.pdf");
        QTest::mouseClick(find<QPushButton>(w, "Btn_Report"), Qt::LeftButton);
    });
    const QStringList texts = app.dialogs.texts();
    // At least the two save questions and the error that follows them.
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("The report could not be saved: "))) << texts.last().toStdString();
    // A failed save does not create the missing folder.
    EXPECT_FALSE(app.root.exists("no such folder"));
}

} // namespace
