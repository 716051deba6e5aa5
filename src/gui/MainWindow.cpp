/*
 * Builds a fixed page of step buttons and runs the tool's start-up from the constructor: the page
 * first, then folders and settings, the update timer, and the language and product texts. Each
 * problem found is kept for reportStartupProblems to show later. Dialogs are made by their
 * accessors on first use, parented to the window and connected once to its slots, and
 * retranslateWindows reaches only those already made. The steps that need an open configuration
 * check for one and hold its file lock while their dialog runs modally. applyTimerRule starts and
 * stops the update timer, checkForUpdate reschedules it, and closing the window writes the
 * settings.
 */
#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTimer>

#include "core/BuildConfig.h"
#include "core/config/CommissioningReport.h"
#include "core/config/Configurations.h"
#include "core/startup/Startup.h"
#include "core/util/FileLock.h"
#include "core/image/DeviceImage.h"
#include "core/update/HandOffPlan.h"
#include "core/update/UpdateLog.h"
#include "gui/AboutDialog.h"
#include "gui/AppContext.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"
#include "gui/UpdateHistoryDialog.h"
#include "gui/UpdateOutputDialog.h"
#include "gui/VersionCheck.h"
#include "gui/services/BusyWait.h"
#include "gui/services/Dialogs.h"
#include "gui/services/ServerVersionCheck.h"
#include "gui/services/UrlOpener.h"
#include "gui/widgets/PaintedControls.h"
#include "gui/widgets/ToolIcons.h"
#include "gui/widgets/Widgets.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"
#include "report/ReportPdf.h"

namespace cs48213::gui {

namespace {

// The step grid: eight rows 44 pixels apart; a step's buttons sit 16 pixels
// above its heading.
constexpr int kStepTop = 128;
// Step n, counted from 0, has its heading at y = 128 + 44n and its buttons 16 pixels higher: the
// third step's heading sits at 216 and its button at 200.
constexpr int kStepPitch = 44;
// Only the first three headings are shown; the other five are still made, placed and translated.
constexpr int kStepsUsed = 3;
constexpr QSize kStepButton(170, 36);
constexpr QSize kIconButton(50, 50);
// Room kept free between a text and the icon buttons right of it.
constexpr int kGap = 6;

// A fixed 170 by 36 step button with a 24-pixel icon, returned as a plain QPushButton.
QPushButton* makeStepButton(QWidget* parent, const char* name, ToolIcon icon)
{
    auto* b = makeControl<StepButton>(parent, name);
    b->setFixedSize(kStepButton);
    b->setIcon(toolIcon(icon));
    b->setIconSize(QSize(24, 24));
    return b;
}

// A fixed 50 by 50 flat icon button with a 32-pixel icon.
QPushButton* makeIconButton(QWidget* parent, const char* name, ToolIcon icon)
{
    auto* b = makeControl<IconButton>(parent, name);
    b->setFixedSize(kIconButton);
    b->setIcon(toolIcon(icon));
    b->setIconSize(QSize(32, 32));
    // A flat button shows no frame, so the keyboard focus gets a ring of its
    // own: a blind Space on the close button would end the tool. A click
    // does not leave the ring behind.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

// The order below matters: controls exist before start-up fills them, and the settings are loaded
// before the timer rule reads them.
MainWindow::MainWindow(AppContext& ctx)
    : QWidget(nullptr), ctx_(ctx)
{
    setObjectName(QStringLiteral("FCantavoFirmWare"));
    setWindowIcon(windowIconOfTool());

    // The catalogue starts empty; the start-up below loads the language.
    ctx_.catalogue.clear();
    // buildPage also makes the timer that applyTimerRule starts or stops below.
    buildPage();

    // Work folders and settings first: the timer and the language depend on them.
    const SettingsLoad load = beginStartup(ctx_.state, ctx_.exeDir, &folderProblems_);
    if (load.source == SettingsSource::Unreadable) {
        // Kept, not shown: reportStartupProblems shows it after the window exists.
        settingsProblem_ = unreadableSettingsMessage(
            joinPath(ctx_.state.exeDir, kSettingsFileName), load.problem);
    }
    // Starts the timer only if the loaded settings enable both internet options; its first tick
    // comes after kFirstCheckDelayMs, 60 seconds.
    applyTimerRule();
    // Product texts, language and the remembered configuration.
    if (const Result<void> started = finishStartup(ctx_.state, ctx_.catalogue, &languageWarnings_); !started) {
        // A failed start still yields a window; its message waits for reportStartupProblems.
        languageError_ = errorMessage(started.error(), ctx_.catalogue);
    }
    setWindowTitle(ctx_.state.mainTitle);
    setCaption(softwareCode_, ctx_.state.softwareCode);
    setCaption(softwareDescription_, ctx_.state.softwareDescription);
    retranslate();

    // Made after retranslate, whose serverCheck_ test therefore skips it here, so its wait text is
    // set on the next line.
    serverCheck_ = std::make_unique<ServerVersionCheck>(ctx_.platform.http);
    serverCheck_->setWaitText(ctx_.catalogue[TextId::VersionQueryWait]);
    // A check already in the context, such as a test's fake, is kept; otherwise the timer asks the
    // server through serverCheck_.
    if (!ctx_.versionCheck) ctx_.versionCheck = serverCheck_.get();
}

MainWindow::~MainWindow() = default;

// Each accessor makes its dialog once, with this window as Qt parent, and returns the same one
// afterwards.
AboutDialog& MainWindow::aboutDialog()
{
    if (!about_) about_ = new AboutDialog(ctx_, this);
    return *about_;
}

NewConfigurationDialog& MainWindow::newConfigurationDialog()
{
    if (!newConfiguration_) {
        newConfiguration_ = new NewConfigurationDialog(ctx_, this);
        // Connected only at creation, so repeated use never connects the slot twice.
        connect(newConfiguration_, &NewConfigurationDialog::configurationCreated, this,
                &MainWindow::useConfiguration);
    }
    return *newConfiguration_;
}

OpenConfigurationDialog& MainWindow::openConfigurationDialog()
{
    if (!openConfiguration_) openConfiguration_ = new OpenConfigurationDialog(ctx_, this);
    return *openConfiguration_;
}

OptionsDialog& MainWindow::optionsDialog()
{
    if (!options_) {
        // Gets the same server check as the timer, so its check button and the timer ask in the
        // same way.
        options_ = new OptionsDialog(ctx_, *serverCheck_, this);
        // A language change in the options window retranslates every window made so far.
        connect(options_, &OptionsDialog::languageChanged, this, &MainWindow::retranslateWindows);
        // The timer follows OK at once, before the settings are written.
        connect(options_, &OptionsDialog::optionsAccepted, this, &MainWindow::applyTimerRule);
    }
    return *options_;
}

ParametersDialog& MainWindow::parametersDialog()
{
    if (!parameters_) parameters_ = new ParametersDialog(ctx_, this);
    return *parameters_;
}

UpdateDialog& MainWindow::updateDialog()
{
    if (!update_) {
        update_ = new UpdateDialog(ctx_, this);
        connect(update_, &UpdateDialog::programStartRequested, this,
                [this](const QString& program, const QString& parameter) {
                    // startProgram returns only after the program ends or the wait limit passes,
                    // and its result goes straight back to the update window; the program window
                    // is never hidden here.
                    update_->handOffEnded(startProgram(program, parameter, false));
                });
        connect(update_, &UpdateDialog::reportRequested, this, &MainWindow::saveReport);
        connect(update_, &UpdateDialog::detailsRequested, this, &MainWindow::showUpdateOutput);
        connect(update_, &UpdateDialog::historyRequested, this, &MainWindow::showUpdateHistory);
    }
    return *update_;
}

void MainWindow::buildPage()
{
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);
    // makeControls must come first; placeControls reads label widths after giving them captions,
    // so styling, which sets their fonts, comes before it.
    makeControls();
    styleControls();
    placeControls();
    connectControls();
}

void MainWindow::makeControls()
{
    configurationCaption_ = makeControl<QLabel>(this, "L_Name_Conf");
    configurationName_ = makeControl<QLabel>(this, "L_Name_Conf_L2");
    softwareCode_ = makeControl<QLabel>(this, "L_SW_Code");
    softwareDescription_ = makeControl<QLabel>(this, "L_SW_Desc");
    configurationFrame_ = makeControl<OutlineFrame>(this, "Shape2");
    updateLink_ = makeControl<QLabel>(this, "LL_Update");
    aboutButton_ = makeIconButton(this, "Btn_Info", ToolIcon::About);
    optionsButton_ = makeIconButton(this, "Btn_Opz", ToolIcon::Options);
    closeButton_ = makeIconButton(this, "Btn_Close", ToolIcon::Close);
    updateTimer_ = makeControl<QTimer>(nullptr, "Timer_Update");
    // Given a parent afterwards, so Qt deletes the timer with the window.
    updateTimer_->setParent(this);
    beginCaption_ = makeControl<QLabel>(this, "L_Begin");
    for (int n = 0; n < 8; ++n) {
        stepCaptions_[size_t(n)] = new QLabel(this);
        // Named L_Step_1 to L_Step_8, one above the loop index.
        stepCaptions_[size_t(n)]->setObjectName(QStringLiteral("L_Step_%1").arg(n + 1));
    }
    separator_ = makeControl<OutlineFrame>(this, "Shape1");
    homePageLink_ = makeControl<ClickLabel>(this, "L_Orvane");
    updateDeviceButton_ = makeStepButton(this, "Btn_CreateBin", ToolIcon::UpdateDevice);
    parametersButton_ = makeStepButton(this, "Btn_Prm_Gen", ToolIcon::Parameters);
    newButton_ = makeStepButton(this, "Btn_New", ToolIcon::NewConfiguration);
    openButton_ = makeStepButton(this, "Btn_Open", ToolIcon::OpenConfiguration);
    updateTimer_->setInterval(kFirstCheckDelayMs);
    // Armed with the first delay but left stopped until applyTimerRule decides.
    updateTimer_->stop();
}

void MainWindow::styleControls()
{
    const QFont base = font();
    for (QLabel* l : {configurationCaption_, configurationName_, softwareCode_, softwareDescription_}) {
        setMutedText(l);
    }
    QFont code = base;
    code.setPixelSize(28);
    code.setBold(true);
    softwareCode_->setFont(code);
    QFont bold = base;
    bold.setBold(true);
    for (QLabel* l : {softwareDescription_, beginCaption_}) l->setFont(bold);
    QFont link = bold;
    link.setPixelSize(10);
    homePageLink_->setFont(link);
    for (QLabel* l : stepCaptions_) l->setFont(bold);
    configurationFrame_->setGeometry(80, 70, 348, 36);
    // The frame surrounds both configuration labels at 87,75 and 87,88, and lower keeps it behind
    // them.
    configurationFrame_->lower();
}

void MainWindow::placeControls()
{
    softwareCode_->move(16, 8);
    softwareDescription_->move(16, 42);
    beginCaption_->move(16, 84);
    configurationCaption_->move(87, 75);
    configurationName_->move(87, 88);
    aboutButton_->move(516, 8);
    optionsButton_->move(574, 8);
    closeButton_->move(632, 8);
    for (int n = 0; n < 8; ++n) {
        stepCaptions_[size_t(n)]->move(16, kStepTop + kStepPitch * n);
        stepCaptions_[size_t(n)]->setVisible(n < kStepsUsed);
    }
    // Button rows: new and open at y 112, parameters at 156, update at 200, as kStepTop - 16 plus
    // one pitch per step.
    newButton_->move(80, kStepTop - 16);
    openButton_->move(258, kStepTop - 16);
    parametersButton_->move(80, kStepTop + kStepPitch - 16);
    updateDeviceButton_->move(80, kStepTop + 2 * kStepPitch - 16);
    // On the row of the last step shown, inside the client area.
    homePageLink_->move(565, kStepTop + 2 * kStepPitch);
    homePageLink_->setCursor(Qt::PointingHandCursor);
    // Reached by Tab after the icon buttons, opened with Space or Enter.
    homePageLink_->setFocusPolicy(Qt::TabFocus);
    setCaption(homePageLink_, QLatin1String(kWebHost));
    // A host name longer than the room right of Left 565 moves left rather
    // than being cut off at the window's edge.
    if (homePageLink_->x() + homePageLink_->width() > 694) {
        // For a label 150 wide, 565 + 150 = 715 passes 694, so it moves to 544.
        homePageLink_->move(694 - homePageLink_->width(), homePageLink_->y());
    }
    homePageLink_->setToolTip(homePageAddress());
    // The separator sits 51 pixels below the update button, at 251, and the window height follows
    // from the same button: 200 + 152 = 352.
    separator_->setGeometry(10, updateDeviceButton_->y() + 51, 674, 1);
    setFixedSize(694, updateDeviceButton_->y() + 152);
    updateLink_->move(208, 19);
    updateLink_->setTextFormat(Qt::RichText);
    updateLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Rich text so the label can carry a link; hidden until a check finds a newer version.
    updateLink_->hide();
}

void MainWindow::connectControls()
{
    // Tab runs through the step buttons in page order, then the icon buttons, then the home-page
    // link.
    setTabOrder(newButton_, openButton_);
    setTabOrder(openButton_, parametersButton_);
    setTabOrder(parametersButton_, updateDeviceButton_);
    setTabOrder(updateDeviceButton_, aboutButton_);
    setTabOrder(aboutButton_, optionsButton_);
    setTabOrder(optionsButton_, closeButton_);
    setTabOrder(closeButton_, homePageLink_);

    connect(newButton_, &QPushButton::clicked, this, &MainWindow::createConfiguration);
    connect(openButton_, &QPushButton::clicked, this, &MainWindow::openConfiguration);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(aboutButton_, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(optionsButton_, &QPushButton::clicked, this, &MainWindow::showOptions);
    connect(parametersButton_, &QPushButton::clicked, this, &MainWindow::editParameters);
    connect(updateDeviceButton_, &QPushButton::clicked, this, &MainWindow::updateDevice);
    connect(homePageLink_, &ClickLabel::clicked, this, &MainWindow::openHomePage);
    connect(updateLink_, &QLabel::linkActivated, this, &MainWindow::openLink);
    // Each tick makes one check; checkForUpdate sets the next.
    connect(updateTimer_, &QTimer::timeout, this, &MainWindow::checkForUpdate);
}

void MainWindow::reportStartupProblems()
{
    // The folders first: they explain any later failure to save.
    const QStringList folders = ctx_.startupProblems + folderProblems_;
    // All folder problems, the context's first, go into one error box, one per line.
    if (!folders.isEmpty()) ctx_.platform.dialogs->error(this, folders.join(u'\n'));
    // Cleared once shown, so a second call shows only what has been added since.
    ctx_.startupProblems.clear();
    folderProblems_.clear();
    if (!settingsProblem_.isEmpty()) ctx_.platform.dialogs->error(this, settingsProblem_);
    if (!languageError_.isEmpty()) ctx_.platform.dialogs->error(this, languageError_);
    // Cut language texts are a warning, not an error.
    if (!languageWarnings_.isEmpty()) ctx_.platform.dialogs->warning(this, languageWarnings_.join(u'\n'));
    settingsProblem_.clear();
    languageError_.clear();
    languageWarnings_.clear();
}

// Sets every text of the page from the catalogue; run at start-up and again for each language
// change through retranslateWindows.
void MainWindow::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    if (serverCheck_) serverCheck_->setWaitText(t[TextId::VersionQueryWait]);
    setCaption(beginCaption_, t[TextId::BeginCaption]);
    // All eight step captions, the hidden ones included.
    for (int n = 0; n < 8; ++n) setCaption(stepCaptions_[size_t(n)], t[textIdAt(TextId::Step1Caption, n)]);
    aboutButton_->setToolTip(t[TextId::AboutHint]);
    optionsButton_->setToolTip(t[TextId::OptionsHint]);
    closeButton_->setToolTip(t[TextId::CloseHint]);
    // The icon buttons show no caption; a screen reader says their hint.
    aboutButton_->setAccessibleName(t[TextId::AboutHint]);
    optionsButton_->setAccessibleName(t[TextId::OptionsHint]);
    closeButton_->setAccessibleName(t[TextId::CloseHint]);
    newButton_->setText(t[TextId::NewButtonCaption]);
    openButton_->setText(t[TextId::OpenButtonCaption]);
    updateDeviceButton_->setText(t[TextId::UpdateDeviceButtonCaption]);
    parametersButton_->setText(t[TextId::ParametersButtonCaption]);
    // Its texts depend on whether a configuration is open, so the case is rechecked in the new
    // language.
    showConfigurationCaption();
    newButton_->setToolTip(t[TextId::NewButtonHint]);
    openButton_->setToolTip(t[TextId::OpenButtonHint]);
    parametersButton_->setToolTip(t[TextId::ParametersButtonHint]);
    updateDeviceButton_->setToolTip(t[TextId::UpdateDeviceButtonHint]);
    // A new language changes the link's length, so its wrapping is worked out again.
    showUpdateLink();
}

void MainWindow::showConfigurationCaption()
{
    const TextCatalogue& t = ctx_.catalogue;
    if (ctx_.state.configuration.isOpen()) {
        setCaption(configurationCaption_, t[TextId::OpenedConfigurationCaption]);
        setCaption(configurationName_, ctx_.state.configuration.name);
    } else {
        setCaption(configurationCaption_, t[TextId::NoConfigurationOpen]);
        setCaption(configurationName_, t[TextId::NoConfigurationHint]);
    }
}

void MainWindow::applyTimerRule()
{
    // Both options must be set: internet on with the update check off stops the timer.
    const bool on = ctx_.state.enableInternet && ctx_.state.enableUpdateCheck;
    if (!on) {
        updateTimer_->stop();
    } else if (!updateTimer_->isActive()) {
        updateTimer_->start();
    }
}

void MainWindow::showAbout()
{
    aboutDialog().exec();
}

void MainWindow::showOptions()
{
    // Settings are written only when the options window ends with OK.
    if (optionsDialog().exec() == QDialog::Accepted) {
        saveSettings();
        applyTimerRule();
    }
}

bool MainWindow::configurationIsOpen()
{
    if (ctx_.state.configuration.isOpen()) return true;
    // The refusal is shown here, so callers simply return on false.
    ctx_.platform.dialogs->error(this, ctx_.catalogue[TextId::ProjectNotValid]);
    return false;
}

bool MainWindow::lockConfiguration(FileLock& lock)
{
    // Waits up to kGuiLockWaitMs, one second, for the lock.
    if (lock.acquire(kGuiLockWaitMs)) return true;
    ctx_.platform.dialogs->error(this, lockRefusal(lock, TextId::FileInUse, ctx_.catalogue));
    return false;
}

void MainWindow::editParameters()
{
    if (!configurationIsOpen()) return;
    // Held while the window is open: what it read is what OK writes over.
    FileLock lock(configurationLockPath(ctx_.state.configuration.folder), ctx_.state.configuration.folder);
    if (!lockConfiguration(lock)) return;
    parametersDialog().exec();
}

void MainWindow::openHomePage()
{
    ctx_.platform.urls->open(homePageAddress());
}

void MainWindow::openLink(const QString& link)
{
    ctx_.platform.urls->open(link);
}

void MainWindow::checkForUpdate()
{
    // Stopped while the check runs, so no further tick can start another check during it.
    updateTimer_->stop();
    // The wait shows over the options window when the tick comes while it is open.
    QWidget* waitOwner = options_ && options_->isVisible() ? static_cast<QWidget*>(options_) : this;
    // With no version check named, the result counts as no newer version and the link is hidden.
    const bool newer = ctx_.versionCheck && ctx_.versionCheck->newerVersionAvailable(waitOwner);
    newerVersionShown_ = newer;
    showUpdateLink();
    // Every tick after the first waits kCheckIntervalMs, whatever the check found.
    updateTimer_->setInterval(kCheckIntervalMs);
    updateTimer_->start();
}

void MainWindow::showUpdateLink()
{
    if (!newerVersionShown_) {
        updateLink_->hide();
        return;
    }
    // A catalogue text goes into the rich-text label as text, never as markup.
    const QString link = ctx_.catalogue[TextId::NewVersionLink].toHtmlEscaped();
    // The link target is the download page; clicking it goes through openLink.
    updateLink_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(downloadPageAddress(), link));
    // The room between its place and the icon buttons; a longer text (as
    // most translations are) wraps onto a second line instead of running
    // under the Information button.
    const int room = aboutButton_->x() - kGap - updateLink_->x();
    // Wrapping is turned off first so sizeHint gives the width of a single line.
    updateLink_->setWordWrap(false);
    if (updateLink_->sizeHint().width() > room) {
        updateLink_->setWordWrap(true);
        // With wrapping on, heightForWidth gives the height the text needs at that width.
        updateLink_->resize(room, updateLink_->heightForWidth(room));
    } else {
        updateLink_->resize(updateLink_->sizeHint());
    }
    updateLink_->show();
}

bool MainWindow::saveSettings()
{
    // The settings of the current state go to the settings file in the tool's folder.
    const Result<void> saved = saveSettingsFile(joinPath(ctx_.state.exeDir, kSettingsFileName),
                                                settingsOf(ctx_.state), ctx_.catalogue[TextId::FileInUse],
                                                ctx_.catalogue[TextId::LockClearHint]);
    if (saved) return true;
    ctx_.platform.dialogs->error(this, errorMessage(saved.error(), ctx_.catalogue));
    return false;
}

void MainWindow::createConfiguration()
{
    // An accepted dialog has already reported its configuration.
    newConfigurationDialog().exec();
}

void MainWindow::openConfiguration()
{
    OpenConfigurationDialog& dialog = openConfigurationDialog();
    // Cancel leaves the open configuration as it was.
    if (dialog.exec() == QDialog::Accepted) useConfiguration(dialog.chosenName());
}

void MainWindow::useConfiguration(const QString& name)
{
    // The qualified name calls the core function, not this class's openConfiguration slot.
    cs48213::openConfiguration(ctx_.state, name);
    showConfigurationCaption();
}

void MainWindow::retranslateWindows()
{
    retranslate();
    // A dialog made later takes the texts in use when it is made.
    if (newConfiguration_) newConfiguration_->retranslate();
    if (openConfiguration_) openConfiguration_->retranslate();
    if (options_) options_->retranslate();
    if (update_) update_->retranslate();
    if (parameters_) parameters_->retranslate();
}

void MainWindow::updateDevice()
{
    if (!configurationIsOpen()) return;
    // Held until the update window closes, so the images handed on are the
    // ones just built.
    FileLock lock(configurationLockPath(ctx_.state.configuration.folder), ctx_.state.configuration.folder);
    if (!lockConfiguration(lock)) return;
    // Images are built from the configuration's ParGen file into its folder before the update
    // window opens; success yields the device type.
    const Result<DeviceType> built = buildAndSaveImages(ctx_.state.configuration.parGenFile, ctx_.state.configuration.folder);
    if (!built) {
        // An update window opened now would hand on an image that is stale
        // or missing.
        ctx_.platform.dialogs->error(this, errorMessage(built.error(), ctx_.catalogue));
        return;
    }
    UpdateDialog& dialog = updateDialog();
    // The window learns the device type before it is shown.
    dialog.setDeviceType(*built);
    dialog.exec();
}

void MainWindow::saveReport()
{
    const TextCatalogue& t = ctx_.catalogue;
    const QString name = openConfigurationName(ctx_.state);
    const QString folder = ctx_.state.configuration.folder;
    // An empty name ends here before any dialog appears.
    if (name.isEmpty()) return;
    // Dialogs are owned by the topmost modal window when there is one, so they open above it
    // rather than behind.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    const QDateTime now = QDateTime::currentDateTime();
    const QString suggested =
        joinPath(folder, QStringLiteral("%1 %2.pdf").arg(name, now.toString(QStringLiteral("yyyy-MM-dd"))));
    QString path = ctx_.platform.dialogs->saveFileName(owner, t[TextId::ReportSaveTitle], suggested,
                                                       t[TextId::ReportFileFilter]);
    if (path.isEmpty()) return;
    // A name typed without a suffix gets .pdf: report becomes report.pdf, while report.txt is
    // kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // Reading the inputs and writing the PDF stop at the first failure, whose message is shown
    // inside the report-not-saved message.
    const Result<void> saved = readReportInputs(folder, name, now).and_then([&](const ReportInputs& inputs) {
        return saveReportPdf(makeCommissioningReport(inputs, t), path);
    });
    if (!saved) {
        ctx_.platform.dialogs->error(owner, errorMessage(Error::entryWith(TextId::ReportNotSaved, {errorMessage(saved.error(), t)}), t));
    }
}

void MainWindow::showUpdateOutput()
{
    // Nothing to show without an update window or a finished run.
    if (!update_ || !update_->lastRun()) return;
    // Owned by the update window and shown over it; the box ends with this call.
    UpdateOutputDialog box(*update_->lastRun(), ctx_.catalogue, update_);
    box.exec();
}

void MainWindow::showUpdateHistory()
{
    if (!update_) return;
    // Read from the open configuration's folder; a failed read is shown over the update window.
    const Result<UpdateLogRead> read = readUpdateLog(ctx_.state.configuration.folder);
    if (!read) {
        ctx_.platform.dialogs->error(
            update_, errorMessage(Error::entryWith(TextId::UpdateLogNotRead, {errorMessage(read.error(), ctx_.catalogue)}),
                                  ctx_.catalogue));
        return;
    }
    UpdateHistoryDialog box(*read, ctx_.catalogue, update_);
    box.exec();
}

ProgramRun MainWindow::startProgram(const QString& program, const QString& parameter, bool hiddenWindow)
{
    // The wait shows over the topmost modal window, such as the update window, when one is open.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    const TextCatalogue& texts = ctx_.catalogue;
    // The lambdas capture by reference; this copy, the owner and the texts all live until
    // runProgram returns.
    const int limitMs = programWaitLimitMs_;
    // Polled from the event loop, so the windows keep painting and the
    // progress box counts the seconds.
    return runProgram(ctx_.platform.runner, program, parameter, hiddenWindow, limitMs, [&](ProgramWait& wait) {
        // waitUntil polls the program every kProgramPollMs and words its progress from the elapsed
        // time and the limit.
        waitUntil(
            owner, texts[TextId::WaitingFor].arg(QFileInfo(program).fileName()), [&] { return wait.poll(); },
            kProgramPollMs, [&](qint64 elapsed) { return waitProgressText(elapsed, limitMs, texts); });
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A settings file that cannot be written is reported; the tool still closes.
    saveSettings();
    // Accepted whatever saveSettings returned.
    event->accept();
}

} // namespace cs48213::gui
