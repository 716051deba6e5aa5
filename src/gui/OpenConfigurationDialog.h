#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace cs48213::gui {

struct AppContext;

// Lists the configurations inside PROJECTS and returns the chosen name.
class OpenConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{377, 351};

    OpenConfigurationDialog(AppContext& ctx, QWidget* parent);
    void retranslate();

    // The configuration names found at the last showing, in list order.
    const QStringList& configurations() const { return configurations_; }
    // The chosen name; kept between showings, empty before the first choice.
    const QString& chosenName() const { return chosenName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void prepareForShowing();
    void takeSelectedLine();

    AppContext& ctx_;
    QStringList configurations_;
    QString chosenName_;

    QLabel* softwareCode_;
    QLabel* softwareDescription_;
    QLabel* listCaption_;     // Label1
    QListWidget* list_;       // ListBox1
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace cs48213::gui
