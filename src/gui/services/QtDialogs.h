#pragma once

#include "gui/services/Dialogs.h"

namespace cs48213::gui {

// Message boxes of the desktop, titled with the software code.
class QtDialogs final : public Dialogs {
public:
    void error(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
};

} // namespace cs48213::gui
