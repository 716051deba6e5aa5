/*
 * Lists the configuration folders inside the projects folder and lets one be chosen, which the
 * owner reads through chosenName after the dialog is accepted. Each showing made by the program
 * centres the window, rereads the folder, refills the list and preselects the configuration now
 * open, or the first line when that one is not listed. Selecting a line copies its text into
 * chosenName_. OK accepts, and a double click selects a line and accepts at once.
 */
#include "gui/OpenConfigurationDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "gui/AppContext.h"
#include "core/config/Configurations.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/TextIds.h"

namespace cs48213::gui {

OpenConfigurationDialog::OpenConfigurationDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FOpenConf"));
    buildWindow();
}

void OpenConfigurationDialog::buildWindow()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    const TitlePanel title = makeTitlePanel(this, 64);
    softwareCode_ = title.code;
    softwareDescription_ = title.description;
    listCaption_ = makeControl<QLabel>(this, "Label1");
    list_ = makeControl<QListWidget>(this, "ListBox1");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    listCaption_->setBuddy(list_);

    const ButtonPanel buttonPanel = makeButtonPanel(this, "Btn_OK", "Btn_Cancel", ToolIcon::OpenConfiguration);
    QWidget* buttons = buttonPanel.panel;
    okButton_ = buttonPanel.confirm;
    cancelButton_ = buttonPanel.cancel;
    // Enter in the list opens the selected configuration.
    okButton_->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(12, 4, 12, 4);
    middle->setSpacing(4);
    middle->addWidget(listCaption_);
    // Stretch factor 1 gives the list the extra height when the resizable window grows.
    middle->addWidget(list_, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.panel);
    page->addLayout(middle, 1);
    page->addWidget(buttons);

    // OK accepts whatever chosenName_ holds, which is the previous or empty value when the list is
    // empty.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // Mouse and arrow keys alike choose a line.
    connect(list_, &QListWidget::itemSelectionChanged, this, &OpenConfigurationDialog::takeSelectedLine);
    // A double click chooses the line and opens it, as in a file dialog.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        takeSelectedLine();
        accept();
    });

    setCaption(softwareCode_, ctx_.state.softwareCode);
    // resize rather than setFixedSize, because this window can be resized and maximised.
    resize(kClientSize);
    retranslate();
}

void OpenConfigurationDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[TextId::OpenConfigurationTitle]);
    setCaption(softwareDescription_, t[TextId::OpenConfigurationDescription]);
    listCaption_->setText(t[TextId::OpenListCaption]);
    okButton_->setText(t[TextId::OpenOkButton]);
    cancelButton_->setText(t[TextId::OpenCancelButton]);
    list_->setToolTip(t[TextId::OpenListHint]);
    list_->setAccessibleName(t[TextId::OpenListCaption]);
    // A list's hint does not reach a screen reader by itself.
    list_->setAccessibleDescription(t[TextId::OpenListHint]);
    okButton_->setToolTip(t[TextId::OpenOkHint]);
    cancelButton_->setToolTip(t[TextId::OpenCancelHint]);
}

void OpenConfigurationDialog::takeSelectedLine()
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // When the selection becomes empty, as when the list is cleared, the last choice is kept.
    if (selected.isEmpty()) return;
    chosenName_ = selected.first()->text();
}

void OpenConfigurationDialog::prepareForShowing()
{
    configurations_ = listConfigurations(ctx_.state.projectsDir);
    list_->clear();
    list_->addItems(configurations_);
    // A negative result means the open configuration is not among the names found.
    const int found = searchConfiguration(configurations_, openConfigurationName(ctx_.state));
    // For example, with three names and the open one not among them, found is negative and row 0
    // is chosen. With no names, row is -1 and nothing is selected.
    const int row = found >= 0 ? found : (configurations_.isEmpty() ? -1 : 0);
    if (row >= 0) {
        list_->setCurrentRow(row);
        // Set directly here so the preselected line counts as the choice even if nothing is
        // clicked.
        chosenName_ = configurations_[row];
    }
    list_->setFocus(Qt::OtherFocusReason);
}

void OpenConfigurationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore from minimising is not a new showing, so the list and the choice are left as they
    // are.
    if (event->spontaneous()) return;
    centerOnScreen(this);
    prepareForShowing();
}

} // namespace cs48213::gui
