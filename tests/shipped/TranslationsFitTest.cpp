// No shipped translation is cut off where the windows give a text a fixed
// room: the main window's 170-pixel step buttons and the parameter window's
// label column. Measured with the fonts setup.sh installs, offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <ostream>

#include "gui/ParametersDialog.h"
#include "support/GuiApp.h"

using namespace cs48213;

void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace {

QStringList languageFiles()
{
    QStringList files{QStringLiteral(CS_BIN_DIR "/LANGUAGE/English.lng")};
    const QDir shipped(QStringLiteral(CS_SOURCE_DATA_DIR "/LANGUAGE"));
    for (const QString& name : shipped.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name)) {
        files << shipped.filePath(name);
    }
    return files;
}

std::string asciiName(const testing::TestParamInfo<QString>& info)
{
    const QString decomposed = QFileInfo(info.param).completeBaseName().normalized(QString::NormalizationForm_D);
    std::string name;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber() && c.unicode() < 128) name += char(c.unicode());
    }
    return name;
}

class TranslationFits : public testing::TestWithParam<QString> {
protected:
    void SetUp() override
    {
        QFile file(GetParam());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.errorString());
        // The tool starts in English; a translation saved as English.lng is what it loads.
        app_.root.write(QStringLiteral("LANGUAGE/English.lng"), file.readAll());
    }

    GuiApp app_;
};

TEST_P(TranslationFits, OnTheMainWindowsStepButtons)
{
    auto& main = app_.start();
    // The translation is what the windows show, not the built-in English.
    if (QFileInfo(GetParam()).completeBaseName() != u"English") {
        EXPECT_NE(main.template findChild<QPushButton*>(QStringLiteral("Btn_New"))->text(),
                  QStringLiteral("New Configuration"));
    }
    for (const char* name : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin"}) {
        auto* button = main.template findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_LE(button->sizeHint().width(), button->width()) << name << ": \"" << qPrintable(button->text()) << '"';
    }
}

TEST_P(TranslationFits, InTheParameterWindowsLabelColumn)
{
    // The parameter window as the main window's parameter step (Step 2) first makes it.
    QWidget* window = &app_.start().parametersDialog();
    for (const char* name : {"L_Device_Type_Type", "L_Port0_Baudrate", "L_Port0_Parity", "L_Port0_Device_ID",
                             "L_Port1_Serial", "L_Port1_Baudrate", "L_Port1_Parity", "L_Port1_Device_ID",
                             "L_Options_Offset_Registers", "L_Options_Offset_Status", "L_Ethernet_IP",
                             "L_Ethernet_SM"}) {
        auto* label = window->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        ASSERT_FALSE(label->text().trimmed().isEmpty()) << name;
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
            << name << ": \"" << qPrintable(label->text()) << '"';
    }
    auto* gateway = window->findChild<QCheckBox*>(QStringLiteral("CB_Ethernet_En_GAT"));
    ASSERT_NE(gateway, nullptr);
    EXPECT_LE(gateway->sizeHint().width(), gateway->width()) << '"' << qPrintable(gateway->text()) << '"';
}

INSTANTIATE_TEST_SUITE_P(Shipped, TranslationFits, testing::ValuesIn(languageFiles()), asciiName);

} // namespace
