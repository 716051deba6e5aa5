/*
 * Shows the desktop's modal message boxes and the save dialog. Each message method passes an icon
 * and a question flag to show. show builds a box on the stack, has prepare set its title, text and
 * buttons, and returns the button exec reports.
 */
#include "gui/services/QtDialogs.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "core/config/Product.h"
#include "core/texts/TextCatalogue.h"

namespace cs48213::gui {

namespace {

// Qt's own word stays when there is no catalogue, when the box has no such button, or when the
// catalogue's text is blank or only spaces.
void setButtonText(QMessageBox& box, QMessageBox::StandardButton which, const TextCatalogue* texts, TextId id)
{
    QAbstractButton* button = box.button(which);
    if (!button || !texts) return;
    const QString text = (*texts)[id];
    if (!text.trimmed().isEmpty()) button->setText(text);
}

} // namespace

void QtDialogs::prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& text, bool question,
                        const TextCatalogue* texts)
{
    box.setIcon(icon);
    box.setWindowTitle(kSoftwareCodeText);
    box.setText(text);
    if (question) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // With No as the default, pressing Enter on a question declines it.
        box.setDefaultButton(QMessageBox::No);
        setButtonText(box, QMessageBox::Yes, texts, TextId::MessageYesButton);
        setButtonText(box, QMessageBox::No, texts, TextId::MessageNoButton);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        setButtonText(box, QMessageBox::Ok, texts, TextId::MessageOkButton);
    }
}

int QtDialogs::show(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool question)
{
    QMessageBox box(parent);
    prepare(box, icon, text, question, texts_);
    // Only confirm uses the returned button code; the one-button boxes discard it.
    return box.exec();
}

void QtDialogs::error(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Critical, text, false);
}

void QtDialogs::warning(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Warning, text, false);
}

void QtDialogs::information(QWidget* parent, const QString& text)
{
    show(parent, QMessageBox::Information, text, false);
}

bool QtDialogs::confirm(QWidget* parent, const QString& text)
{
    return show(parent, QMessageBox::Question, text, true) == QMessageBox::Yes;
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

} // namespace cs48213::gui
