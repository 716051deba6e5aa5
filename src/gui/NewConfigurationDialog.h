#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cs48213::gui {

struct AppContext;

// Creates a configuration folder inside PROJECTS; the owner makes it the open
// one when told through configurationCreated.
class NewConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{331, 162};

    NewConfigurationDialog(AppContext& ctx, QWidget* parent);
    void retranslate();

signals:
    // The folder of `name` exists now; emitted before the dialog closes.
    void configurationCreated(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void prepareForShowing();
    // OK, and Enter in the name field: creates the folder or shows why not.
    void createConfiguration();

    AppContext& ctx_;
    QLabel* softwareCode_;
    QLabel* softwareDescription_;
    QLabel* nameCaption_;     // Label1
    QLineEdit* nameEdit_;     // E_New_Proj
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace cs48213::gui
