#include "gui/ParametersDialog.h"

#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gui/widgets/CategoryPanel.h"
#include "core/params/ParameterChecks.h"
#include "gui/services/Dialogs.h"
#include "gui/AppContext.h"
#include "gui/widgets/Widgets.h"

namespace {

// The grid inside a panel body: a label column and an input column.
constexpr int kFirstRowTop = 8;
constexpr int kRowPitch = 30;
constexpr int kRowHeight = 22;
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 170;
constexpr int kInputLeft = 190;
constexpr int kListWidth = 200;
constexpr int kNumberWidth = 90;
constexpr int kByteWidth = 44;
constexpr int kDotWidth = 12;
constexpr int kBelowLastRow = 12;   // the panel-height rule's margin

const QColor kBackground(248, 247, 237);

int row_top(int row)
{
    return kFirstRowTop + row * kRowPitch;
}

// The values the controls hold when the window is created. They are seen
// only when the first file read fails.
ParGenSet design_values()
{
    ParGenSet set = ParGenSet::no_file();
    set.set_index(Device_Type_Type, 0);
    set.set_index(Port_1_Port, 0);
    for (ParId id : {Port_0_DevID, Port_1_DevID, Opt_Off_Reg, Opt_Off_Status}) set.set_text(id, QStringLiteral("1"));
    const char* bytes[4] = {"192", "168", "0", "5"};
    for (int n = 0; n < 12; ++n) set.set_text(kByteFieldChain[size_t(n)], QString::fromLatin1(bytes[n % 4]));
    return set;
}

// Caption and hint entries of the controls; 0 where a control has none.
struct TextSlot {
    const char* control;
    int caption;
    int hint;
};
constexpr TextSlot kTexts[] = {
    {"L_SW_Desc", 401, 0},
    {"Btn_OK", 402, 404},
    {"Btn_Cancel", 403, 405},
    {"L_Port0_Baudrate", 407, 0},
    {"CB_Port0_Baudrate", 0, 408},
    {"L_Port0_Parity", 409, 0},
    {"CB_Port0_Parity", 0, 410},
    {"L_Port0_Device_ID", 411, 0},
    {"E_Port0_Device_ID", 0, 412},
    {"CB_Port0_Enable_Broadcast", 413, 414},
    {"L_Port1_Serial", 416, 0},
    {"CB_Port1_Serial", 0, 417},
    {"L_Port1_Baudrate", 418, 0},
    {"CB_Port1_Baudrate", 0, 419},
    {"L_Port1_Parity", 420, 0},
    {"CB_Port1_Parity", 0, 421},
    {"L_Port1_Device_ID", 422, 0},
    {"E_Port1_Device_ID", 0, 423},
    {"CB_Port1_Enable_Broadcast", 424, 425},
    {"L_Options_Offset_Registers", 427, 0},
    {"E_Options_Offset_Registers", 0, 428},
    {"L_Options_Offset_Status", 429, 0},
    {"E_Options_Offset_Status", 0, 430},
    {"L_Ethernet_IP", 432, 0},
    {"E_Ethernet_IP1", 0, 433},
    {"E_Ethernet_IP2", 0, 434},
    {"E_Ethernet_IP3", 0, 435},
    {"E_Ethernet_IP4", 0, 436},
    {"L_Ethernet_SM", 437, 0},
    {"E_Ethernet_SM1", 0, 438},
    {"E_Ethernet_SM2", 0, 439},
    {"E_Ethernet_SM3", 0, 440},
    {"E_Ethernet_SM4", 0, 441},
    {"CB_Ethernet_En_GAT", 442, 443},
    {"E_Ethernet_GAT1", 0, 444},
    {"E_Ethernet_GAT2", 0, 445},
    {"E_Ethernet_GAT3", 0, 446},
    {"E_Ethernet_GAT4", 0, 447},
    {"L_Device_Type_Type", 455, 0},
    {"CB_Device_Type_Type", 0, 456},
};

QLabel* make_row_label(QWidget* body, const char* name, int row)
{
    auto* label = make_control<QLabel>(body, name);
    label->setGeometry(kLabelLeft, row_top(row), kLabelWidth, kRowHeight);
    return label;
}

} // namespace

TFParGen::TFParGen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FParGen"));
    ctx_.forms.FParGen = this;
    FormCreate();
}

void TFParGen::FormCreate()
{
    // A title bar with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont base(QStringLiteral("Verdana"));
    base.setPixelSize(11);
    setFont(base);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    const TitlePanel title = make_title_panel(this, 69);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    CPG = make_control<QScrollArea>(this, "CPG");
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setFocusPolicy(Qt::NoFocus);
    CPG->viewport()->setBackgroundRole(QPalette::Window);
    CPG->verticalScrollBar()->setSingleStep(kLineStep);
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("CPG_Panels"));
    auto* stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    CPG->setWidget(group);

    // Enter means nothing in this window: no button is pressed by it.
    const ButtonPanel buttonPanel = make_button_panel(this, "Btn_OK", "Btn_Cancel");
    QWidget* buttons = buttonPanel.P_Button;
    Btn_OK = buttonPanel.confirm;
    Btn_Cancel = buttonPanel.cancel;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.P_Title);
    page->addWidget(CPG, 1);
    page->addWidget(buttons);

    ImageList1 = draw_chevrons(QColor(128, 128, 128));
    build_panels();
    show_values(design_values());

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CB_Device_Type_Type, &QComboBox::currentIndexChanged, this,
            [this] { On_Change(CB_Device_Type_Type); });

    // 1, 2.
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    setMinimumSize(kClientWidth, 69 + 40 + 3 * kHeaderHeight);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    // 3, 4.
    for (CategoryPanel* p : {CP_Ethernet, CP_Port0, CP_Port1, CP_Options, CP_Device_Type}) p->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::build_panels()
{
    QWidget* group = CPG->widget();
    const auto panel = [&](const char* name) {
        return new CategoryPanel(group, name, kHeaderHeight, ImageList1);
    };
    CP_Device_Type = panel("CP_Device_Type");
    CP_Port0 = panel("CP_Port0");
    CP_Port1 = panel("CP_Port1");
    CP_Options = panel("CP_Options");
    CP_Ethernet = panel("CP_Ethernet");

    // Each value's control carries the name the parameter table gives it.
    const auto control = [&]<class T>(T*& field, ParId id, QWidget* body) {
        field = make_control<T>(body, kParElements[size_t(id)].control);
        controls_[size_t(id)] = field;
        return field;
    };
    const auto list_row = [&](QComboBox*& field, ParId id, CategoryPanel* p, const char* label, int row) {
        make_row_label(p->body(), label, row);
        control(field, id, p->body());
        field->addItems(*kParElements[size_t(id)].entries);
        field->setGeometry(kInputLeft, row_top(row), kListWidth, kRowHeight);
    };
    const auto number_row = [&](QLineEdit*& field, ParId id, CategoryPanel* p, const char* label, int row) {
        make_row_label(p->body(), label, row);
        control(field, id, p->body());
        field->setGeometry(kInputLeft, row_top(row), kNumberWidth, kRowHeight);
    };
    const auto flag_row = [&](QCheckBox*& field, ParId id, CategoryPanel* p, int row) {
        control(field, id, p->body());
        field->setGeometry(kLabelLeft, row_top(row), kInputLeft + kListWidth - kLabelLeft, kRowHeight);
    };

    list_row(CB_Device_Type_Type, Device_Type_Type, CP_Device_Type, "L_Device_Type_Type", 0);

    list_row(CB_Port0_Baudrate, Port_0_Baud, CP_Port0, "L_Port0_Baudrate", 0);
    list_row(CB_Port0_Parity, Port_0_Par, CP_Port0, "L_Port0_Parity", 1);
    number_row(E_Port0_Device_ID, Port_0_DevID, CP_Port0, "L_Port0_Device_ID", 2);
    flag_row(CB_Port0_Enable_Broadcast, Port_0_BroadCast, CP_Port0, 3);

    list_row(CB_Port1_Serial, Port_1_Port, CP_Port1, "L_Port1_Serial", 0);
    list_row(CB_Port1_Baudrate, Port_1_Baud, CP_Port1, "L_Port1_Baudrate", 1);
    list_row(CB_Port1_Parity, Port_1_Par, CP_Port1, "L_Port1_Parity", 2);
    number_row(E_Port1_Device_ID, Port_1_DevID, CP_Port1, "L_Port1_Device_ID", 3);
    flag_row(CB_Port1_Enable_Broadcast, Port_1_BroadCast, CP_Port1, 4);

    number_row(E_Options_Offset_Registers, Opt_Off_Reg, CP_Options, "L_Options_Offset_Registers", 0);
    number_row(E_Options_Offset_Status, Opt_Off_Status, CP_Options, "L_Options_Offset_Status", 1);

    // The address rows: four byte fields each, a full stop between two.
    QWidget* eth = CP_Ethernet->body();
    make_row_label(eth, "L_Ethernet_IP", 0);
    make_row_label(eth, "L_Ethernet_SM", 1);
    control(CB_Ethernet_En_GAT, Ethernet_EN_GAT, eth);
    CB_Ethernet_En_GAT->setGeometry(kLabelLeft, row_top(2), kLabelWidth, kRowHeight);
    const std::array<std::array<QLineEdit*, 4>*, 3> rows = {&E_Ethernet_IP, &E_Ethernet_SM, &E_Ethernet_GAT};
    const char* rowNames[3] = {"IP", "SM", "GAT"};
    for (int r = 0; r < 3; ++r) {
        for (int b = 0; b < 4; ++b) {
            const ParId id = kByteFieldChain[size_t(r * 4 + b)];
            QLineEdit* field = nullptr;
            control(field, id, eth);
            const int left = kInputLeft + b * (kByteWidth + kDotWidth);
            field->setGeometry(left, row_top(r), kByteWidth, kRowHeight);
            field->setAlignment(Qt::AlignCenter);
            (*rows[size_t(r)])[size_t(b)] = field;
            byteFields_[size_t(r * 4 + b)] = field;
            field->installEventFilter(this);
            if (b < 3) {
                auto* dot = new QLabel(QStringLiteral("."), eth);
                dot->setObjectName(QStringLiteral("L_Ethernet_%1_Dot%2").arg(QLatin1String(rowNames[r])).arg(b + 1));
                dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
                dot->setGeometry(left + kByteWidth, row_top(r), kDotWidth, kRowHeight - 4);
            }
        }
    }

    // Plain single-line fields without a length limit.
    for (QWidget* w : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(std::numeric_limits<int>::max());
    }
}

void TFParGen::Order_TAB_Panels()
{
    // 1.
    for (CategoryPanel* p : {CP_Device_Type, CP_Port0, CP_Port1, CP_Options}) p->show();
    CP_Ethernet->setVisible(CB_Device_Type_Type->currentIndex() == 1);
    // 2. Stacked in a column: a hidden panel leaves no gap.
    auto* stack = static_cast<QVBoxLayout*>(CPG->widget()->layout());
    for (CategoryPanel* p : {CP_Device_Type, CP_Port0, CP_Port1, CP_Options, CP_Ethernet}) stack->addWidget(p);
    stack->addStretch(1);
    // 3. Set here only: the headings keep the language of this moment.
    const TextCatalogue& t = ctx_.catalogue;
    CP_Device_Type->setHeading(QStringLiteral("1. ") + t[454]);
    CP_Port0->setHeading(QStringLiteral("2. ") + t[406]);
    CP_Port1->setHeading(QStringLiteral("3. ") + t[415]);
    CP_Options->setHeading(QStringLiteral("4. ") + t[426]);
    CP_Ethernet->setHeading(QStringLiteral("5. ") + t[431]);
    // 4. Row by row through the panels, then the two buttons.
    QList<QWidget*> order;
    for (int i = 0; i < kParCount; ++i) {
        // The gateway check box leads its row.
        if (i == Ethernet_GAT1) order << controls_[Ethernet_EN_GAT];
        if (i != Ethernet_EN_GAT) order << controls_[size_t(i)];
    }
    order << Btn_OK << Btn_Cancel;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TFParGen::Move_GroupBoxs()
{
    const auto fit = [](CategoryPanel* panel, QWidget* last) {
        panel->setExpandedHeight(last->y() + last->height() + panel->headerHeight() + kBelowLastRow);
    };
    fit(CP_Device_Type, CB_Device_Type_Type);
    fit(CP_Port0, CB_Port0_Enable_Broadcast);
    fit(CP_Port1, CB_Port1_Enable_Broadcast);
    fit(CP_Options, E_Options_Offset_Status);
    fit(CP_Ethernet, E_Ethernet_GAT[3]);
    // No selection counts as a device with an Ethernet port.
    CP_Ethernet->setVisible(CB_Device_Type_Type->currentIndex() != 0);
}

void TFParGen::On_Change(QObject* sender)
{
    if (sender == CB_Device_Type_Type) Move_GroupBoxs();
}

void TFParGen::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[400]);
    for (const TextSlot& slot : kTexts) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(slot.control));
        if (!w) continue;
        if (slot.caption) {
            if (auto* label = qobject_cast<QLabel*>(w)) label->setText(t[slot.caption]);
            if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(t[slot.caption]);
        }
        if (slot.hint) w->setToolTip(t[slot.hint]);
    }
}

ParGenSet TFParGen::values() const
{
    ParGenSet set;
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        switch (kParElements[size_t(i)].kind) {
        case ParKind::List:
            set.set_index(id, static_cast<QComboBox*>(controls_[size_t(i)])->currentIndex());
            break;
        case ParKind::Number:
            set.set_text(id, static_cast<QLineEdit*>(controls_[size_t(i)])->text());
            break;
        case ParKind::Flag:
            set.set_flag(id, static_cast<QCheckBox*>(controls_[size_t(i)])->isChecked());
            break;
        }
    }
    return set;
}

void TFParGen::show_values(const ParGenSet& set)
{
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        switch (kParElements[size_t(i)].kind) {
        case ParKind::List:
            static_cast<QComboBox*>(controls_[size_t(i)])->setCurrentIndex(set.index(id));
            break;
        case ParKind::Number:
            static_cast<QLineEdit*>(controls_[size_t(i)])->setText(set.text(id));
            break;
        case ParKind::Flag:
            static_cast<QCheckBox*>(controls_[size_t(i)])->setChecked(set.flag(id));
            break;
        }
    }
}

void TFParGen::FormShow()
{
    const ParGenLoad load = load_par_gen(ctx_.state.ParGenFile);
    if (load.error.isEmpty()) {
        show_values(load.values);
    } else {
        // The window still opens, with what it showed before; OK then
        // writes those values over the file that could not be read.
        ctx_.platform.dialogs->error(this, load.error);
    }
    Move_GroupBoxs();
}

bool TFParGen::Controllo_Dati()
{
    const int failed = first_failed_rule(values(), CP_Ethernet->isVisibleTo(this));
    if (failed == 0) return true;
    ctx_.platform.dialogs->error(this, ctx_.catalogue[failed]);
    return false;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati()) return;
    const QString error = save_par_gen(ctx_.state.ParGenFile, values());
    if (!error.isEmpty()) {
        ctx_.platform.dialogs->error(this, error);
        return;
    }
    accept();
}

void TFParGen::KeyPress(QLineEdit* sender, QChar& key)
{
    if (key != u'.') return;
    const auto at = std::find(byteFields_.begin(), byteFields_.end(), sender);
    if (at != byteFields_.end() && at + 1 != byteFields_.end()) {
        QLineEdit* next = *(at + 1);
        // A hidden or disabled field, or one in a folded panel, cannot take
        // the focus; the full stop is swallowed all the same.
        if (next->isVisible() && next->isEnabled()) {
            // As if tabbed into: the next byte is typed over the old one.
            next->setFocus(Qt::TabFocusReason);
            CPG->ensureWidgetVisible(next);
        }
    }
    key = QChar();
}

bool TFParGen::FormMouseWheel(int wheelDelta, const QPoint& globalPos)
{
    QWidget* client = CPG->viewport();
    if (!client->rect().contains(client->mapFromGlobal(globalPos))) return false;
    const int lines = QApplication::wheelScrollLines();
    if (lines < 1) return true;
    QScrollBar* bar = CPG->verticalScrollBar();
    for (int n = 0; n < lines; ++n) {
        bar->triggerAction(wheelDelta > 0 ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
    }
    return true;
}

void TFParGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    center_on_screen(this);
    // The wheel is taken over wherever it turns in this window, before the
    // control under the pointer (a list would change its choice) sees it.
    qApp->installEventFilter(this);
}

void TFParGen::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void TFParGen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the height follows the user.
    if (width() != kClientWidth) resize(kClientWidth, height());
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways wheel, and the start and end notices of a touchpad
        // gesture, are not turns of the wheel.
        const bool turn = delta.y() != 0 || (delta.x() == 0 && wheel->phase() == Qt::NoScrollPhase);
        if (widget && widget->window() == this && turn) {
            return FormMouseWheel(delta.y(), wheel->globalPosition().toPoint());
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (field && text.size() == 1 && std::find(byteFields_.begin(), byteFields_.end(), field) != byteFields_.end()) {
            QChar key = text[0];
            KeyPress(field, key);
            return key.isNull();
        }
    }
    return QDialog::eventFilter(watched, event);
}
