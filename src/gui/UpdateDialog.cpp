#include "gui/UpdateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/services/Dialogs.h"
#include "core/services/Pinger.h"
#include "core/update/Address.h"
#include "gui/AppContext.h"
#include "gui/services/BusyWait.h"
#include "core/update/ComPorts.h"
#include "gui/MainWindow.h"
#include "gui/widgets/Widgets.h"
#include "core/update/EchoCheck.h"
#include "core/update/UpdateJob.h"

namespace {

// The designed panel heights; the window's height is the sum of the panels
// shown.
constexpr int kTitleHeight = 69;
constexpr int kAddressHeight = 49;
constexpr int kSerialHeight = 51;
constexpr int kSearchHeight = 180;
constexpr int kOptionsHeight = 72;
constexpr int kButtonHeight = 40;
constexpr int kListColumnWidth = 180;

QWidget* make_panel(QWidget* parent, const char* name, int height)
{
    auto* panel = make_control<QWidget>(parent, name);
    panel->setFixedHeight(height);
    return panel;
}

QHBoxLayout* row_layout()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return row;
}

QVBoxLayout* panel_layout(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(3);
    return layout;
}

bool can_take_focus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

struct PingOutcome {
    bool answered = false;
    qint32 ping_res = 0;
    QString error;
    bool notPermitted = false;
};

} // namespace

TFBoot::TFBoot(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FBoot"));
    ctx_.forms.FBoot = this;
    // A fixed single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const TitlePanel title = make_title_panel(this, kTitleHeight);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    P_IP_Address = make_panel(this, "P_IP_Address", kAddressHeight);
    L_IP_Address = make_control<QLabel>(P_IP_Address, "L_IP_Address");
    E_IP1 = make_control<QLineEdit>(P_IP_Address, "E_IP1");
    E_IP2 = make_control<QLineEdit>(P_IP_Address, "E_IP2");
    E_IP3 = make_control<QLineEdit>(P_IP_Address, "E_IP3");
    E_IP4 = make_control<QLineEdit>(P_IP_Address, "E_IP4");
    {
        auto* layout = panel_layout(P_IP_Address);
        layout->addWidget(L_IP_Address);
        auto* row = row_layout();
        int dot = 0;
        for (QLineEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4}) {
            e->setText(QStringLiteral("0"));
            e->setFixedWidth(48);
            e->setAlignment(Qt::AlignRight);
            e->installEventFilter(this);
            if (e != E_IP1) {
                auto* separator = new QLabel(QStringLiteral("."), P_IP_Address);
                separator->setObjectName(QStringLiteral("L_Dot%1").arg(++dot));
                row->addWidget(separator);
            }
            row->addWidget(e);
        }
        row->addStretch();
        layout->addLayout(row);
    }

    P_Serial = make_panel(this, "P_Serial", kSerialHeight);
    L_COM_Port = make_control<QLabel>(P_Serial, "L_COM_Port");
    CB_COM_Port = make_control<QComboBox>(P_Serial, "CB_COM_Port");
    Btn_COM_List = make_control<QPushButton>(P_Serial, "Btn_COM_List");
    {
        // Fixed texts of the window, the same in every language.
        L_COM_Port->setText(QStringLiteral("Select the COM port for the Update"));
        Btn_COM_List->setToolTip(QStringLiteral("Update COM Ports List"));
        Btn_COM_List->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        Btn_COM_List->setFixedSize(26, 24);
        CB_COM_Port->setMinimumWidth(120);
        auto* layout = panel_layout(P_Serial);
        layout->addWidget(L_COM_Port);
        auto* row = row_layout();
        row->addWidget(CB_COM_Port);
        row->addWidget(Btn_COM_List);
        row->addStretch();
        layout->addLayout(row);
    }

    P_Eth_Search = make_panel(this, "P_Eth_Search", kSearchHeight);
    L_List_Device = make_control<QLabel>(P_Eth_Search, "L_List_Device");
    Btn_Search = make_control<QPushButton>(P_Eth_Search, "Btn_Search");
    ACG_List_Devices = make_control<QTableWidget>(P_Eth_Search, "ACG_List_Devices");
    CB_Find_All_ORV = make_control<QCheckBox>(P_Eth_Search, "CB_Find_All_ORV");
    {
        ACG_List_Devices->setColumnCount(2);
        ACG_List_Devices->setColumnWidth(0, kListColumnWidth);
        ACG_List_Devices->setColumnWidth(1, kListColumnWidth);
        ACG_List_Devices->verticalHeader()->hide();
        ACG_List_Devices->setEditTriggers(QAbstractItemView::NoEditTriggers);
        CB_Find_All_ORV->setChecked(true);
        auto* layout = panel_layout(P_Eth_Search);
        auto* row = row_layout();
        row->addWidget(L_List_Device);
        row->addStretch();
        row->addWidget(CB_Find_All_ORV);
        row->addWidget(Btn_Search);
        layout->addLayout(row);
        layout->addWidget(ACG_List_Devices);
    }

    P_Options = make_panel(this, "P_Options", kOptionsHeight);
    L_Update_Option = make_control<QLabel>(P_Options, "L_Update_Option");
    CB_Update_Options = make_control<QComboBox>(P_Options, "CB_Update_Options");
    CB_Update_Option_Read_Back = make_control<QCheckBox>(P_Options, "CB_Update_Option_Read_Back");
    {
        CB_Update_Option_Read_Back->setChecked(true);
        CB_Update_Options->setMinimumWidth(220);
        auto* layout = panel_layout(P_Options);
        layout->addWidget(L_Update_Option);
        auto* row = row_layout();
        row->addWidget(CB_Update_Options);
        row->addSpacing(12);
        row->addWidget(CB_Update_Option_Read_Back);
        row->addStretch();
        layout->addLayout(row);
        layout->addStretch();
    }

    P_Button = make_panel(this, "P_Button", kButtonHeight);
    Btn_Cancel = make_control<QPushButton>(P_Button, "Btn_Cancel");
    Btn_Update = make_control<QPushButton>(P_Button, "Btn_Update");
    {
        // No default button: Enter in the port list or an address edit must
        // not start a firmware update by accident; Enter on a focused button
        // presses it.
        auto* row = new QHBoxLayout(P_Button);
        row->setContentsMargins(12, 4, 12, 6);
        row->addStretch();
        row->addWidget(Btn_Cancel);
        row->addWidget(Btn_Update);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* panel : {P_Title, P_IP_Address, P_Serial, P_Eth_Search, P_Options, P_Button}) {
        layout->addWidget(panel);
    }
    P_Eth_Search->hide();

    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);

    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    Set_Lang();
}

void TFBoot::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[Form_Type == 0 ? 1000 : 1002]);
    set_caption(L_SW_Desc, t[Form_Type == 0 ? 1001 : 1003]);
    L_IP_Address->setText(t[1006]);
    L_List_Device->setText(t[1009]);
    Btn_Search->setText(t[1010]);
    ACG_List_Devices->setHorizontalHeaderLabels({t[1011], t[1012]});
    CB_Find_All_ORV->setText(t[1013]);
    L_Update_Option->setText(t[1014]);
    CB_Update_Options->clear();
    CB_Update_Options->addItems({t[1015], t[1016], t[1017]});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(t[1018]);
    Btn_Cancel->setText(t[1019]);
    Btn_Update->setText(t[1020]);
    E_IP1->setToolTip(t[1021]);
    E_IP2->setToolTip(t[1022]);
    E_IP3->setToolTip(t[1023]);
    E_IP4->setToolTip(t[1024]);
    Btn_Search->setToolTip(t[1029]);
    ACG_List_Devices->setToolTip(t[1030]);
    CB_Find_All_ORV->setToolTip(t[1031]);
    CB_Update_Options->setToolTip(t[1032]);
    CB_Update_Option_Read_Back->setToolTip(t[1033]);
    Btn_Cancel->setToolTip(t[1034]);
    Btn_Update->setToolTip(t[1035]);
}

void TFBoot::showEvent(QShowEvent* event)
{
    // A restore from the task bar shows the window again; the choices made
    // in it stay.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    FormShow();
    QDialog::showEvent(event);
    center_on_screen(this);
}

void TFBoot::FormShow()
{
    Set_Lang();
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    for (QWidget* panel : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) panel->hide();
    const CommonState& s = ctx_.state;
    if (Form_Type == 0) {
        P_Options->show();
        P_Serial->show();
        setFixedSize(kClientWidth, P_Title->height() + P_Serial->height() + P_Options->height() + P_Button->height());
    } else {
        P_IP_Address->show();
        P_Options->show();
        setFixedSize(kClientWidth,
                     P_Title->height() + P_IP_Address->height() + P_Options->height() + P_Button->height());
        if (!s.LastIpAddress.isEmpty()) {
            const SplitIp split = Split_IP(s.LastIpAddress);
            if (split.accepted) {
                E_IP1->setText(split.octet[0]);
                E_IP2->setText(split.octet[1]);
                E_IP3->setText(split.octet[2]);
                E_IP4->setText(split.octet[3]);
            }
        }
    }
    Set_Tab_Order();
    CB_Update_Options->setCurrentIndex(s.LastUpdateOption);
    CB_Update_Option_Read_Back->setChecked(s.LastReadBack);
    if (Form_Type == 0) {
        update_ComPort();
        CB_COM_Port->setFocus();
    } else {
        E_IP1->setFocus();
    }
}

void TFBoot::Set_Tab_Order()
{
    // Panel by panel in the order of the mode; hidden panels are skipped by
    // the focus anyway, but keep their place at the end.
    const std::vector<QWidget*> serial = {CB_COM_Port, Btn_COM_List};
    const std::vector<QWidget*> address = {E_IP1, E_IP2, E_IP3, E_IP4};
    const std::vector<QWidget*> search = {Btn_Search, ACG_List_Devices, CB_Find_All_ORV};
    const std::vector<QWidget*> options = {CB_Update_Options, CB_Update_Option_Read_Back};
    const std::vector<QWidget*> buttons = {Btn_Cancel, Btn_Update};
    const std::vector<const std::vector<QWidget*>*> panels =
        Form_Type == 0 ? std::vector<const std::vector<QWidget*>*>{&serial, &options, &buttons, &address, &search}
                       : std::vector<const std::vector<QWidget*>*>{&address, &search, &options, &buttons, &serial};
    QWidget* previous = nullptr;
    for (const auto* panel : panels) {
        for (QWidget* w : *panel) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (KeyPress(watched, key->text())) return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFBoot::KeyPress(QObject* sender, const QString& key)
{
    if (key != u".") return false;
    QLineEdit* next = sender == E_IP1 ? E_IP2 : sender == E_IP2 ? E_IP3 : sender == E_IP3 ? E_IP4 : nullptr;
    if (next && can_take_focus(next)) {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    }
    return sender == E_IP1 || sender == E_IP2 || sender == E_IP3 || sender == E_IP4;
}

QString TFBoot::Update_Options(const QString& s_opt) const
{
    return ::Update_Options(s_opt, CB_Update_Options->currentIndex(), CB_Update_Option_Read_Back->isChecked());
}

QString TFBoot::typed_address() const
{
    return E_IP1->text() + u'.' + E_IP2->text() + u'.' + E_IP3->text() + u'.' + E_IP4->text();
}

void TFBoot::update_ComPort()
{
    CB_COM_Port->clear();
    if (ctx_.platform.ports) {
        for (const QString& number : List_COM_Ports(*ctx_.platform.ports)) {
            CB_COM_Port->addItem(QStringLiteral("COM") + number);
        }
    }
    CB_COM_Port->setCurrentIndex(CB_COM_Port->count() > 0 ? 0 : -1);
}

void TFBoot::Btn_COM_ListClick()
{
    update_ComPort();
}

bool TFBoot::Send_Ping()
{
    const QString address = typed_address();
    Pinger* pinger = ctx_.platform.pinger;
    const std::function<qint64()> clock = Ping_Clock;
    const PingOutcome outcome = run_in_background<PingOutcome>(
        this, QStringLiteral("Checking that the device at %1 answers...").arg(address), [pinger, address, clock] {
            PingOutcome o;
            if (!pinger) {
                o.error = QStringLiteral("No echo check is available.");
                return o;
            }
            EchoCheck check(*pinger, clock);
            o.answered = check.Send_Ping(address);
            o.ping_res = check.ping_res;
            o.error = check.error;
            o.notPermitted = check.notPermitted;
            return o;
        });
    ping_res = outcome.ping_res;
    pingError_ = outcome.error;
    pingNotPermitted_ = outcome.notPermitted;
    return outcome.answered;
}

void TFBoot::Remember_Options()
{
    ctx_.state.LastUpdateOption = CB_Update_Options->currentIndex();
    ctx_.state.LastReadBack = CB_Update_Option_Read_Back->isChecked();
}

bool TFBoot::Compile_XML_Parameter_New_Boot()
{
    EthernetJob job;
    job.ipAddress = typed_address();
    job.option = CB_Update_Options->currentIndex();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterDir = ctx_.state.MasterDir;
    job.projectDir = ctx_.state.ProjectDir;
    const QString error = save_ethernet_update_job(ctx_.state.ExeDir, job);
    if (error.isEmpty()) return true;
    ctx_.platform.dialogs->error(this, error);
    return false;
}

void TFBoot::Btn_UpdateClick()
{
    CommonState& s = ctx_.state;
    TFCantavoFirmWare* main = ctx_.forms.FCantavoFirmWare;
    if (Form_Type == 0) {
        Remember_Options();
        const QString line = serial_command_line(CB_COM_Port->currentText(), CB_Update_Options->currentIndex(),
                                                 CB_Update_Option_Read_Back->isChecked(), s.MasterDir, s.ProjectDir);
        main->Start_Program(QDir::toNativeSeparators(join_path(s.ExeDir, kSerialUpdaterName)), line, false);
        return;
    }
    if (!Send_Ping()) {
        if (pingNotPermitted_) {
            ctx_.platform.dialogs->error(this, pingError_);
        } else if (ping_res == 2) {
            ctx_.platform.dialogs->warning(this, ctx_.catalogue[1036]);
        } else {
            ctx_.platform.dialogs->error(this, ctx_.catalogue[1037]);
        }
        return;
    }
    s.LastIpAddress = typed_address();
    Remember_Options();
    if (!Compile_XML_Parameter_New_Boot()) return;
    main->Start_Program(QDir::toNativeSeparators(join_path(s.ExeDir, kEthernetUpdaterName)), QString(), false);
}
