#pragma once

#include <array>

#include <QDialog>
#include <QStringList>

#include "core/texts/LanguageList.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace cs48213::gui {

class ClickLabel;
struct AppContext;
class VersionCheck;

// The options of the tool: its language (picked from pages of flags and
// switched at once in every window), internet access and the check for a
// newer version, and two table options. Everything but the language takes
// effect only through OK.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // `versionCheck` answers the check button.
    OptionsDialog(AppContext& ctx, VersionCheck& versionCheck, QWidget* parent);

    void retranslate();

    // The language files listed at this showing, and the page of them shown.
    const QStringList& languageFiles() const { return languageFiles_; }
    int currentPage() const { return page_; }
    // The language the window shows in; the settings take it only on OK.
    const QString& languageInUse() const { return languageInUse_; }
    // Next and Prev; neither goes past the first or the last page.
    void showNextPage();
    void showPreviousPage();

    // Btn_Check_Update: asks at once and shows the answer as a link or a text.
    void checkForUpdateNow();

signals:
    // A language was picked and its catalogue loaded: every window takes its texts.
    void languageChanged();
    // OK took the options into the settings; emitted before the dialog closes.
    void optionsAccepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    // The pages of PC_Options and the panel of OK and Cancel.
    void buildLanguagePage();
    void buildConnectionPage();
    void buildTablesPage();
    QWidget* buildButtonPanel();
    void prepareForShowing();
    void listLanguages();
    void showLanguagePage(int page);
    void pickLanguage(int slot);
    // The error that kept the pick from loading, or nothing; texts cut to
    // their longest length are named in `warnings`.
    QString switchLanguage(const QString& name, QStringList* warnings);
    // CB_Update needs internet access; the check button needs both.
    void applyEnablingRule();
    void acceptOptions();
    void openLink(const QString& link);
    int pageCount() const;
    QString pageCaption(int page, int pages) const;
    QString selectedCaption() const;
    // Shows the flag of `language` in `slot`; returns the flag file that
    // cannot be read as a picture, else an empty text.
    QString showFlag(int slot, const QString& language);

    AppContext& ctx_;
    VersionCheck& versionCheck_;
    int page_ = 1;
    QStringList languageFiles_;
    QString languageInUse_;
    // Flag files already reported as unreadable during this showing.
    QStringList reportedFlags_;

    QLabel* softwareCode_;
    QLabel* softwareDescription_;
    QTabWidget* tabs_;                        // PC_Options
    QWidget* languagePage_;                   // TS_Language
    QLabel* selectedLanguage_;                // L_Sel_Lang
    std::array<ClickLabel*, kLanguageSlots> flags_;   // I_L1 .. I_L6
    std::array<ClickLabel*, kLanguageSlots> names_;   // L_L1 .. L_L6
    QLabel* pageCaption_;                     // L_Page_Lang
    QPushButton* previousButton_;
    QPushButton* nextButton_;
    QWidget* connectionPage_;                 // TS_Con_Options
    QCheckBox* internetBox_;                  // CB_En_Con
    QCheckBox* updateCheckBox_;               // CB_Update
    QPushButton* checkNowButton_;             // Btn_Check_Update
    QLabel* checkResult_;                     // LL_Check_Update
    QWidget* tablesPage_;                     // TS_Soft_Settings
    QCheckBox* jumpFieldTablesBox_;           // CB_Soft_Set_Jump_Table
    QCheckBox* doubleClickAutoSizeBox_;       // CB_DoubleClick_Auto_Size
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace cs48213::gui
