#pragma once

#include <QDialog>

namespace cs48213 {
struct ProgramRun;
class TextCatalogue;
}

namespace cs48213::gui {

// The update window's Details: the whole output of the last run (as much
// as the tool kept), or why it could not start, read from its last line.
class UpdateOutputDialog : public QDialog {
    Q_OBJECT
public:
    UpdateOutputDialog(const ProgramRun& run, const TextCatalogue& texts, QWidget* parent);
};

} // namespace cs48213::gui
