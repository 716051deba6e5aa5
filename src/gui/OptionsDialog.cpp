#include "gui/OptionsDialog.h"

#include <atomic>
#include <thread>

#include <QBitmap>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/services/Dialogs.h"
#include "core/services/HttpGet.h"
#include "gui/services/UrlOpener.h"
#include "gui/AppContext.h"
#include "gui/services/BusyWait.h"
#include "gui/MainWindow.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/LanguageList.h"
#include "core/texts/LanguageFile.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

namespace {

constexpr QSize kFlagSize(48, 32);

// A language slot answers the keyboard as well as the mouse, so a language
// can be picked without one.
class SlotLabel final : public ClickLabel {
public:
    using ClickLabel::ClickLabel;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit clicked();
            return;
        default:
            ClickLabel::keyPressEvent(event);
        }
    }
};

template <class T>
T* make_slot_control(QWidget* parent, const char* prefix, int slot)
{
    auto* control = new T(parent);
    control->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(slot));
    return control;
}

// Hidden controls keep their place, so the page does not jump as it turns.
void keep_place_when_hidden(QWidget* w)
{
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

// Flags are drawn transparent where they are painted magenta, the usual key
// colour of bitmaps; a picture with its own alpha channel keeps it. No real
// flag uses magenta, so a flag that fills its picture stays whole.
const QColor kFlagKeyColour(0xFF, 0x00, 0xFF);

QPixmap transparent_flag(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    if (!image.hasAlphaChannel()) {
        pixmap.setMask(pixmap.createMaskFromColor(kFlagKeyColour, Qt::MaskInColor));
    }
    return pixmap;
}

} // namespace

TFSoftOptions::TFSoftOptions(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), versionServer_(web_server_address())
{
    setObjectName(QStringLiteral("FSoftOptions"));
    ctx_.forms.FSoftOptions = this;
    FormCreate();
}

void TFSoftOptions::FormCreate()
{
    // A fixed dialog with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    const TitlePanel title = make_title_panel(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    PC_Options = make_control<QTabWidget>(this, "PC_Options");

    // Language page: slots 1 to 3 in the left column, 4 to 6 in the right,
    // each label to the right of its flag.
    TS_Language = make_control<QWidget>(PC_Options, "TS_Language");
    L_Sel_Lang = make_control<QLabel>(TS_Language, "L_Sel_Lang");
    auto* slotGrid = new QGridLayout;
    slotGrid->setHorizontalSpacing(10);
    slotGrid->setVerticalSpacing(8);
    for (int k = 0; k < kLanguageSlots; ++k) {
        I_L[k] = make_slot_control<SlotLabel>(TS_Language, "I_L", k + 1);
        L_L[k] = make_slot_control<SlotLabel>(TS_Language, "L_L", k + 1);
        I_L[k]->setFixedSize(kFlagSize);
        I_L[k]->setAlignment(Qt::AlignCenter);
        I_L[k]->setScaledContents(false);
        L_L[k]->setMinimumWidth(140);
        L_L[k]->setFocusPolicy(Qt::StrongFocus);
        L_L[k]->setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
        for (ClickLabel* c : {I_L[k], L_L[k]}) {
            c->setCursor(Qt::PointingHandCursor);
            keep_place_when_hidden(c);
            connect(c, &ClickLabel::clicked, this, [this, c] { LangClick(c); });
        }
        const int row = k % 3;
        const int column = k < 3 ? 0 : 2;
        slotGrid->addWidget(I_L[k], row, column);
        slotGrid->addWidget(L_L[k], row, column + 1);
    }
    L_Page_Lang = make_control<QLabel>(TS_Language, "L_Page_Lang");
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    Btn_Prev = make_control<QPushButton>(TS_Language, "Btn_Prev");
    Btn_Next = make_control<QPushButton>(TS_Language, "Btn_Next");
    for (QPushButton* b : {Btn_Prev, Btn_Next}) {
        keep_place_when_hidden(b);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_NextClick(b); });
    }
    auto* paging = new QHBoxLayout;
    paging->addWidget(Btn_Prev);
    paging->addWidget(L_Page_Lang, 1);
    paging->addWidget(Btn_Next);
    auto* language = new QVBoxLayout(TS_Language);
    language->addWidget(L_Sel_Lang);
    language->addLayout(slotGrid);
    language->addStretch();
    language->addLayout(paging);

    // Connection options.
    TS_Con_Options = make_control<QWidget>(PC_Options, "TS_Con_Options");
    CB_En_Con = make_control<QCheckBox>(TS_Con_Options, "CB_En_Con");
    CB_Update = make_control<QCheckBox>(TS_Con_Options, "CB_Update");
    Btn_Check_Update = make_control<QPushButton>(TS_Con_Options, "Btn_Check_Update");
    Btn_Check_Update->setAutoDefault(false);
    LL_Check_Update = make_control<QLabel>(TS_Con_Options, "LL_Check_Update");
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Check_Update->setOpenExternalLinks(false);
    keep_place_when_hidden(LL_Check_Update);
    auto* check = new QHBoxLayout;
    check->addWidget(Btn_Check_Update);
    check->addWidget(LL_Check_Update, 1);
    auto* connection = new QVBoxLayout(TS_Con_Options);
    connection->addWidget(CB_En_Con);
    connection->addWidget(CB_Update);
    connection->addSpacing(12);
    connection->addLayout(check);
    connection->addStretch();

    // Table settings.
    TS_Soft_Settings = make_control<QWidget>(PC_Options, "TS_Soft_Settings");
    CB_Soft_Set_Jump_Table = make_control<QCheckBox>(TS_Soft_Settings, "CB_Soft_Set_Jump_Table");
    CB_DoubleClick_Auto_Size = make_control<QCheckBox>(TS_Soft_Settings, "CB_DoubleClick_Auto_Size");
    auto* tables = new QVBoxLayout(TS_Soft_Settings);
    tables->addWidget(CB_Soft_Set_Jump_Table);
    tables->addWidget(CB_DoubleClick_Auto_Size);
    tables->addStretch();

    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());

    P_Button = make_control<QWidget>(this, "P_Button");
    Btn_OK = make_control<QPushButton>(P_Button, "Btn_OK");
    Btn_Cancel = make_control<QPushButton>(P_Button, "Btn_Cancel");
    Btn_OK->setDefault(true);
    auto* buttons = new QHBoxLayout(P_Button);
    buttons->addStretch();
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(P_Title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->addWidget(PC_Options);
    page->addLayout(body);
    page->addWidget(P_Button);
    page->setSizeConstraint(QLayout::SetFixedSize);
    PC_Options->setMinimumSize(520, 230);

    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size}) {
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);
    }
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    SL_Languages.clear();
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);
    LL_Check_Update->hide();
    Set_Lang();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // Restoring a minimised window is not a new showing.
    if (!event->spontaneous()) {
        FormShow();
        center_on_screen(this);
    }
    QDialog::showEvent(event);
}

void TFSoftOptions::FormShow()
{
    Language_In_Use = ctx_.state.LanguageName;
    reportedFlags_.clear();
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    // Each box that changes runs the enabling rule through its handler.
    CB_En_Con->setChecked(ctx_.state.EnableInternet);
    CB_Update->setChecked(ctx_.state.EnableUpdateCheck);
    CB_Soft_Set_Jump_Table->setChecked(ctx_.state.JumpFieldTables);
    CB_DoubleClick_Auto_Size->setChecked(ctx_.state.DoubleClickAutoSize);
}

void TFSoftOptions::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[300]);
    set_caption(L_SW_Desc, t[301]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), t[302]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), t[303]);
    set_caption(L_Sel_Lang, t[304]);
    set_caption(L_Page_Lang, page_caption(1, 1));
    Btn_Prev->setText(t[307]);
    Btn_Next->setText(t[308]);
    CB_En_Con->setText(t[309]);
    CB_Update->setText(t[310]);
    Btn_Check_Update->setText(t[311]);
    Btn_OK->setText(t[312]);
    Btn_Cancel->setText(t[313]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), t[319]);
    CB_Soft_Set_Jump_Table->setText(t[320]);
    CB_DoubleClick_Auto_Size->setText(t[321]);
}

int TFSoftOptions::page_count() const
{
    return language_page_count(int(SL_Languages.size()));
}

QString TFSoftOptions::page_caption(qint32 page, int pages) const
{
    const TextCatalogue& t = ctx_.catalogue;
    return t[305] + QString::number(page) + t[306] + QString::number(pages);
}

QString TFSoftOptions::selected_caption() const
{
    return ctx_.catalogue[304] + Language_In_Use;
}

void TFSoftOptions::Create_Lang_List()
{
    SL_Languages = list_language_files(ctx_.state.LanguageDir);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(qint32 Num_Page)
{
    const int count = int(SL_Languages.size());
    const int pages = language_page_count(count);
    set_caption(L_Sel_Lang, selected_caption());
    set_caption(L_Page_Lang, page_caption(Num_Page, pages));
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pages);
    const qint64 first = qint64(Num_Page - 1) * kLanguageSlots;
    const qint64 onPage = std::min<qint64>(kLanguageSlots, count - first);
    for (int k = 0; k < kLanguageSlots; ++k) {
        const bool shown = k < onPage;
        I_L[k]->setVisible(shown);
        L_L[k]->setVisible(shown);
        if (!shown) continue;
        const QString name = SL_Languages[first + k].chopped(4);
        set_caption(L_L[k], name);
        L_L[k]->setToolTip(QString());
        show_flag(k, name);
    }
}

void TFSoftOptions::show_flag(int slot, const QString& language)
{
    const QString path = flag_picture_path(ctx_.state.LanguageDir, language);
    if (path.isEmpty()) {
        I_L[slot]->clear();
        I_L[slot]->hide();
        return;
    }
    const QImage image(path);
    if (image.isNull()) {
        // A flag that is not a picture is reported once a showing; the
        // language stays offered by its name, whose hint names the file.
        const QString problem = QStringLiteral("The flag picture \"%1\" cannot be read.").arg(path);
        I_L[slot]->clear();
        I_L[slot]->hide();
        L_L[slot]->setToolTip(problem);
        if (!reportedFlags_.contains(path)) {
            reportedFlags_ << path;
            ctx_.platform.dialogs->error(this, problem);
        }
        return;
    }
    I_L[slot]->setPixmap(transparent_flag(image));
}

void TFSoftOptions::Btn_NextClick(QObject* sender)
{
    const int pages = page_count();
    if (sender == Btn_Next) {
        if (pages >= Show_Page + 1) ++Show_Page;
    } else if (sender == Btn_Prev) {
        if (Show_Page >= 2) --Show_Page;
    }
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(QObject* sender)
{
    int slot = -1;
    for (int k = 0; k < kLanguageSlots; ++k) {
        if (sender == I_L[k] || sender == L_L[k]) slot = k;
    }
    const qint64 i = qint64(Show_Page - 1) * kLanguageSlots + slot;
    if (slot < 0 || i < 0 || i >= SL_Languages.size()) return;
    const QString name = SL_Languages[i].chopped(4);

    const TextCatalogue& t = ctx_.catalogue;
    const QString question = t[316] + Language_In_Use + t[317] + name + t[318];
    if (!ctx_.platform.dialogs->confirm(this, question)) return;

    const QString error = switch_language(name);
    if (!error.isEmpty()) ctx_.platform.dialogs->error(this, error);
    if (TFCantavoFirmWare* main = ctx_.forms.FCantavoFirmWare) main->Change_Language();
    else Set_Lang();
    set_caption(L_Sel_Lang, selected_caption());
    set_caption(L_Page_Lang, page_caption(Show_Page, page_count()));
}

// Loads the catalogue of `name` while LanguageName, which the settings file
// stores, keeps naming the language in use until OK.
QString TFSoftOptions::switch_language(const QString& name)
{
    CommonState& s = ctx_.state;
    const QString previous = Language_In_Use;
    const QString kept = s.LanguageName;
    Language_In_Use = name;
    s.LanguageName = name;
    QString error = Load_Language(ctx_.catalogue, s);
    // A file removed since the list was made falls back to English; the
    // window then names the language really loaded.
    Language_In_Use = s.LanguageName;
    if (!error.isEmpty()) {
        // The picked file cannot be read: the tool goes back to the language
        // it showed before the pick instead of staying on bare defaults.
        s.LanguageName = previous;
        const QString again = Load_Language(ctx_.catalogue, s);
        if (!again.isEmpty()) error += QLatin1Char('\n') + again;
        Language_In_Use = s.LanguageName;
    }
    s.LanguageName = kept;
    return error;
}

void TFSoftOptions::Update_CheckBox()
{
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::CB_En_ConClick()
{
    Update_CheckBox();
}

void TFSoftOptions::Btn_OKClick()
{
    CommonState& s = ctx_.state;
    s.LanguageName = Language_In_Use;
    s.EnableInternet = CB_En_Con->isChecked();
    // Stored as shown even while disabled: the choice comes back with internet.
    s.EnableUpdateCheck = CB_Update->isChecked();
    if (TFCantavoFirmWare* main = ctx_.forms.FCantavoFirmWare) main->Apply_Timer_Rule();
    s.JumpFieldTables = CB_Soft_Set_Jump_Table->isChecked();
    s.DoubleClickAutoSize = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

struct TFSoftOptions::VersionRequest {
    std::atomic<bool> done{false};
    bool newer = false;
};

bool TFSoftOptions::Check_Version()
{
    HttpGet* http = ctx_.platform.http;
    if (!http) return false;
    // While one check waits, the event loop runs, so the main window's timer
    // can tick into a manual check: the second caller waits for the same
    // answer instead of sending a second query.
    std::shared_ptr<VersionRequest> request = versionRequest_;
    if (!request || request->done.load()) {
        request = std::make_shared<VersionRequest>();
        versionRequest_ = request;
        std::thread([http, server = versionServer_, request] {
            request->newer = query_version(*http, server).newer;
            request->done.store(true);
        }).detach();
    }
    // The wait belongs to whichever window asked: this one, or the main window's timer.
    QWidget* owner = isVisible() ? static_cast<QWidget*>(this) : ctx_.forms.FCantavoFirmWare;
    wait_until(owner, QStringLiteral("Asking the maker's server for the latest version of %1").arg(kSoftwareCodeText),
               [request] { return request->done.load(); });
    return request->newer;
}

qint32 TFSoftOptions::Conv_Version(const QString& Ver_str)
{
    return ::Conv_Version(Ver_str);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    const TextCatalogue& t = ctx_.catalogue;
    // Catalogue texts go into the rich-text label as text, never as markup.
    if (Check_Version()) {
        LL_Check_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(download_page_address(), t[314].toHtmlEscaped()));
    } else {
        LL_Check_Update->setText(t[315].toHtmlEscaped());
    }
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    ctx_.platform.urls->open(link);
}
