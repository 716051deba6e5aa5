#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
struct AppContext;

// Creates a configuration folder inside PROJECTS and makes it the open one.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{331, 162};

    TFNew_Project(AppContext& ctx, QWidget* parent);
    void Set_Lang();
    void Btn_OKClick();
    // A character typed in E_New_Proj; Enter (13) is taken as OK and
    // swallowed (set to the null character).
    void E_New_ProjKeyPress(QChar& key);

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    AppContext& ctx_;
};
