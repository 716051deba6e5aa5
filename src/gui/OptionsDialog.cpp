#include "gui/OptionsDialog.h"

#include <QBitmap>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/services/Dialogs.h"
#include "gui/services/UrlOpener.h"
#include "gui/AppContext.h"
#include "gui/VersionCheck.h"
#include "gui/widgets/FlagPicture.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/LanguageList.h"
#include "core/texts/LanguageFile.h"
#include "core/texts/WebAddresses.h"
#include "core/util/Files.h"
#include "core/config/ToolState.h"
#include "core/texts/TextIds.h"

namespace cs48213::gui {

namespace {

constexpr QSize kFlagSize(48, 32);

template <class T>
T* makeSlotControl(QWidget* parent, const char* prefix, int slot)
{
    auto* control = new T(parent);
    control->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(slot));
    return control;
}

// Hidden controls keep their place, so the page does not jump as it turns.
void keepPlaceWhenHidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// Flags are drawn transparent where they are painted magenta, the usual key
// colour of bitmaps; a picture with its own alpha channel keeps it. No real
// flag uses magenta, so a flag that fills its picture stays whole.
const QColor kFlagKeyColour(0xFF, 0x00, 0xFF);

QPixmap transparentFlag(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    if (!image.hasAlphaChannel()) {
        pixmap.setMask(pixmap.createMaskFromColor(kFlagKeyColour, Qt::MaskInColor));
    }
    return pixmap;
}

QString flagProblem(const QString& path)
{
    return QStringLiteral("The flag picture \"%1\" cannot be read.").arg(path);
}

} // namespace

OptionsDialog::OptionsDialog(AppContext& ctx, VersionCheck& versionCheck, QWidget* parent)
    : QDialog(parent), ctx_(ctx), versionCheck_(versionCheck)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    buildWindow();
}

void OptionsDialog::buildWindow()
{
    // A fixed dialog with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    const TitlePanel title = makeTitlePanel(this);
    softwareCode_ = title.code;
    softwareDescription_ = title.description;

    tabs_ = makeControl<QTabWidget>(this, "PC_Options");

    buildLanguagePage();
    buildConnectionPage();
    buildTablesPage();

    tabs_->addTab(languagePage_, QString());
    tabs_->addTab(connectionPage_, QString());
    tabs_->addTab(tablesPage_, QString());

    QWidget* buttonPanel = buildButtonPanel();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(title.panel);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->addWidget(tabs_);
    page->addLayout(body);
    page->addWidget(buttonPanel);
    page->setSizeConstraint(QLayout::SetFixedSize);
    tabs_->setMinimumSize(520, 230);

    for (QCheckBox* box : {internetBox_, updateCheckBox_, jumpFieldTablesBox_, doubleClickAutoSizeBox_}) {
        connect(box, &QCheckBox::toggled, this, &OptionsDialog::applyEnablingRule);
    }
    connect(checkNowButton_, &QPushButton::clicked, this, &OptionsDialog::checkForUpdateNow);
    connect(checkResult_, &QLabel::linkActivated, this, &OptionsDialog::openLink);
    connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    languageFiles_.clear();
    setCaption(softwareCode_, ctx_.state.softwareCode);
    tabs_->setTabVisible(tabs_->indexOf(connectionPage_), true);
    checkResult_->hide();
    retranslate();
}

void OptionsDialog::buildLanguagePage()
{
    // Slots 1 to 3 in the left column, 4 to 6 in the right,
    // each label to the right of its flag.
    languagePage_ = makeControl<QWidget>(tabs_, "TS_Language");
    selectedLanguage_ = makeControl<QLabel>(languagePage_, "L_Sel_Lang");
    auto* slotGrid = new QGridLayout;
    slotGrid->setHorizontalSpacing(10);
    slotGrid->setVerticalSpacing(8);
    for (int k = 0; k < kLanguageSlots; ++k) {
        flags_[k] = makeSlotControl<ClickLabel>(languagePage_, "I_L", k + 1);
        names_[k] = makeSlotControl<ClickLabel>(languagePage_, "L_L", k + 1);
        flags_[k]->setFixedSize(kFlagSize);
        flags_[k]->setAlignment(Qt::AlignCenter);
        flags_[k]->setScaledContents(false);
        names_[k]->setMinimumWidth(140);
        names_[k]->setFocusPolicy(Qt::StrongFocus);
        for (ClickLabel* c : {flags_[k], names_[k]}) {
            c->setCursor(Qt::PointingHandCursor);
            keepPlaceWhenHidden(c);
            connect(c, &ClickLabel::clicked, this, [this, k] { pickLanguage(k); });
        }
        const int row = k % 3;
        const int column = k < 3 ? 0 : 2;
        slotGrid->addWidget(flags_[k], row, column);
        slotGrid->addWidget(names_[k], row, column + 1);
    }
    pageCaption_ = makeControl<QLabel>(languagePage_, "L_Page_Lang");
    pageCaption_->setAlignment(Qt::AlignCenter);
    previousButton_ = makeControl<QPushButton>(languagePage_, "Btn_Prev");
    nextButton_ = makeControl<QPushButton>(languagePage_, "Btn_Next");
    for (QPushButton* b : {previousButton_, nextButton_}) {
        keepPlaceWhenHidden(b);
        b->setAutoDefault(false);
    }
    connect(previousButton_, &QPushButton::clicked, this, &OptionsDialog::showPreviousPage);
    connect(nextButton_, &QPushButton::clicked, this, &OptionsDialog::showNextPage);
    auto* paging = new QHBoxLayout;
    paging->addWidget(previousButton_);
    paging->addWidget(pageCaption_, 1);
    paging->addWidget(nextButton_);
    auto* language = new QVBoxLayout(languagePage_);
    language->addWidget(selectedLanguage_);
    language->addLayout(slotGrid);
    language->addStretch();
    language->addLayout(paging);
}

void OptionsDialog::buildConnectionPage()
{
    connectionPage_ = makeControl<QWidget>(tabs_, "TS_Con_Options");
    internetBox_ = makeControl<QCheckBox>(connectionPage_, "CB_En_Con");
    updateCheckBox_ = makeControl<QCheckBox>(connectionPage_, "CB_Update");
    checkNowButton_ = makeControl<QPushButton>(connectionPage_, "Btn_Check_Update");
    checkNowButton_->setAutoDefault(false);
    checkResult_ = makeControl<QLabel>(connectionPage_, "LL_Check_Update");
    checkResult_->setTextFormat(Qt::RichText);
    checkResult_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    checkResult_->setOpenExternalLinks(false);
    keepPlaceWhenHidden(checkResult_);
    auto* check = new QHBoxLayout;
    check->addWidget(checkNowButton_);
    check->addWidget(checkResult_, 1);
    auto* connection = new QVBoxLayout(connectionPage_);
    connection->addWidget(internetBox_);
    connection->addWidget(updateCheckBox_);
    connection->addSpacing(12);
    connection->addLayout(check);
    connection->addStretch();
}

void OptionsDialog::buildTablesPage()
{
    tablesPage_ = makeControl<QWidget>(tabs_, "TS_Soft_Settings");
    jumpFieldTablesBox_ = makeControl<QCheckBox>(tablesPage_, "CB_Soft_Set_Jump_Table");
    doubleClickAutoSizeBox_ = makeControl<QCheckBox>(tablesPage_, "CB_DoubleClick_Auto_Size");
    auto* tables = new QVBoxLayout(tablesPage_);
    tables->addWidget(jumpFieldTablesBox_);
    tables->addWidget(doubleClickAutoSizeBox_);
    tables->addStretch();
}

QWidget* OptionsDialog::buildButtonPanel()
{
    auto* buttonPanel = makeControl<QWidget>(this, "P_Button");
    okButton_ = makeControl<QPushButton>(buttonPanel, "Btn_OK");
    cancelButton_ = makeControl<QPushButton>(buttonPanel, "Btn_Cancel");
    okButton_->setDefault(true);
    auto* buttons = new QHBoxLayout(buttonPanel);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    return buttonPanel;
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    // Restoring a minimised window is not a new showing.
    if (!event->spontaneous()) {
        prepareForShowing();
        centerOnScreen(this);
    }
    QDialog::showEvent(event);
}

void OptionsDialog::prepareForShowing()
{
    languageInUse_ = ctx_.state.languageName;
    reportedFlags_.clear();
    listLanguages();
    applyEnablingRule();
    checkResult_->hide();
    tabs_->setCurrentWidget(languagePage_);
    // Each box that changes runs the enabling rule through its handler.
    internetBox_->setChecked(ctx_.state.enableInternet);
    updateCheckBox_->setChecked(ctx_.state.enableUpdateCheck);
    jumpFieldTablesBox_->setChecked(ctx_.state.jumpFieldTables);
    doubleClickAutoSizeBox_->setChecked(ctx_.state.doubleClickAutoSize);
}

void OptionsDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[TextId::OptionsTitle]);
    tabs_->setAccessibleName(t[TextId::OptionsDescription]);
    setCaption(softwareDescription_, t[TextId::OptionsDescription]);
    tabs_->setTabText(tabs_->indexOf(languagePage_), t[TextId::LanguageTab]);
    tabs_->setTabText(tabs_->indexOf(connectionPage_), t[TextId::ConnectionTab]);
    setCaption(selectedLanguage_, t[TextId::SelectedLanguageCaption]);
    setCaption(pageCaption_, pageCaption(1, 1));
    previousButton_->setText(t[TextId::PreviousButton]);
    nextButton_->setText(t[TextId::NextButton]);
    internetBox_->setText(t[TextId::EnableInternetBox]);
    updateCheckBox_->setText(t[TextId::CheckUpdateAtStartBox]);
    checkNowButton_->setText(t[TextId::CheckUpdateNowButton]);
    okButton_->setText(t[TextId::OptionsOkButton]);
    cancelButton_->setText(t[TextId::OptionsCancelButton]);
    tabs_->setTabText(tabs_->indexOf(tablesPage_), t[TextId::TablesTab]);
    jumpFieldTablesBox_->setText(t[TextId::JumpFieldBox]);
    doubleClickAutoSizeBox_->setText(t[TextId::DoubleClickAutoSizeBox]);
}

int OptionsDialog::pageCount() const
{
    return languagePageCount(int(languageFiles_.size()));
}

QString OptionsDialog::pageCaption(int page, int pages) const
{
    const TextCatalogue& t = ctx_.catalogue;
    return t[TextId::PageCaption] + QString::number(page) + t[TextId::PageSeparator] + QString::number(pages);
}

QString OptionsDialog::selectedCaption() const
{
    return ctx_.catalogue[TextId::SelectedLanguageCaption] + languageInUse_;
}

void OptionsDialog::listLanguages()
{
    languageFiles_ = listLanguageFiles(languageFolders(ctx_.state));
    page_ = 1;
    showLanguagePage(1);
}

void OptionsDialog::showLanguagePage(int page)
{
    const int count = int(languageFiles_.size());
    const int pages = languagePageCount(count);
    setCaption(selectedLanguage_, selectedCaption());
    setCaption(pageCaption_, pageCaption(page, pages));
    previousButton_->setVisible(page != 1);
    nextButton_->setVisible(page != pages);
    const qint64 first = qint64(page - 1) * kLanguageSlots;
    const qint64 onPage = std::min<qint64>(kLanguageSlots, count - first);
    QStringList unreadable;
    for (int k = 0; k < kLanguageSlots; ++k) {
        const bool shown = k < onPage;
        flags_[k]->setVisible(shown);
        names_[k]->setVisible(shown);
        if (!shown) continue;
        const QString name = languageFiles_[first + k].chopped(4);
        setCaption(names_[k], name);
        flags_[k]->setAccessibleName(name);
        names_[k]->setToolTip(QString());
        const QString flag = showFlag(k, name);
        if (!flag.isEmpty()) unreadable << flag;
    }
    // The page is placed in full before any box about it comes up, so no
    // half-turned page stands behind the box.
    if (QLayout* layout = languagePage_->layout()) layout->activate();
    for (const QString& problem : unreadable) {
        // A flag that is not a picture is reported once a showing.
        if (reportedFlags_.contains(problem)) continue;
        reportedFlags_ << problem;
        ctx_.platform.dialogs->error(this, problem);
    }
}

QString OptionsDialog::showFlag(int slot, const QString& language)
{
    const QString path = flagPicturePath(languageFolders(ctx_.state), language);
    if (path.isEmpty()) {
        flags_[slot]->clear();
        flags_[slot]->hide();
        return {};
    }
    // Read as every other file is: a FIFO or a link to a device must not
    // hang the window or fill the memory.
    const Result<QByteArray> file = readWholeFile(path);
    // Bounded before decoding: a small file may claim a picture of millions
    // of pixels.
    const Result<QImage> image = file ? decodeFlagPicture(*file) : Result<QImage>(failure(file.error()));
    if (!image) {
        // The language stays offered by its name, whose hint names the file.
        flags_[slot]->clear();
        flags_[slot]->hide();
        // The reader's reason (a FIFO, a device) says more than "cannot be read".
        const QString problem = file ? flagProblem(path) + u' ' + errorMessage(image.error(), ctx_.catalogue)
                                     : errorMessage(file.error(), ctx_.catalogue);
        names_[slot]->setToolTip(problem);
        return problem;
    }
    flags_[slot]->setPixmap(transparentFlag(*image));
    return {};
}

void OptionsDialog::showNextPage()
{
    if (pageCount() >= page_ + 1) ++page_;
    showLanguagePage(page_);
}

void OptionsDialog::showPreviousPage()
{
    if (page_ >= 2) --page_;
    showLanguagePage(page_);
}

void OptionsDialog::pickLanguage(int slot)
{
    const qint64 i = qint64(page_ - 1) * kLanguageSlots + slot;
    if (i < 0 || i >= languageFiles_.size()) return;
    const QString name = languageFiles_[i].chopped(4);

    const TextCatalogue& t = ctx_.catalogue;
    const QString question = t[TextId::ChangeLanguageQuestion] + languageInUse_ + t[TextId::ChangeLanguageTo] + name
                             + t[TextId::ChangeLanguageEnd];
    if (!ctx_.platform.dialogs->confirm(this, question)) return;

    QStringList warnings;
    const QString error = switchLanguage(name, &warnings);
    if (!error.isEmpty()) ctx_.platform.dialogs->error(this, error);
    if (!warnings.isEmpty()) ctx_.platform.dialogs->warning(this, warnings.join(u'\n'));
    retranslate();
    emit languageChanged();
    setCaption(selectedLanguage_, selectedCaption());
    setCaption(pageCaption_, pageCaption(page_, pageCount()));
}

// Loads the catalogue of `name` while LanguageName, which the settings file
// stores, keeps naming the language in use until OK.
QString OptionsDialog::switchLanguage(const QString& name, QStringList* warnings)
{
    ToolState& s = ctx_.state;
    const QString previous = languageInUse_;
    const QString kept = s.languageName;
    languageInUse_ = name;
    s.languageName = name;
    const Result<void> loaded = loadLanguage(ctx_.catalogue, s, warnings);
    QString error = loaded ? QString() : errorMessage(loaded.error(), ctx_.catalogue);
    // A file removed since the list was made falls back to English; the
    // window then names the language really loaded.
    languageInUse_ = s.languageName;
    if (!error.isEmpty()) {
        // The picked file cannot be read: the tool goes back to the language
        // it showed before the pick instead of staying on bare defaults.
        s.languageName = previous;
        if (const Result<void> again = loadLanguage(ctx_.catalogue, s); !again) {
            error += QLatin1Char('\n') + errorMessage(again.error(), ctx_.catalogue);
        }
        languageInUse_ = s.languageName;
    }
    s.languageName = kept;
    return error;
}

void OptionsDialog::applyEnablingRule()
{
    updateCheckBox_->setEnabled(internetBox_->isChecked());
    checkNowButton_->setEnabled(updateCheckBox_->isEnabled() && updateCheckBox_->isChecked());
}

void OptionsDialog::acceptOptions()
{
    ToolState& s = ctx_.state;
    s.languageName = languageInUse_;
    s.enableInternet = internetBox_->isChecked();
    // Stored as shown even while disabled: the choice comes back with internet.
    s.enableUpdateCheck = updateCheckBox_->isChecked();
    emit optionsAccepted();
    s.jumpFieldTables = jumpFieldTablesBox_->isChecked();
    s.doubleClickAutoSize = doubleClickAutoSizeBox_->isChecked();
    accept();
}

void OptionsDialog::checkForUpdateNow()
{
    const TextCatalogue& t = ctx_.catalogue;
    // The result of an earlier check must not stand beside the new one's
    // progress box as if it were its answer.
    checkResult_->clear();
    checkResult_->hide();
    QWidget* waitOwner = isVisible() ? static_cast<QWidget*>(this) : parentWidget();
    // Catalogue texts go into the rich-text label as text, never as markup.
    if (versionCheck_.newerVersionAvailable(waitOwner)) {
        checkResult_->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                  .arg(downloadPageAddress(), t[TextId::OptionsNewVersionLink].toHtmlEscaped()));
    } else {
        checkResult_->setText(t[TextId::NoUpdateAvailable].toHtmlEscaped());
    }
    checkResult_->show();
}

void OptionsDialog::openLink(const QString& link)
{
    ctx_.platform.urls->open(link);
}

} // namespace cs48213::gui
