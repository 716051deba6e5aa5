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

#include "gui/widgets/AddressEntry.h"
#include "gui/widgets/CategoryPanel.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterPanels.h"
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
    for (size_t n = 0; n < kByteFieldChain.size(); ++n) set.setText(kByteFieldChain[n], QString::fromLatin1(bytes[n % 4]));
    return set;
}

// Caption and hint entries of the controls outside the panels; 0 where a
// control has none. The rows take their captions from kParPanels.
struct TextSlot {
    const char* control;
    int caption;
    int hint;
};
constexpr TextSlot kTexts[] = {
    {"L_SW_Desc", 401, 0},
    {"Btn_OK", 402, 404},
    {"Btn_Cancel", 403, 405},
};

// The hint entry of each value's control, in file order.
constexpr std::array<int, kParCount> kHints = std::to_array({
    456,                        // CB_Device_Type_Type
    408, 410, 412, 414,         // Port 0
    417, 419, 421, 423, 425,    // Port 1
    428, 430,                   // the offsets
    433, 434, 435, 436,         // E_Ethernet_IP1 ..
    438, 439, 440, 441,         // E_Ethernet_SM1 ..
    444, 445, 446, 447,         // E_Ethernet_GAT1 ..
    443,                        // CB_Ethernet_En_GAT
});

// The look of an address row: a full stop between two byte fields.
AddressEntry::Look addressLook()
{
    AddressEntry::Look look;
    look.fieldWidth = kByteWidth;
    look.fieldHeight = kRowHeight;
    look.dotSize = QSize(kDotWidth, kRowHeight - 4);
    look.fieldAlignment = Qt::AlignCenter;
    look.dotAlignment = Qt::AlignHCenter | Qt::AlignBottom;
    look.dotPlace = Qt::AlignTop;
    return look;
}

QLabel* makeRowLabel(QWidget* body, const char* name, int row)
{
    auto* label = makeControl<QLabel>(body, name);
    label->setGeometry(kLabelLeft, rowTop(row), kLabelWidth, kRowHeight);
    return label;
}

} // namespace

ParametersDialog::PanelHeadings ParametersDialog::panelHeadings(const TextCatalogue& t)
{
    PanelHeadings headings;
    for (size_t n = 0; n < kParPanelCount; ++n) {
        headings[n] = QStringLiteral("%1. ").arg(n + 1) + t[kParPanels[n].heading];
    }
    return headings;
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
    for (CategoryPanel* p : panels_) p->hide();
    arrangePanels();
    fitPanels();
    retranslate();
}

void ParametersDialog::buildPanels()
{
    QWidget* group = panelGroup_->widget();
    for (size_t n = 0; n < kParPanelCount; ++n) {
        const ParPanel& table = kParPanels[n];
        auto* panel = new CategoryPanel(group, table.control, kHeaderHeight, chevrons_);
        panels_[n] = panel;
        int row = 0;
        for (const ParRow& r : table.rows()) {
            lastRows_[n] = r.isAddress() ? buildAddressRow(panel->body(), r, row) : buildValueRow(panel->body(), r, row);
            ++row;
        }
    }
    ethernetPanel_ = panels_[panelIndexOf(ParId::Ip1)];
    deviceTypeList_ = static_cast<QComboBox*>(controls_[size_t(ParId::DeviceType)]);

    // A full stop in the last byte of an address goes on to the next address.
    for (size_t a = 0; a + 1 < addresses_.size(); ++a) {
        connect(addresses_[a], &AddressEntry::fullStopAfterLast, this, [this, a] { addresses_[a + 1]->enterField(0); });
    }
    for (AddressEntry* address : addresses_) {
        connect(address, &AddressEntry::movedTo, this, [this](QLineEdit* field) { panelGroup_->ensureWidgetVisible(field); });
    }

    // Plain single-line fields without a length limit.
    for (QWidget* w : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setMaxLength(std::numeric_limits<int>::max());
    }
}

QWidget* ParametersDialog::buildValueRow(QWidget* body, const ParRow& row, int place)
{
    // Each value's control carries the name the parameter table gives it.
    const ParId id = row.elements().front();
    const ParElementInfo& info = kParElements[size_t(id)];
    if (row.label) makeRowLabel(body, row.label, place);
    QWidget* control = nullptr;
    switch (info.kind) {
    case ParKind::List: {
        auto* list = makeControl<QComboBox>(body, info.control);
        list->addItems(*info.entries);
        list->setGeometry(kInputLeft, rowTop(place), kListWidth, kRowHeight);
        control = list;
        break;
    }
    case ParKind::Number:
        control = makeControl<QLineEdit>(body, info.control);
        control->setGeometry(kInputLeft, rowTop(place), kNumberWidth, kRowHeight);
        break;
    case ParKind::Flag:
        // The check box shows the row's caption itself, across the row.
        control = makeControl<QCheckBox>(body, info.control);
        control->setGeometry(kLabelLeft, rowTop(place), kInputLeft + kListWidth - kLabelLeft, kRowHeight);
        break;
    }
    controls_[size_t(id)] = control;
    return control;
}

QWidget* ParametersDialog::buildAddressRow(QWidget* body, const ParRow& row, int place)
{
    // Led by its label, or by the check box that turns the address on.
    if (row.label) makeRowLabel(body, row.label, place);
    if (const ParId* flag = row.flag()) {
        auto* box = makeControl<QCheckBox>(body, kParElements[size_t(*flag)].control);
        box->setGeometry(kLabelLeft, rowTop(place), kLabelWidth, kRowHeight);
        controls_[size_t(*flag)] = box;
    }
    std::vector<ParId> bytes;
    for (ParId id : row.elements()) {
        if (kParElements[size_t(id)].kind == ParKind::Number) bytes.push_back(id);
    }
    // The byte fields are named after the first one, numbered from 1: E_Ethernet_IP1 ..
    QString fieldName = QString::fromLatin1(kParElements[size_t(bytes.front())].control);
    fieldName.chop(1);
    const QString dotName = QStringLiteral("L_%1_Dot%2").arg(fieldName.mid(2), QStringLiteral("%1"));
    auto* address = new AddressEntry(body, fieldName + QStringLiteral("%1"), dotName, addressLook());
    address->move(kInputLeft, rowTop(place));
    address->resize(address->sizeHint());
    for (int b = 0; b < AddressEntry::kFields; ++b) controls_[size_t(bytes[size_t(b)])] = address->field(b);
    addresses_.push_back(address);
    return address;
}

size_t ParametersDialog::panelIndexOf(ParId id)
{
    return size_t(&panelOf(id) - kParPanels.data());
}

void ParametersDialog::arrangePanels()
{
    for (size_t n = 0; n < kParPanelCount; ++n) {
        panels_[n]->setVisible(!kParPanels[n].ethernetOnly || deviceTypeList_->currentIndex() == 1);
    }
    // Stacked in a column: a hidden panel leaves no gap.
    auto* stack = static_cast<QVBoxLayout*>(panelGroup_->widget()->layout());
    for (CategoryPanel* p : panels_) stack->addWidget(p);
    stack->addStretch(1);
    // Row by row through the panels, each row from left to right, then the
    // two buttons.
    QList<QWidget*> order;
    for (const ParPanel& panel : kParPanels) {
        for (const ParRow& row : panel.rows()) {
            for (ParId id : row.elements()) order << controls_[size_t(id)];
        }
    }
    order << okButton_ << cancelButton_;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void ParametersDialog::fitPanels()
{
    for (size_t n = 0; n < kParPanelCount; ++n) {
        CategoryPanel* panel = panels_[n];
        const QWidget* last = lastRows_[n];
        panel->setExpandedHeight(last->y() + last->height() + panel->headerHeight() + kBelowLastRow);
        // No selection counts as a device with an Ethernet port.
        if (kParPanels[n].ethernetOnly) panel->setVisible(deviceTypeList_->currentIndex() != 0);
    }
}

void ParametersDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[TextId::ParametersTitle]);
    // The headings follow the language like every caption: a window opened
    // after a change never mixes two languages.
    const PanelHeadings headings = panelHeadings(t);
    for (size_t n = 0; n < kParPanelCount; ++n) panels_[n]->setHeading(headings[n]);
    for (const TextSlot& slot : kTexts) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(slot.control));
        if (!w) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(t[slot.caption]);
        if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(t[slot.caption]);
        if (slot.hint) w->setToolTip(t[slot.hint]);
    }
    // A row's caption is on its label or its check box; a field without a
    // caption of its own is named by its row's caption for a screen reader.
    for (const ParPanel& panel : kParPanels) {
        for (const ParRow& row : panel.rows()) {
            const QString caption = t[row.caption];
            if (row.label) findChild<QLabel*>(QString::fromLatin1(row.label))->setText(caption);
            if (const ParId* flag = row.flag()) static_cast<QCheckBox*>(controls_[size_t(*flag)])->setText(caption);
            for (ParId id : row.elements()) {
                if (kParElements[size_t(id)].kind != ParKind::Flag) controls_[size_t(id)]->setAccessibleName(caption);
                controls_[size_t(id)]->setToolTip(t[kHints[size_t(id)]]);
            }
        }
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
    for (CategoryPanel* p : panels_) {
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
    for (AddressEntry* address : addresses_) {
        if (address->handleKey(sender, QString(key))) break;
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
    return QDialog::eventFilter(watched, event);
}

} // namespace cs48213::gui
