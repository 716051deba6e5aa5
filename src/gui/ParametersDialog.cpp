#include "gui/ParametersDialog.h"

#include <algorithm>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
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
#include "core/texts/TextIds.h"

namespace cs48213::gui {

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

int rowTop(int row)
{
    return kFirstRowTop + row * kRowPitch;
}

// The values the controls hold when the window is created. They are seen
// only when the first file read fails.
ParGenSet designValues()
{
    ParGenSet set = ParGenSet::noFile();
    set.setIndex(ParId::DeviceType, 0);
    set.setIndex(ParId::Port1Interface, 0);
    for (ParId id : {ParId::Port0DevId, ParId::Port1DevId, ParId::OffsetRegisters, ParId::OffsetStatus}) set.setText(id, QStringLiteral("1"));
    const char* bytes[4] = {"192", "168", "0", "5"};
    for (int n = 0; n < 12; ++n) set.setText(kByteFieldChain[size_t(n)], QString::fromLatin1(bytes[n % 4]));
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

QLabel* makeRowLabel(QWidget* body, const char* name, int row)
{
    auto* label = makeControl<QLabel>(body, name);
    label->setGeometry(kLabelLeft, rowTop(row), kLabelWidth, kRowHeight);
    return label;
}

} // namespace

ParametersDialog::PanelHeadings ParametersDialog::panelHeadings(const TextCatalogue& t)
{
    return {QStringLiteral("1. ") + t[TextId::DeviceTypeHeading], QStringLiteral("2. ") + t[TextId::Port0Heading],
            QStringLiteral("3. ") + t[TextId::Port1Heading], QStringLiteral("4. ") + t[TextId::OptionsHeading],
            QStringLiteral("5. ") + t[TextId::EthernetHeading]};
}

ParametersDialog::ParametersDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FParGen"));
    buildWindow();
}

void ParametersDialog::buildWindow()
{
    // A title bar with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    QFont base(QStringLiteral("Verdana"));
    base.setPixelSize(11);
    setFont(base);
    // The window keeps its light design whatever the system's theme: its
    // background is fixed, so its text, fields and buttons take the style's
    // light colours with it instead of a dark theme's light text.
    QPalette palette = style()->standardPalette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    const TitlePanel title = makeTitlePanel(this, 69);
    softwareCode_ = title.code;

    panelGroup_ = makeControl<QScrollArea>(this, "CPG");
    panelGroup_->setFrameShape(QFrame::NoFrame);
    panelGroup_->setWidgetResizable(true);
    panelGroup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelGroup_->setFocusPolicy(Qt::NoFocus);
    panelGroup_->viewport()->setBackgroundRole(QPalette::Window);
    panelGroup_->verticalScrollBar()->setSingleStep(kLineStep);
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("CPG_Panels"));
    auto* stack = new QVBoxLayout(group);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    panelGroup_->setWidget(group);

    // No default button: Enter on a focused button presses that button, and
    // Enter in a field presses OK (connected below), as in any dialog; in a
    // list or on a check box it does nothing.
    const ButtonPanel buttonPanel = makeButtonPanel(this, "Btn_OK", "Btn_Cancel");
    QWidget* buttons = buttonPanel.panel;
    okButton_ = buttonPanel.confirm;
    cancelButton_ = buttonPanel.cancel;

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.panel);
    page->addWidget(panelGroup_, 1);
    page->addWidget(buttons);

    chevrons_ = drawChevrons(QColor(128, 128, 128));
    buildPanels();
    showValues(designValues());

    connect(okButton_, &QPushButton::clicked, this, &ParametersDialog::saveAndClose);
    for (QWidget* w : controls_) {
        if (auto* field = qobject_cast<QLineEdit*>(w)) connect(field, &QLineEdit::returnPressed, okButton_, &QPushButton::click);
    }
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(deviceTypeList_, &QComboBox::currentIndexChanged, this, &ParametersDialog::fitPanels);

    setCaption(softwareCode_, ctx_.state.softwareCode);
    setMinimumSize(kClientWidth, 69 + 40 + 3 * kHeaderHeight);
    setMaximumWidth(kClientWidth);
    resize(kClientWidth, kClientHeight);
    for (CategoryPanel* p : {ethernetPanel_, port0Panel_, port1Panel_, optionsPanel_, deviceTypePanel_}) p->hide();
    arrangePanels();
    fitPanels();
    retranslate();
}

void ParametersDialog::buildPanels()
{
    QWidget* group = panelGroup_->widget();
    const auto panel = [&](const char* name) {
        return new CategoryPanel(group, name, kHeaderHeight, chevrons_);
    };
    deviceTypePanel_ = panel("CP_Device_Type");
    port0Panel_ = panel("CP_Port0");
    port1Panel_ = panel("CP_Port1");
    optionsPanel_ = panel("CP_Options");
    ethernetPanel_ = panel("CP_Ethernet");

    // Each value's control carries the name the parameter table gives it.
    const auto control = [&]<class T>(T*& field, ParId id, QWidget* body) {
        field = makeControl<T>(body, kParElements[size_t(id)].control);
        controls_[size_t(id)] = field;
        return field;
    };
    const auto listRow = [&](QComboBox*& field, ParId id, CategoryPanel* p, const char* label, int row) {
        makeRowLabel(p->body(), label, row);
        control(field, id, p->body());
        field->addItems(*kParElements[size_t(id)].entries);
        field->setGeometry(kInputLeft, rowTop(row), kListWidth, kRowHeight);
    };
    const auto numberRow = [&](QLineEdit*& field, ParId id, CategoryPanel* p, const char* label, int row) {
        makeRowLabel(p->body(), label, row);
        control(field, id, p->body());
        field->setGeometry(kInputLeft, rowTop(row), kNumberWidth, kRowHeight);
    };
    const auto flagRow = [&](QCheckBox*& field, ParId id, CategoryPanel* p, int row) {
        control(field, id, p->body());
        field->setGeometry(kLabelLeft, rowTop(row), kInputLeft + kListWidth - kLabelLeft, kRowHeight);
    };

    listRow(deviceTypeList_, ParId::DeviceType, deviceTypePanel_, "L_Device_Type_Type", 0);

    listRow(port0BaudList_, ParId::Port0Baud, port0Panel_, "L_Port0_Baudrate", 0);
    listRow(port0ParityList_, ParId::Port0Parity, port0Panel_, "L_Port0_Parity", 1);
    numberRow(port0DeviceIdEdit_, ParId::Port0DevId, port0Panel_, "L_Port0_Device_ID", 2);
    flagRow(port0BroadcastBox_, ParId::Port0Broadcast, port0Panel_, 3);

    listRow(port1SerialList_, ParId::Port1Interface, port1Panel_, "L_Port1_Serial", 0);
    listRow(port1BaudList_, ParId::Port1Baud, port1Panel_, "L_Port1_Baudrate", 1);
    listRow(port1ParityList_, ParId::Port1Parity, port1Panel_, "L_Port1_Parity", 2);
    numberRow(port1DeviceIdEdit_, ParId::Port1DevId, port1Panel_, "L_Port1_Device_ID", 3);
    flagRow(port1BroadcastBox_, ParId::Port1Broadcast, port1Panel_, 4);

    numberRow(registerOffsetEdit_, ParId::OffsetRegisters, optionsPanel_, "L_Options_Offset_Registers", 0);
    numberRow(statusOffsetEdit_, ParId::OffsetStatus, optionsPanel_, "L_Options_Offset_Status", 1);

    // The address rows: four byte fields each, a full stop between two.
    QWidget* eth = ethernetPanel_->body();
    makeRowLabel(eth, "L_Ethernet_IP", 0);
    makeRowLabel(eth, "L_Ethernet_SM", 1);
    control(gatewayBox_, ParId::GatewayEnabled, eth);
    gatewayBox_->setGeometry(kLabelLeft, rowTop(2), kLabelWidth, kRowHeight);
    const std::array<std::array<QLineEdit*, 4>*, 3> rows = {&ipEdits_, &maskEdits_, &gatewayEdits_};
    const char* rowNames[3] = {"IP", "SM", "GAT"};
    for (int r = 0; r < 3; ++r) {
        for (int b = 0; b < 4; ++b) {
            const ParId id = kByteFieldChain[size_t(r * 4 + b)];
            QLineEdit* field = nullptr;
            control(field, id, eth);
            const int left = kInputLeft + b * (kByteWidth + kDotWidth);
            field->setGeometry(left, rowTop(r), kByteWidth, kRowHeight);
            field->setAlignment(Qt::AlignCenter);
            (*rows[size_t(r)])[size_t(b)] = field;
            byteFields_[size_t(r * 4 + b)] = field;
            field->installEventFilter(this);
            if (b < 3) {
                auto* dot = new QLabel(QStringLiteral("."), eth);
                dot->setObjectName(QStringLiteral("L_Ethernet_%1_Dot%2").arg(QLatin1String(rowNames[r])).arg(b + 1));
                dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
                dot->setGeometry(left + kByteWidth, rowTop(r), kDotWidth, kRowHeight - 4);
            }
        }
    }

    // Plain single-line fields without a length limit.
    for (QWidget* w : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(std::numeric_limits<int>::max());
    }
}

void ParametersDialog::arrangePanels()
{
    for (CategoryPanel* p : {deviceTypePanel_, port0Panel_, port1Panel_, optionsPanel_}) p->show();
    ethernetPanel_->setVisible(deviceTypeList_->currentIndex() == 1);
    // Stacked in a column: a hidden panel leaves no gap.
    auto* stack = static_cast<QVBoxLayout*>(panelGroup_->widget()->layout());
    for (CategoryPanel* p : {deviceTypePanel_, port0Panel_, port1Panel_, optionsPanel_, ethernetPanel_}) {
        stack->addWidget(p);
    }
    stack->addStretch(1);
    // Row by row through the panels, then the two buttons.
    QList<QWidget*> order;
    for (int i = 0; i < kParCount; ++i) {
        // The gateway check box leads its row.
        if (ParId(i) == ParId::Gateway1) order << controls_[size_t(ParId::GatewayEnabled)];
        if (ParId(i) != ParId::GatewayEnabled) order << controls_[size_t(i)];
    }
    order << okButton_ << cancelButton_;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void ParametersDialog::fitPanels()
{
    const auto fit = [](CategoryPanel* panel, QWidget* last) {
        panel->setExpandedHeight(last->y() + last->height() + panel->headerHeight() + kBelowLastRow);
    };
    fit(deviceTypePanel_, deviceTypeList_);
    fit(port0Panel_, port0BroadcastBox_);
    fit(port1Panel_, port1BroadcastBox_);
    fit(optionsPanel_, statusOffsetEdit_);
    fit(ethernetPanel_, gatewayEdits_[3]);
    // No selection counts as a device with an Ethernet port.
    ethernetPanel_->setVisible(deviceTypeList_->currentIndex() != 0);
}

void ParametersDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[TextId::ParametersTitle]);
    // The headings follow the language like every caption: a window opened
    // after a change never mixes two languages.
    const PanelHeadings headings = panelHeadings(t);
    const std::array<CategoryPanel*, 5> panels = {deviceTypePanel_, port0Panel_, port1Panel_, optionsPanel_,
                                                  ethernetPanel_};
    for (size_t n = 0; n < panels.size(); ++n) panels[n]->setHeading(headings[n]);
    // A field without a caption of its own is named by the caption of its
    // row, the label listed before it, for a screen reader.
    QString rowCaption;
    for (const TextSlot& slot : kTexts) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(slot.control));
        if (!w) continue;
        if (slot.caption) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                label->setText(t[slot.caption]);
                rowCaption = t[slot.caption];
            }
            if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(t[slot.caption]);
        } else {
            w->setAccessibleName(rowCaption);
        }
        if (slot.hint) w->setToolTip(t[slot.hint]);
    }
}

ParGenSet ParametersDialog::values() const
{
    ParGenSet set;
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        switch (kParElements[size_t(i)].kind) {
        case ParKind::List:
            set.setIndex(id, static_cast<QComboBox*>(controls_[size_t(i)])->currentIndex());
            break;
        case ParKind::Number:
            set.setText(id, static_cast<QLineEdit*>(controls_[size_t(i)])->text());
            break;
        case ParKind::Flag:
            set.setFlag(id, static_cast<QCheckBox*>(controls_[size_t(i)])->isChecked());
            break;
        }
    }
    return set;
}

void ParametersDialog::showValues(const ParGenSet& set)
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

void ParametersDialog::prepareForShowing()
{
    const Result<ParGenLoad> load = loadParGen(ctx_.state.configuration.parGenFile);
    if (load) {
        showValues(load->values);
    } else {
        // The window still opens, with what it showed before; OK then
        // writes those values over the file that could not be read.
        ctx_.platform.dialogs->error(this, errorMessage(load.error(), ctx_.catalogue));
    }
    fitPanels();
}

bool ParametersDialog::checkValues()
{
    const int failed = firstFailedRule(values(), ethernetPanel_->isVisibleTo(this));
    if (failed == 0) return true;
    ctx_.platform.dialogs->error(this, errorMessage(Error::entry(TextId(failed)), ctx_.catalogue));
    const auto rule = std::find_if(kParRules.begin(), kParRules.end(),
                                   [failed](const ParRule& r) { return int(r.message) == failed; });
    if (rule == kParRules.end()) return false;
    if (auto* field = qobject_cast<QLineEdit*>(controls_[size_t(rule->field)])) showRefusedField(field);
    return false;
}

void ParametersDialog::showRefusedField(QLineEdit* field)
{
    // The user corrects the value at once: its panel unfolds, it scrolls into
    // view and its text is selected to be typed over.
    for (CategoryPanel* p : {deviceTypePanel_, port0Panel_, port1Panel_, optionsPanel_, ethernetPanel_}) {
        if (p->isAncestorOf(field)) p->setCollapsed(false);
    }
    // The group takes the unfolded panel's height before it is scrolled.
    if (QLayout* layout = panelGroup_->widget()->layout()) layout->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    panelGroup_->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

void ParametersDialog::saveAndClose()
{
    if (!checkValues()) return;
    if (const Result<void> saved = saveParGen(ctx_.state.configuration.parGenFile, values()); !saved) {
        ctx_.platform.dialogs->error(this, errorMessage(saved.error(), ctx_.catalogue));
        return;
    }
    accept();
}

void ParametersDialog::handleByteFieldKey(QLineEdit* sender, QChar& key)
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
            panelGroup_->ensureWidgetVisible(next);
        }
    }
    key = QChar();
}

bool ParametersDialog::scrollByWheel(int wheelDelta, const QPoint& globalPos)
{
    QWidget* client = panelGroup_->viewport();
    if (!client->rect().contains(client->mapFromGlobal(globalPos))) return false;
    const int lines = QApplication::wheelScrollLines();
    if (lines < 1) return true;
    QScrollBar* bar = panelGroup_->verticalScrollBar();
    for (int n = 0; n < lines; ++n) {
        bar->triggerAction(wheelDelta > 0 ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
    }
    return true;
}

void ParametersDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    prepareForShowing();
    centerOnScreen(this);
    // The wheel is taken over wherever it turns in this window, before the
    // control under the pointer (a list would change its choice) sees it.
    qApp->installEventFilter(this);
}

void ParametersDialog::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

void ParametersDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the height follows the user.
    if (width() != kClientWidth) resize(kClientWidth, height());
}

bool ParametersDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways wheel, and the start and end notices of a touchpad
        // gesture, are not turns of the wheel.
        const bool turn = delta.y() != 0 || (delta.x() == 0 && wheel->phase() == Qt::NoScrollPhase);
        if (widget && widget->window() == this && turn) {
            return scrollByWheel(delta.y(), wheel->globalPosition().toPoint());
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const bool byteField = std::find(byteFields_.begin(), byteFields_.end(), field) != byteFields_.end();
        if (field && text.size() == 1 && byteField) {
            QChar key = text[0];
            handleByteFieldKey(field, key);
            return key.isNull();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cs48213::gui
