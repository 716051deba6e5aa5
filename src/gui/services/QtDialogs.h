#pragma once

#include <QMessageBox>

#include "gui/services/Dialogs.h"

namespace cs48213 {
class TextCatalogue;
}

namespace cs48213::gui {

// Message boxes of the desktop, titled with the software code. Their buttons
// read the catalogue given to useTexts at the time the box opens, so they
// speak the language in use; Qt's own words only before there is one.
class QtDialogs final : public Dialogs {
public:
    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;

    void useTexts(const TextCatalogue* texts) { texts_ = texts; }

    // The box as it is shown, not yet open: the icon, the text, and the
    // buttons (OK, or Yes and No with No as default) in the language in use.
    static void prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& text, bool question,
                        const TextCatalogue* texts);

private:
    int show(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool question);

    const TextCatalogue* texts_ = nullptr;
};

} // namespace cs48213::gui
