#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

#include "gui/VersionCheck.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ClickLabel;
struct AppContext;

// The options of the tool: its language (picked from pages of flags and
// switched at once in every window), internet access and the check for a
// newer version, and two table options. Everything but the language takes
// effect only through OK. The window also owns the version check that the
// main window's timer runs.
class TFSoftOptions : public QDialog, public VersionCheck {
    Q_OBJECT
public:
    TFSoftOptions(AppContext& ctx, QWidget* parent);

    void Set_Lang();

    // The language list and its pages.
    void Create_Lang_List();
    void Update_Lang_Page(qint32 Num_Page);
    void Btn_NextClick(QObject* sender);
    void LangClick(QObject* sender);

    // The enabling rule of the connection options, and the one click handler
    // of the four check boxes.
    void Update_CheckBox();
    void CB_En_ConClick();

    void Btn_OKClick();

    // Asks the maker's server for the latest version. Waits without freezing
    // the windows; true only when the server names a newer version.
    bool Check_Version() override;
    static qint32 Conv_Version(const QString& Ver_str);
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);

    // The server the version query goes to, "scheme://host[:port]"; the
    // maker's server unless set (the tests point it at a local one).
    void Set_Version_Server(const QString& server) { versionServer_ = server; }
    const QString& Version_Server() const { return versionServer_; }

    qint32 Show_Page = 1;
    QStringList SL_Languages;
    QString Language_In_Use;

    QWidget* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QLabel* L_Sel_Lang;
    ClickLabel* I_L[6];
    ClickLabel* L_L[6];
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    QWidget* TS_Con_Options;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QWidget* TS_Soft_Settings;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QWidget* P_Button;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    int page_count() const;
    QString page_caption(qint32 page, int pages) const;
    QString selected_caption() const;
    void show_flag(int slot, const QString& language);
    QString switch_language(const QString& name);

    AppContext& ctx_;
    QString versionServer_;
    // Flag files already reported as unreadable during this showing.
    QStringList reportedFlags_;
    // The query under way, shared by a check that starts while another waits
    // (a timer tick during the manual check), so only one request runs.
    struct VersionRequest;
    std::shared_ptr<VersionRequest> versionRequest_;
};
