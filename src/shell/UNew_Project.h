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
    TFNew_Project(AppContext& ctx, QWidget* parent);
    void Set_Lang();

    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

private:
    AppContext& ctx_;
};
