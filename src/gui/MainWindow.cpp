#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "core/BuildConfig.h"
#include "gui/services/Dialogs.h"
#include "gui/services/UrlOpener.h"
#include "gui/AppContext.h"
#include "gui/services/BusyWait.h"
#include "core/config/Startup.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/widgets/Widgets.h"
#include "gui/AboutDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/VersionCheck.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"
#include "core/image/DeviceImage.h"

namespace {

// The step grid: eight rows 44 pixels apart; a step's buttons sit 16 pixels
// above its heading.
constexpr int kStepTop = 128;
constexpr int kStepPitch = 44;
constexpr int kStepsUsed = 3;
constexpr QSize kStepButton(170, 36);
constexpr QSize kIconButton(50, 50);

QPushButton* make_step_button(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* b = make_control<QPushButton>(parent, name);
    b->setFixedSize(kStepButton);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
    return b;
}

QPushButton* make_icon_button(QWidget* parent, const char* name, QStyle::StandardPixmap icon)
{
    auto* b = make_control<QPushButton>(parent, name);
    b->setFixedSize(kIconButton);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(32, 32));
    b->setFlat(true);
    return b;
}

} // namespace

TFCantavoFirmWare::TFCantavoFirmWare(AppContext& ctx)
    : QWidget(nullptr), ctx_(ctx)
{
    setObjectName(QStringLiteral("FCantavoFirmWare"));
    ctx_.forms.FCantavoFirmWare = this;
    FormCreate();
}

void TFCantavoFirmWare::FormCreate()
{
    // 1. The catalogue starts empty; Load_Language fills it below.
    ctx_.catalogue.clear();

    // 2. The page.
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);

    L_Name_Conf = make_control<QLabel>(this, "L_Name_Conf");
    L_Name_Conf_L2 = make_control<QLabel>(this, "L_Name_Conf_L2");
    L_SW_Code = make_control<QLabel>(this, "L_SW_Code");
    L_SW_Desc = make_control<QLabel>(this, "L_SW_Desc");
    Shape2 = make_control<QFrame>(this, "Shape2");
    LL_Update = make_control<QLabel>(this, "LL_Update");
    Btn_Info = make_icon_button(this, "Btn_Info", QStyle::SP_MessageBoxInformation);
    Btn_Opz = make_icon_button(this, "Btn_Opz", QStyle::SP_FileDialogDetailedView);
    Btn_Close = make_icon_button(this, "Btn_Close", QStyle::SP_DialogCloseButton);
    Timer_Update = make_control<QTimer>(nullptr, "Timer_Update");
    Timer_Update->setParent(this);
    L_Begin = make_control<QLabel>(this, "L_Begin");
    for (int n = 0; n < 8; ++n) {
        L_Step[n] = new QLabel(this);
        L_Step[n]->setObjectName(QStringLiteral("L_Step_%1").arg(n + 1));
    }
    Shape1 = make_control<QFrame>(this, "Shape1");
    L_Orvane = make_control<ClickLabel>(this, "L_Orvane");
    Btn_CreateBin = make_step_button(this, "Btn_CreateBin", QStyle::SP_DriveNetIcon);
    Btn_Prm_Gen = make_step_button(this, "Btn_Prm_Gen", QStyle::SP_FileDialogContentsView);
    Btn_New = make_step_button(this, "Btn_New", QStyle::SP_FileIcon);
    Btn_Open = make_step_button(this, "Btn_Open", QStyle::SP_DialogOpenButton);

    const QString grey = QStringLiteral("color: grey;");
    for (QLabel* l : {L_Name_Conf, L_Name_Conf_L2, L_SW_Code, L_SW_Desc}) l->setStyleSheet(grey);
    QFont code = base;
    code.setPixelSize(28);
    code.setBold(true);
    L_SW_Code->setFont(code);
    QFont bold = base;
    bold.setBold(true);
    for (QLabel* l : {L_SW_Desc, L_Begin}) l->setFont(bold);
    QFont link = bold;
    link.setPixelSize(10);
    L_Orvane->setFont(link);
    for (QLabel* l : L_Step) l->setFont(bold);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid silver; }"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->lower();
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: silver; border: none; }"));

    L_SW_Code->move(16, 8);
    L_SW_Desc->move(16, 42);
    L_Begin->move(16, 84);
    L_Name_Conf->move(87, 75);
    L_Name_Conf_L2->move(87, 88);
    Btn_Info->move(516, 8);
    Btn_Opz->move(574, 8);
    Btn_Close->move(632, 8);
    for (int n = 0; n < 8; ++n) {
        L_Step[n]->move(16, kStepTop + kStepPitch * n);
        L_Step[n]->setVisible(n < kStepsUsed);
    }
    Btn_New->move(80, kStepTop - 16);
    Btn_Open->move(258, kStepTop - 16);
    Btn_Prm_Gen->move(80, kStepTop + kStepPitch - 16);
    Btn_CreateBin->move(80, kStepTop + 2 * kStepPitch - 16);
    // On the row of the last step shown, inside the client area.
    L_Orvane->move(565, kStepTop + 2 * kStepPitch);
    L_Orvane->setCursor(Qt::PointingHandCursor);
    set_caption(L_Orvane, QLatin1String(kWebHost));
    // A host name longer than the room right of Left 565 moves left rather
    // than being cut off at the window's edge.
    if (L_Orvane->x() + L_Orvane->width() > 694) L_Orvane->move(694 - L_Orvane->width(), L_Orvane->y());
    L_Orvane->setToolTip(home_page_address());
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    setFixedSize(694, Btn_CreateBin->y() + 152);
    LL_Update->move(208, 19);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Update->hide();

    Timer_Update->setInterval(kFirstCheckDelayMs);
    Timer_Update->stop();

    setTabOrder(Btn_New, Btn_Open);
    setTabOrder(Btn_Open, Btn_Prm_Gen);
    setTabOrder(Btn_Prm_Gen, Btn_CreateBin);
    setTabOrder(Btn_CreateBin, Btn_Info);
    setTabOrder(Btn_Info, Btn_Opz);
    setTabOrder(Btn_Opz, Btn_Close);

    for (QPushButton* b : {Btn_New, Btn_Open, Btn_Close, Btn_Info, Btn_Opz, Btn_Prm_Gen, Btn_CreateBin}) {
        connect(b, &QPushButton::clicked, this, [this] { Btn_Click(sender()); });
    }
    connect(L_Orvane, &ClickLabel::clicked, this, &TFCantavoFirmWare::L_OrvaneClick);
    connect(LL_Update, &QLabel::linkActivated, this, &TFCantavoFirmWare::LL_UpdateLinkClick);
    connect(Timer_Update, &QTimer::timeout, this, &TFCantavoFirmWare::Timer_UpdateTimer);

    // 3 to 5. Work folders, settings.
    const SettingsLoad load = begin_startup(ctx_.state, ctx_.exeDir);
    if (load.source == SettingsSource::Unreadable) {
        settingsProblem_ = unreadable_settings_message(
            join_path(ctx_.state.ExeDir, kSettingsFileName), load.problem);
    }
    // 6. The timer.
    Apply_Timer_Rule();
    // 7 to 9. Product texts, language, remembered configuration.
    languageError_ = finish_startup(ctx_.state, ctx_.catalogue);
    setWindowTitle(ctx_.state.MainTitle);
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    set_caption(L_SW_Desc, ctx_.state.SoftwareDescription);
    // 10, 11.
    Set_Lang();
    Set_Files();
}

void TFCantavoFirmWare::Report_Startup_Problems()
{
    if (!settingsProblem_.isEmpty()) ctx_.platform.dialogs->error(this, settingsProblem_);
    if (!languageError_.isEmpty()) ctx_.platform.dialogs->error(this, languageError_);
    settingsProblem_.clear();
    languageError_.clear();
}

void TFCantavoFirmWare::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    set_caption(L_Begin, t[0]);
    for (int n = 0; n < 8; ++n) set_caption(L_Step[n], t[1 + n]);
    Btn_Info->setToolTip(t[12]);
    Btn_Opz->setToolTip(t[13]);
    Btn_Close->setToolTip(t[14]);
    Btn_New->setText(t[15]);
    Btn_Open->setText(t[16]);
    Btn_CreateBin->setText(t[17]);
    Btn_Prm_Gen->setText(t[20]);
    Set_Conf_Labels();
    Btn_New->setToolTip(t[22]);
    Btn_Open->setToolTip(t[23]);
    Btn_Prm_Gen->setToolTip(t[24]);
    Btn_CreateBin->setToolTip(t[26]);
}

void TFCantavoFirmWare::Set_Conf_Labels()
{
    const TextCatalogue& t = ctx_.catalogue;
    if (!ctx_.state.ProjectDir.isEmpty()) {
        set_caption(L_Name_Conf, t[11]);
        set_caption(L_Name_Conf_L2, ctx_.state.ProjectName);
    } else {
        set_caption(L_Name_Conf, t[9]);
        set_caption(L_Name_Conf_L2, t[10]);
    }
}

void TFCantavoFirmWare::Set_Files()
{
    set_files(ctx_.state);
}

void TFCantavoFirmWare::Apply_Timer_Rule()
{
    const bool on = ctx_.state.EnableInternet && ctx_.state.EnableUpdateCheck;
    if (!on) {
        Timer_Update->stop();
    } else if (!Timer_Update->isActive()) {
        Timer_Update->start();
    }
}

void TFCantavoFirmWare::Btn_Click(QObject* sender)
{
    if (sender == Btn_New) {
        Create_New_Project();
    } else if (sender == Btn_Open) {
        Open_Project();
    } else if (sender == Btn_Close) {
        close();
    } else if (sender == Btn_Info) {
        ctx_.forms.FAbout->exec();
    } else if (sender == Btn_Opz) {
        if (ctx_.forms.FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            Apply_Timer_Rule();
        }
    } else if (ctx_.state.ProjectDir.isEmpty()) {
        ctx_.platform.dialogs->error(this, ctx_.catalogue[18]);
    } else if (sender == Btn_Prm_Gen) {
        ctx_.forms.FParGen->exec();
    } else if (sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFCantavoFirmWare::L_OrvaneClick()
{
    ctx_.platform.urls->open(home_page_address());
}

void TFCantavoFirmWare::LL_UpdateLinkClick(const QString& link)
{
    ctx_.platform.urls->open(link);
}

void TFCantavoFirmWare::Timer_UpdateTimer()
{
    Timer_Update->stop();
    const bool newer = ctx_.versionCheck && ctx_.versionCheck->Check_Version();
    if (newer) {
        set_caption(LL_Update, QStringLiteral("<a href=\"%1\">%2</a>")
                                   .arg(download_page_address(), ctx_.catalogue[19].toHtmlEscaped()));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    Timer_Update->setInterval(kCheckIntervalMs);
    Timer_Update->start();
}

bool TFCantavoFirmWare::Save_Setting()
{
    const QString error =
        save_settings_file(join_path(ctx_.state.ExeDir, kSettingsFileName), settings_of(ctx_.state));
    if (error.isEmpty()) return true;
    ctx_.platform.dialogs->error(this, error);
    return false;
}

void TFCantavoFirmWare::Create_New_Project()
{
    if (ctx_.forms.FNew_Project->exec() != QDialog::Accepted) return;
    Set_Conf_Labels();
}

void TFCantavoFirmWare::Open_Project()
{
    if (ctx_.forms.FOpenConf->exec() != QDialog::Accepted) return;
    ctx_.state.ProjectName = ctx_.forms.FOpenConf->Name_Conf;
    if (!ctx_.state.ProjectName.isEmpty()) {
        ctx_.state.ProjectDir = join_path(ctx_.state.ProjectsDir, ctx_.state.ProjectName);
    } else {
        ctx_.state.ProjectDir.clear();
    }
    Set_Conf_Labels();
    Set_Files();
}

void TFCantavoFirmWare::Change_Language()
{
    Set_Lang();
    ctx_.forms.FNew_Project->Set_Lang();
    ctx_.forms.FOpenConf->Set_Lang();
    ctx_.forms.FSoftOptions->Set_Lang();
    ctx_.forms.FBoot->Set_Lang();
    ctx_.forms.FParGen->Set_Lang();
}

void TFCantavoFirmWare::Update_Device()
{
    const ImageBuild build = build_and_save_images(ctx_.state.ParGenFile, ctx_.state.ProjectDir);
    if (!build.error.isEmpty()) {
        // An update window opened now would hand on an image that is stale
        // or missing.
        ctx_.platform.dialogs->error(this, build.error);
        return;
    }
    ctx_.forms.FBoot->Form_Type = build.deviceType;
    ctx_.forms.FBoot->exec();
}

int TFCantavoFirmWare::Get_DevideType()
{
    return ::Get_DevideType(read_image_source(ctx_.state.ParGenFile).source);
}

std::optional<ProgramEnd> TFCantavoFirmWare::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    ProgramStart start = ctx_.platform.runner
                             ? ctx_.platform.runner->start(NomeSW, Parameter, tipo)
                             : ProgramStart{nullptr, QStringLiteral("No program can be started.")};
    if (!start.program) {
        ctx_.platform.dialogs->error(owner, start.error);
        return std::nullopt;
    }
    RunningProgram& program = *start.program;
    std::optional<ProgramEnd> end;
    QElapsedTimer clock;
    clock.start();
    wait_until(owner, QStringLiteral("Waiting for %1 to finish...").arg(QFileInfo(NomeSW).fileName()), [&] {
        end = program.end();
        return end || clock.elapsed() >= Program_Wait_Limit_Ms;
    }, kProgramPollMs);
    return end;
}

void TFCantavoFirmWare::closeEvent(QCloseEvent* event)
{
    // A settings file that cannot be written is reported; the tool still closes.
    Save_Setting();
    event->accept();
}
