#pragma once

#include <QString>

class QWidget;

namespace cs48213::gui {

// Modal message boxes. Every user-facing message goes through this interface,
// so tests can record what was shown and answer questions.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // One OK button each.
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    // Yes / No; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Asks where to save a file, starting at `suggested` (a path); the path
    // chosen, or an empty text when the user cancels.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};

} // namespace cs48213::gui
