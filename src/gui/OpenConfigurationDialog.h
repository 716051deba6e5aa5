#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
struct AppContext;

// Lists the configurations inside PROJECTS and returns the chosen name.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{377, 351};

    TFOpenConf(AppContext& ctx, QWidget* parent);
    void Set_Lang();
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString& name) const;
    void ListBox1Click();

    // The configuration names found at the last showing, in list order.
    QStringList SL;
    // The chosen name; kept between showings, empty before the first choice.
    QString Name_Conf;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();

    AppContext& ctx_;
};
