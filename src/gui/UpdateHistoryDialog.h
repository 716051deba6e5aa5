#pragma once

#include <QDialog>

namespace cs48213 {
struct UpdateLogRead;
class TextCatalogue;
}

namespace cs48213::gui {

// The update window's History: the hand-offs of the open configuration's
// update log, newest first, as wide as its columns where the screen allows.
class UpdateHistoryDialog : public QDialog {
    Q_OBJECT
public:
    UpdateHistoryDialog(const UpdateLogRead& log, const TextCatalogue& texts, QWidget* parent);
};

} // namespace cs48213::gui
