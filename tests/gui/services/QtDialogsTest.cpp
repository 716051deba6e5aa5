/*
 * Tests that QtDialogs builds its message boxes from a loaded language catalogue. shippedLanguage
 * fills the default texts and then reads a shipped .lng file over them, the way the tool loads a
 * language. For each language, withModal opens a box, inspects its visible buttons and clicks one,
 * and the test then checks the returned answer. A last test checks, through prepare, that a
 * question's default button is No.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "core/texts/LanguageFile.h"
#include "gui/services/QtDialogs.h"
#include "support/GuiApp.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// A shipped language as the tool loads it.
TextCatalogue shippedLanguage(const char* name)
{
    TextCatalogue texts;
    fillDefaultTexts(texts);
    // The defaults go in first, so any text the file lacks keeps its default value.
    const Result<void> read = readLanguageFile(texts, QStringLiteral(CS_BIN_DIR "/LANGUAGE/") + QString::fromUtf8(name));
    // EXPECT rather than ASSERT, since this helper returns a value; a failed read still returns
    // the defaults.
    EXPECT_TRUE(read.has_value()) << name;
    return texts;
}

QStringList buttonTexts(QDialog& box)
{
    QStringList texts;
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
        // Only visible buttons count, and the '&' mnemonic marks are removed so the plain words
        // can be compared.
        if (b->isVisible()) texts << b->text().remove(u'&');
    }
    // Sorting makes the comparison ignore button order, which is why each yes/no list below is
    // written alphabetically, e.g. "No" before "Sí".
    texts.sort();
    return texts;
}

// The buttons of every message box speak the language of the windows, the
// Spanish "Aceptar" included; the answer is the button pressed.
TEST(QtDialogs, ButtonsComeFromTheCatalogue)
{
    struct Case {
        const char* language;
        QStringList ok;
        QStringList yesNo;
    };
    const Case cases[] = {
        {"Español.lng", {QStringLiteral("Aceptar")}, {QStringLiteral("No"), QStringLiteral("Sí")}},
        {"Deutsch.lng", {QStringLiteral("OK")}, {QStringLiteral("Ja"), QStringLiteral("Nein")}},
        {"Italiano.lng", {QStringLiteral("OK")}, {QStringLiteral("No"), QStringLiteral("Sì")}},
        {"Français.lng", {QStringLiteral("OK")}, {QStringLiteral("Non"), QStringLiteral("Oui")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const TextCatalogue texts = shippedLanguage(c.language);
        QtDialogs dialogs;
        dialogs.useTexts(&texts);
        // got starts as the opposite of the expected answer, so a confirm that never set it would
        // fail.
        for (const bool answer : {true, false}) {
            bool got = !answer;
            withModal([&] { got = dialogs.confirm(nullptr, QStringLiteral("?")); },
                      [&](QDialog& box) {
                          EXPECT_EQ(buttonTexts(box), c.yesNo);
                          auto& message = static_cast<QMessageBox&>(box);
                          // The cast relies on the modal opened by confirm being a QMessageBox.
                          QTest::mouseClick(message.button(answer ? QMessageBox::Yes : QMessageBox::No),
                                            Qt::LeftButton);
                      });
            EXPECT_EQ(got, answer);
        }
        // Error, warning and information boxes each show just the one OK button, in the
        // catalogue's wording.
        const std::function<void()> boxes[] = {[&] { dialogs.error(nullptr, QStringLiteral("e")); },
                                               [&] { dialogs.warning(nullptr, QStringLiteral("w")); },
                                               [&] { dialogs.information(nullptr, QStringLiteral("i")); }};
        for (const auto& open : boxes) {
            withModal(open, [&](QDialog& box) { EXPECT_EQ(buttonTexts(box), c.ok); });
        }
    }
}

// Enter on a question answers No: a question never does the risky thing by
// accident, in any language.
TEST(QtDialogs, AQuestionDefaultsToNo)
{
    const TextCatalogue texts = shippedLanguage("Deutsch.lng");
    QMessageBox box;
    QtDialogs::prepare(box, QMessageBox::Question, QStringLiteral("?"), true, &texts);
    // Checked before the dereference below.
    ASSERT_NE(box.defaultButton(), nullptr);
    EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("Nein"));
}

} // namespace
