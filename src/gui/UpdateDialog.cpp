/*
 * Hands an update of a device off to a separate updater program, reached either through a serial
 * port or through an IPv4 address, and shows how the run ended. The dialog is a column of
 * fixed-height panels built once; each non-spontaneous showing picks the panels for deviceType_,
 * restores the last choices from ToolState and sizes the window to the sum of the panels shown.
 * startUpdate builds a HandOffPlan from choice(), checks its folder, runs an echo check in the
 * background for an address, asks about the plan's problems, takes the lock, remembers the
 * options, writes the job for an address and emits programStartRequested. The owner answers
 * through handOffEnded, which shows the verdict and logs the pending record through the kept plan.
 * lastRun_, pendingRecord_ and pendingPlan_ link those two calls and are cleared at each showing.
 */
#include "gui/UpdateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/services/Dialogs.h"
#include "core/services/Pinger.h"
#include "core/update/Address.h"
#include "gui/AppContext.h"
#include "gui/services/BusyWait.h"
#include "core/update/ComPorts.h"
#include "gui/widgets/AddressEntry.h"
#include "gui/widgets/Widgets.h"
#include "core/update/EchoCheck.h"
#include "core/update/HandOffPlan.h"
#include "core/util/Paths.h"
#include "core/config/ToolState.h"
#include "core/texts/TextIds.h"

namespace cs48213::gui {

namespace {

// The designed panel heights; the window's height is the sum of the panels
// shown.
constexpr int kTitleHeight = 69;
constexpr int kAddressHeight = 49;
constexpr int kSerialHeight = 51;
constexpr int kSearchHeight = 180;
constexpr int kOptionsHeight = 72;
// The least height of the verdict panel; fitVerdict grows it above this for a long verdict but
// never shrinks it below.
constexpr int kVerdictHeight = 132;
constexpr int kButtonHeight = 40;
// Used for both columns of the device list; 2 × 180 = 360 fits within the 460-pixel width less the
// panel margins of 12 on each side.
constexpr int kListColumnWidth = 180;

// The fixed height is what fitHeight and prepareForShowing add up, so a panel's height must not
// follow its contents except where fitVerdict sets it.
QWidget* makePanel(QWidget* parent, const char* name, int height)
{
    auto* panel = makeControl<QWidget>(parent, name);
    panel->setFixedHeight(height);
    return panel;
}

QHBoxLayout* rowLayout()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    return row;
}

// fitVerdict reads these margins back to work out the verdict's text width, so changing them
// changes how that text wraps.
QVBoxLayout* panelLayout(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(3);
    return layout;
}

} // namespace

// Every panel is built here; which of them show is decided anew by prepareForShowing at each
// showing.
UpdateDialog::UpdateDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FBoot"));
    // A fixed single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    const TitlePanel title = makeTitlePanel(this, kTitleHeight);
    titlePanel_ = title.panel;
    softwareCode_ = title.code;
    softwareDescription_ = title.description;

    addressPanel_ = makePanel(this, "P_IP_Address", kAddressHeight);
    addressCaption_ = makeControl<QLabel>(addressPanel_, "L_IP_Address");
    AddressEntry::Look look;
    look.fieldWidth = 48;
    look.spacing = 4;
    // The four byte fields start at 0; prepareForShowing replaces them with the last accepted
    // address when there is one.
    address_ = new AddressEntry(addressPanel_, QStringLiteral("E_IP%1"), QStringLiteral("L_Dot%1"), look);
    address_->setTexts({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    {
        auto* layout = panelLayout(addressPanel_);
        layout->addWidget(addressCaption_);
        auto* row = rowLayout();
        row->addWidget(address_);
        row->addStretch();
        layout->addLayout(row);
    }

    buildSerialPanel();
    buildSearchPanel();
    buildOptionsPanel();
    buildVerdictPanel();
    buildButtonPanel();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* panel :
         {titlePanel_, addressPanel_, serialPanel_, searchPanel_, optionsPanel_, verdictPanel_, buttonPanel_}) {
        layout->addWidget(panel);
    }
    searchPanel_->hide();
    verdictPanel_->hide();

    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(updateButton_, &QPushButton::clicked, this, &UpdateDialog::startUpdate);
    connect(rescanPortsButton_, &QPushButton::clicked, this, &UpdateDialog::refreshPorts);
    // Details, History and Report are only passed on as signals; the owner of the dialog answers
    // them.
    connect(detailsButton_, &QPushButton::clicked, this, &UpdateDialog::detailsRequested);
    connect(historyButton_, &QPushButton::clicked, this, &UpdateDialog::historyRequested);
    connect(reportButton_, &QPushButton::clicked, this, &UpdateDialog::reportRequested);

    // Set again in prepareForShowing, so a change of the software code is picked up at the next
    // showing.
    setCaption(softwareCode_, ctx_.state.softwareCode);
    retranslate();
}

void UpdateDialog::buildSerialPanel()
{
    serialPanel_ = makePanel(this, "P_Serial", kSerialHeight);
    portCaption_ = makeControl<QLabel>(serialPanel_, "L_COM_Port");
    portList_ = makeControl<QComboBox>(serialPanel_, "CB_COM_Port");
    rescanPortsButton_ = makeControl<QPushButton>(serialPanel_, "Btn_COM_List");
    // Fixed texts of the window, the same in every language.
    portCaption_->setText(QStringLiteral("Select the COM port for the Update"));
    rescanPortsButton_->setToolTip(QStringLiteral("Update COM Ports List"));
    // Must follow setToolTip: the screen reader's name is copied from the hint text.
    rescanPortsButton_->setAccessibleName(rescanPortsButton_->toolTip());
    // Must follow setText on the caption for the same reason.
    portList_->setAccessibleName(portCaption_->text());
    rescanPortsButton_->setIcon(toolIcon(ToolIcon::RescanPorts));
    rescanPortsButton_->setFixedSize(26, 24);
    portList_->setMinimumWidth(120);
    auto* layout = panelLayout(serialPanel_);
    layout->addWidget(portCaption_);
    auto* row = rowLayout();
    row->addWidget(portList_);
    row->addWidget(rescanPortsButton_);
    row->addStretch();
    layout->addLayout(row);
}

void UpdateDialog::buildSearchPanel()
{
    searchPanel_ = makePanel(this, "P_Eth_Search", kSearchHeight);
    deviceListCaption_ = makeControl<QLabel>(searchPanel_, "L_List_Device");
    searchButton_ = makeControl<QPushButton>(searchPanel_, "Btn_Search");
    deviceList_ = makeControl<QTableWidget>(searchPanel_, "ACG_List_Devices");
    findAllBox_ = makeControl<QCheckBox>(searchPanel_, "CB_Find_All_ORV");
    // An IP and a MAC column; retranslate sets their headers.
    deviceList_->setColumnCount(2);
    deviceList_->setColumnWidth(0, kListColumnWidth);
    deviceList_->setColumnWidth(1, kListColumnWidth);
    deviceList_->verticalHeader()->hide();
    deviceList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    findAllBox_->setChecked(true);
    auto* layout = panelLayout(searchPanel_);
    auto* row = rowLayout();
    row->addWidget(deviceListCaption_);
    row->addStretch();
    row->addWidget(findAllBox_);
    row->addWidget(searchButton_);
    layout->addLayout(row);
    layout->addWidget(deviceList_);
}

void UpdateDialog::buildOptionsPanel()
{
    optionsPanel_ = makePanel(this, "P_Options", kOptionsHeight);
    optionCaption_ = makeControl<QLabel>(optionsPanel_, "L_Update_Option");
    optionList_ = makeControl<QComboBox>(optionsPanel_, "CB_Update_Options");
    readBackBox_ = makeControl<QCheckBox>(optionsPanel_, "CB_Update_Option_Read_Back");
    // Only the value before the first showing; prepareForShowing restores it from the saved state.
    readBackBox_->setChecked(true);
    optionList_->setMinimumWidth(220);
    auto* layout = panelLayout(optionsPanel_);
    layout->addWidget(optionCaption_);
    auto* row = rowLayout();
    row->addWidget(optionList_);
    row->addSpacing(12);
    row->addWidget(readBackBox_);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

void UpdateDialog::buildVerdictPanel()
{
    verdictPanel_ = makePanel(this, "P_Verdict", kVerdictHeight);
    verdictScroll_ = makeControl<QScrollArea>(verdictPanel_, "SB_Verdict");
    verdictLabel_ = makeControl<QLabel>(verdictPanel_, "L_Verdict");
    detailsButton_ = makeControl<QPushButton>(verdictPanel_, "Btn_Details");
    reportButton_ = makeControl<QPushButton>(verdictPanel_, "Btn_Report");
    verdictLabel_->setWordWrap(true);
    verdictLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so characters in a verdict are never read as markup; selectable so it can be
    // copied.
    verdictLabel_->setTextFormat(Qt::PlainText);
    verdictLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The panel grows with the verdict; where the screen leaves no room
    // for all of it, it scrolls, showing the last line.
    verdictScroll_->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the label takes the viewport's width, so its wrapped height sets the
    // scroll range.
    verdictScroll_->setWidgetResizable(true);
    verdictScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verdictScroll_->setFocusPolicy(Qt::NoFocus);
    verdictScroll_->viewport()->setAutoFillBackground(false);
    verdictScroll_->setWidget(verdictLabel_);
    verdictLabel_->setAutoFillBackground(false);
    auto* layout = panelLayout(verdictPanel_);
    layout->addWidget(verdictScroll_, 1);
    auto* row = rowLayout();
    row->addStretch();
    row->addWidget(reportButton_);
    row->addWidget(detailsButton_);
    layout->addLayout(row);
}

void UpdateDialog::buildButtonPanel()
{
    buttonPanel_ = makePanel(this, "P_Button", kButtonHeight);
    historyButton_ = makeControl<QPushButton>(buttonPanel_, "Btn_History");
    cancelButton_ = makeControl<QPushButton>(buttonPanel_, "Btn_Cancel");
    updateButton_ = makeControl<QPushButton>(buttonPanel_, "Btn_Update");
    // No default button: Enter in the port list or an address edit must
    // not start a firmware update by accident; Enter on a focused button
    // presses it.
    auto* row = new QHBoxLayout(buttonPanel_);
    row->setContentsMargins(12, 4, 12, 6);
    row->addWidget(historyButton_);
    row->addStretch();
    row->addWidget(cancelButton_);
    row->addWidget(updateButton_);
}

void UpdateDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    // The mode chooses the title and description; the other texts are the same in both modes.
    const bool bySerial = deviceType_ == DeviceType::Serial;
    setWindowTitle(t[bySerial ? TextId::SerialUpdateTitle : TextId::EthernetUpdateTitle]);
    setCaption(softwareDescription_, t[bySerial ? TextId::SerialUpdateDescription : TextId::EthernetUpdateDescription]);
    addressCaption_->setText(t[TextId::DeviceAddressCaption]);
    deviceListCaption_->setText(t[TextId::DeviceListCaption]);
    searchButton_->setText(t[TextId::SearchButton]);
    deviceList_->setHorizontalHeaderLabels({t[TextId::IpAddressColumn], t[TextId::MacAddressColumn]});
    findAllBox_->setText(t[TextId::FindAllBox]);
    optionCaption_->setText(t[TextId::UpdateOptionCaption]);
    // Rebuilding the list resets the choice to entry 0; prepareForShowing restores the saved
    // option after calling retranslate. The index is cast to UpdateOption in this file, so these
    // three entries must stay in that order.
    optionList_->clear();
    optionList_->addItems(
        {t[TextId::FirmwareAndConfigurationOption], t[TextId::FirmwareOption], t[TextId::ConfigurationOption]});
    optionList_->setCurrentIndex(0);
    readBackBox_->setText(t[TextId::ReadBackBox]);
    cancelButton_->setText(t[TextId::UpdateCancelButton]);
    updateButton_->setText(t[TextId::UpdateButton]);
    // One hint per byte field, taken at offsets 0 to 3 from the first byte's hint.
    address_->setCaption(t[TextId::DeviceAddressCaption],
                         {t[textIdAt(TextId::AddressByte1Hint, 0)], t[textIdAt(TextId::AddressByte1Hint, 1)],
                          t[textIdAt(TextId::AddressByte1Hint, 2)], t[textIdAt(TextId::AddressByte1Hint, 3)]});
    deviceList_->setAccessibleName(t[TextId::DeviceListCaption]);
    deviceList_->setAccessibleDescription(t[TextId::DeviceListHint]);
    optionList_->setAccessibleName(t[TextId::UpdateOptionCaption]);
    searchButton_->setToolTip(t[TextId::SearchHint]);
    deviceList_->setToolTip(t[TextId::DeviceListHint]);
    findAllBox_->setToolTip(t[TextId::FindAllHint]);
    optionList_->setToolTip(t[TextId::UpdateOptionHint]);
    readBackBox_->setToolTip(t[TextId::ReadBackHint]);
    cancelButton_->setToolTip(t[TextId::UpdateCancelHint]);
    updateButton_->setToolTip(t[TextId::UpdateButtonHint]);
    detailsButton_->setText(t[TextId::DetailsButton]);
    detailsButton_->setToolTip(t[TextId::DetailsHint]);
    reportButton_->setText(t[TextId::ReportButton]);
    reportButton_->setToolTip(t[TextId::ReportHint]);
    historyButton_->setText(t[TextId::HistoryButton]);
    historyButton_->setToolTip(t[TextId::HistoryHint]);
    // showVerdict dereferences lastRun_, so the verdict is rebuilt in the new language only once a
    // run has ended in this showing.
    if (lastRun_) showVerdict();
}

// Panels and size are set before the base class shows the window, and it is centred once shown.
void UpdateDialog::showEvent(QShowEvent* event)
{
    // A restore from the task bar shows the window again; the choices made
    // in it stay.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    prepareForShowing();
    QDialog::showEvent(event);
    centerOnScreen(this);
}

void UpdateDialog::prepareForShowing()
{
    retranslate();
    setCaption(softwareCode_, ctx_.state.softwareCode);
    // Title and button panels are always shown; the others are hidden here, and only those of the
    // current mode are shown again below.
    for (QWidget* panel : {addressPanel_, searchPanel_, optionsPanel_, serialPanel_, verdictPanel_}) panel->hide();
    // Each showing starts without a verdict: it belongs to the last hand-off
    // made in this window, never to one of an earlier showing.
    lastRun_.reset();
    // A hand-off from an earlier showing whose answer never came is dropped unlogged, together
    // with its plan.
    pendingRecord_.reset();
    pendingPlan_.reset();
    const ToolState& s = ctx_.state;
    if (deviceType_ == DeviceType::Serial) {
        optionsPanel_->show();
        serialPanel_->show();
        // 69 + 51 + 72 + 40 = 232 pixels for the serial mode; the address mode below comes to 69 +
        // 49 + 72 + 40 = 230.
        setFixedSize(kClientWidth,
                     titlePanel_->height() + serialPanel_->height() + optionsPanel_->height() + buttonPanel_->height());
    } else {
        addressPanel_->show();
        optionsPanel_->show();
        setFixedSize(kClientWidth,
                     titlePanel_->height() + addressPanel_->height() + optionsPanel_->height()
                         + buttonPanel_->height());
        if (!s.lastIpAddress.isEmpty()) {
            const SplitIp split = splitIp(s.lastIpAddress);
            if (split.accepted) {
                address_->setTexts({split.octet[0], split.octet[1], split.octet[2], split.octet[3]});
            }
        }
    }
    // Done after the mode is known, since the order of the panels depends on it.
    orderTabs();
    // Must come after retranslate above, which resets the list to its first entry.
    optionList_->setCurrentIndex(int(s.lastUpdateOption));
    readBackBox_->setChecked(s.lastReadBack);
    if (deviceType_ == DeviceType::Serial) {
        // The ports are listed afresh at each showing, and the focus starts in the first control
        // of the mode.
        refreshPorts();
        portList_->setFocus();
    } else {
        address_->field(0)->setFocus();
    }
}

// One chain through every panel's controls: the mode's own panels first, the unused ones at the
// end.
void UpdateDialog::orderTabs()
{
    // Panel by panel in the order of the mode; hidden panels are skipped by
    // the focus anyway, but keep their place at the end.
    const std::vector<QWidget*> serial = {portList_, rescanPortsButton_};
    const std::vector<QWidget*> address(address_->fields().begin(), address_->fields().end());
    const std::vector<QWidget*> search = {searchButton_, deviceList_, findAllBox_};
    const std::vector<QWidget*> options = {optionList_, readBackBox_};
    const std::vector<QWidget*> verdict = {reportButton_, detailsButton_};
    const std::vector<QWidget*> buttons = {historyButton_, cancelButton_, updateButton_};
    const std::vector<const std::vector<QWidget*>*> panels =
        deviceType_ == DeviceType::Serial
            ? std::vector<const std::vector<QWidget*>*>{&serial, &options, &verdict, &buttons, &address, &search}
            : std::vector<const std::vector<QWidget*>*>{&address, &search, &options, &verdict, &buttons, &serial};
    QWidget* previous = nullptr;
    for (const auto* panel : panels) {
        for (QWidget* w : *panel) {
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }
}

// Returns whether the address entry took the key as its own.
bool UpdateDialog::handleAddressKey(QObject* sender, const QString& key)
{
    return address_->handleKey(sender, key);
}

QString UpdateDialog::updateOptions(const QString& prefix) const
{
    // Qualified to reach the free function of the same name rather than this member.
    return cs48213::updateOptions(prefix, UpdateOption(optionList_->currentIndex()), readBackBox_->isChecked());
}

QString UpdateDialog::typedAddress() const
{
    return address_->text();
}

QString UpdateDialog::deviceAddress() const
{
    // The normal form of the typed address where normalIpv4 gives one, else the typed text as it
    // stands.
    const QString typed = typedAddress();
    return normalIpv4(typed).value_or(typed);
}

void UpdateDialog::refreshPorts()
{
    portList_->clear();
    if (ctx_.platform.ports) {
        // The entry may carry what the port is; the command line takes the name.
        for (const ComPort& port : ctx_.platform.ports->list()) {
            // The shown text may describe the port; the item data is the bare name, port 3 giving
            // "COM3", which chosenPort returns.
            portList_->addItem(portListEntry(port), QStringLiteral("COM%1").arg(port.number));
        }
    }
    // With no ports nothing is selected, and chosenPort then returns an empty text.
    portList_->setCurrentIndex(portList_->count() > 0 ? 0 : -1);
}

QString UpdateDialog::chosenPort() const
{
    return portList_->currentData().toString();
}

// The address and pinger are copied into the task so the background work does not read the dialog;
// the typed text is checked, not its normal form. The outcome is kept in echo_ for startUpdate's
// message.
bool UpdateDialog::runEchoCheck()
{
    const QString address = typedAddress();
    Pinger* pinger = ctx_.platform.pinger;
    const std::function<qint64()> clock = echoClock_;
    const EchoOutcome outcome = runInBackground<EchoOutcome>(
        this, ctx_.catalogue[TextId::EchoCheckWait].arg(address), [pinger, address, clock] {
            // Without a pinger the check counts as failed rather than skipped.
            if (!pinger) return EchoOutcome{EchoResult::Failed, QStringLiteral("No echo check is available.")};
            return EchoCheck(*pinger, clock).run(address);
        });
    echo_ = outcome;
    return outcome.answered();
}

void UpdateDialog::rememberOptions()
{
    // Called only after the checks and the lock have passed, so a refused update does not change
    // the saved choices.
    ctx_.state.lastUpdateOption = UpdateOption(optionList_->currentIndex());
    ctx_.state.lastReadBack = readBackBox_->isChecked();
}

HandOffChoice UpdateDialog::choice() const
{
    HandOffChoice chosen;
    chosen.deviceType = deviceType_;
    // Only the field of the mode is filled; the other stays as HandOffChoice leaves it.
    if (deviceType_ == DeviceType::Serial) {
        // The entry shown may carry the device and what it is; the check,
        // the command line and the log speak of the port by its number.
        chosen.port = chosenPort();
    } else {
        chosen.address = deviceAddress();
    }
    chosen.option = UpdateOption(optionList_->currentIndex());
    chosen.readBack = readBackBox_->isChecked();
    return chosen;
}

bool UpdateDialog::checksAllowHandOff(const HandOffPlan& plan, QStringList& problems)
{
    // The user may still go ahead: true when no problem is found or the question is confirmed, and
    // `problems` keeps the list either way for the record.
    problems = plan.problems(ctx_.platform.runner, ctx_.platform.ports, ctx_.catalogue);
    if (problems.isEmpty()) return true;
    const TextCatalogue& t = ctx_.catalogue;
    const QString question = t[TextId::ProblemsBeforeUpdate] + QStringLiteral("\n\n") + problems.join(u'\n')
                             + QStringLiteral("\n\n") + t[TextId::StartUpdateAnyway];
    return ctx_.platform.dialogs->confirm(this, question);
}

bool UpdateDialog::lockUpdate(HandOffPlan& plan)
{
    // The lock's error is shown here, so callers only stop on false.
    const Result<void> locked = plan.lock(ctx_.catalogue);
    if (!locked) ctx_.platform.dialogs->error(this, errorMessage(locked.error(), ctx_.catalogue));
    return bool(locked);
}

void UpdateDialog::handOff(std::unique_ptr<HandOffPlan> plan, const QString& parameter, const QStringList& problems)
{
    // The record and the program are read before the plan is moved away, since `plan` is empty
    // afterwards.
    pendingRecord_ = plan->record(problems);
    const QString program = plan->updater();
    // Kept, with the update lock it holds, until the owner's answer.
    pendingPlan_ = std::move(plan);
    emit programStartRequested(program, parameter);
}

void UpdateDialog::handOffEnded(const ProgramRun& run)
{
    // The verdict shows for any answer, even with nothing pending to log.
    lastRun_ = run;
    showVerdict();
    if (!pendingRecord_ || !pendingPlan_) return;
    const Result<void> logged = pendingPlan_->log(*pendingRecord_, run, ctx_.catalogue);
    // Both are cleared whatever the log's result, so a second answer cannot log the same hand-off
    // twice.
    pendingRecord_.reset();
    pendingPlan_.reset();
    if (!logged) ctx_.platform.dialogs->error(this, errorMessage(logged.error(), ctx_.catalogue));
}

void UpdateDialog::showVerdict()
{
    // Precondition: lastRun_ holds a run; both callers ensure it.
    const ProgramRun& run = *lastRun_;
    const QString text = verdictText(run, ctx_.catalogue);
    verdictLabel_->setText(text);
    verdictLabel_->setToolTip(text);
    // The outcome is read at a glance, whatever the palette: bold for all
    // but success.
    QFont font = verdictLabel_->font();
    font.setBold(run.kind != ProgramRun::Kind::Succeeded);
    verdictLabel_->setFont(font);
    // The kind is also kept as a property on the label, next to the bold font.
    verdictLabel_->setProperty("verdict", int(run.kind));
    verdictPanel_->show();
    fitVerdict();
}

void UpdateDialog::fitVerdict()
{
    // The whole verdict at the window's width: the panel's margins and the
    // Details row around the wrapped text.
    const QMargins margins = verdictPanel_->layout()->contentsMargins();
    // With the margins of panelLayout, 460 − 12 − 12 = 436 pixels of text.
    const int textWidth = kClientWidth - margins.left() - margins.right();
    // The vertical margins 4 + 4, the spacing 3 and the height of a button row lie around the
    // text.
    const int chrome = margins.top() + margins.bottom() + verdictPanel_->layout()->spacing()
                       + detailsButton_->sizeHint().height();
    int wanted = std::max(kVerdictHeight, verdictLabel_->heightForWidth(textWidth) + chrome);
    // No taller than the screen leaves beside the other panels.
    int others = 0;
    for (QWidget* panel : {titlePanel_, addressPanel_, serialPanel_, searchPanel_, optionsPanel_, buttonPanel_}) {
        if (!panel->isHidden()) others += panel->height();
    }
    const QRect available = availableArea(this);
    // The height the window frame adds above and below the client area.
    const int frame = frameGeometry().height() - geometry().height();
    // With no known screen area the verdict gets its full height; otherwise it is capped to what
    // remains, but never below kVerdictHeight.
    if (!available.isEmpty()) wanted = std::min(wanted, std::max(kVerdictHeight, available.height() - frame - others));
    verdictPanel_->setFixedHeight(wanted);
    fitHeight();
    // The layouts are brought up to date first, so the scroll bar's maximum matches the new text
    // before it scrolls to the last line.
    verdictPanel_->layout()->activate();
    if (QLayout* inner = verdictScroll_->widget()->layout()) inner->activate();
    verdictScroll_->verticalScrollBar()->setValue(verdictScroll_->verticalScrollBar()->maximum());
}

void UpdateDialog::fitHeight()
{
    int height = 0;
    for (QWidget* panel : {titlePanel_, addressPanel_, serialPanel_, searchPanel_, optionsPanel_, verdictPanel_,
                           buttonPanel_}) {
        // Hidden panels add nothing, so the window height is always the sum of the panels shown.
        if (!panel->isHidden()) height += panel->height();
    }
    setFixedSize(kClientWidth, height);
    // Grown by a verdict: still whole on the screen.
    if (isVisible()) keepOnScreen(this);
}

void UpdateDialog::startUpdate()
{
    ToolState& s = ctx_.state;
    QStringList problems;
    // Holds the update lock, once taken, until the update program has ended
    // or the wait for it has run out: one update at a time per tool's
    // folder, so no other writes Ethernet_Update.xml over this one's job.
    auto plan = std::make_unique<HandOffPlan>(
        HandOffPlace{s.exeDir, s.masterDir, s.configuration.folder, s.configuration.parGenFile}, choice());
    // A refused folder stops everything before any check, lock or saved choice.
    if (const QString refused = plan->refusedFolderText(ctx_.catalogue); !refused.isEmpty()) {
        ctx_.platform.dialogs->error(this, refused);
        return;
    }
    // The serial path has no echo check and no job file; the command line is passed as the
    // parameter.
    if (deviceType_ == DeviceType::Serial) {
        if (!checksAllowHandOff(*plan, problems)) return;
        if (!lockUpdate(*plan)) return;
        rememberOptions();
        const QString line = plan->commandLine();
        handOff(std::move(plan), line, problems);
        return;
    }
    // For an address the echo check comes first, before the plan's problems are asked about.
    if (!runEchoCheck()) {
        const QString why = echoFailureText(*echo_, QCoreApplication::applicationFilePath(), ctx_.catalogue, false);
        // A missing answer is a warning; any other failure of the check is an error.
        if (echo_->result == EchoResult::NoAnswer) {
            ctx_.platform.dialogs->warning(this, why);
        } else {
            ctx_.platform.dialogs->error(this, why);
        }
        return;
    }
    if (!checksAllowHandOff(*plan, problems)) return;
    if (!lockUpdate(*plan)) return;
    // Saved in its normal form, and only once the lock is held.
    s.lastIpAddress = deviceAddress();
    rememberOptions();
    // A failed write stops the hand-off, though the address and options have already been
    // remembered.
    if (const Result<void> saved = plan->writeJob(); !saved) {
        ctx_.platform.dialogs->error(this, errorMessage(saved.error(), ctx_.catalogue));
        return;
    }
    // An empty parameter: the written job carries what the updater needs.
    handOff(std::move(plan), QString(), problems);
}

} // namespace cs48213::gui
