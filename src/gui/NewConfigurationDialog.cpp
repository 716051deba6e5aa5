/*
 * Asks for a name and creates a configuration of that name inside the projects folder. The
 * constructor builds the window once, and each showing made by the program centres it, empties the
 * name field and focuses it. The OK button, and Return or Enter in the name field, both lead to
 * createConfiguration, which passes the projects folder and the name to the core function of the
 * same name. A failure is shown in an error box and the dialog stays open; success emits
 * configurationCreated and then accepts.
 */
#include "gui/NewConfigurationDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/services/Dialogs.h"
#include "gui/AppContext.h"
#include "core/config/Configurations.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/TextIds.h"

namespace cs48213::gui {

NewConfigurationDialog::NewConfigurationDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FNew_Project"));
    buildWindow();
}

void NewConfigurationDialog::buildWindow()
{
    // A fixed border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const TitlePanel title = makeTitlePanel(this, 64);
    softwareCode_ = title.code;
    softwareDescription_ = title.description;
    nameCaption_ = makeControl<QLabel>(this, "Label1");
    nameEdit_ = makeControl<QLineEdit>(this, "E_New_Proj");
    nameCaption_->setBuddy(nameEdit_);
    // This filter lets eventFilter see Return and Enter before the field handles them.
    nameEdit_->installEventFilter(this);

    // Enter in the name field is handled by the field itself.
    const ButtonPanel buttonPanel = makeButtonPanel(this, "Btn_OK", "Btn_Cancel");
    QWidget* buttons = buttonPanel.panel;
    okButton_ = buttonPanel.confirm;
    cancelButton_ = buttonPanel.cancel;
    // A button reached with Tab is pressed by Enter as well as by Space.
    for (QPushButton* button : {okButton_, cancelButton_}) button->setAutoDefault(true);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(12, 4, 12, 4);
    middle->setSpacing(4);
    middle->addWidget(nameCaption_);
    middle->addWidget(nameEdit_);
    middle->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.panel);
    page->addLayout(middle, 1);
    page->addWidget(buttons);

    connect(okButton_, &QPushButton::clicked, this, &NewConfigurationDialog::createConfiguration);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // The software code comes from the tool state, not the catalogue, so it is set once here and
    // retranslate leaves it alone.
    setCaption(softwareCode_, ctx_.state.softwareCode);
    // Together with the fixed-size hint above, this keeps the window from being resized.
    setFixedSize(kClientSize);
    // Runs last so every control it labels already exists; it is public so the owner can call it
    // again to relabel the dialog.
    retranslate();
}

void NewConfigurationDialog::retranslate()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[TextId::NewConfigurationTitle]);
    setCaption(softwareDescription_, t[TextId::NewConfigurationDescription]);
    nameCaption_->setText(t[TextId::NewNameCaption]);
    okButton_->setText(t[TextId::NewOkButton]);
    cancelButton_->setText(t[TextId::NewCancelButton]);
    nameEdit_->setToolTip(t[TextId::NewNameHint]);
    nameEdit_->setAccessibleName(t[TextId::NewNameCaption]);
    okButton_->setToolTip(t[TextId::NewOkHint]);
    cancelButton_->setToolTip(t[TextId::NewCancelHint]);
}

void NewConfigurationDialog::prepareForShowing()
{
    nameEdit_->clear();
    if (nameEdit_->isVisible() && nameEdit_->isEnabled()) nameEdit_->setFocus(Qt::OtherFocusReason);
}

void NewConfigurationDialog::createConfiguration()
{
    // The name exactly as typed: blanks are part of it.
    const QString name = nameEdit_->text();
    // The namespace is written out because the unqualified name inside this member would find the
    // member itself. On failure the dialog stays open with the typed name, so it can be corrected
    // and tried again.
    if (const Result<void> created = cs48213::createConfiguration(ctx_.state.projectsDir, name); !created) {
        ctx_.platform.dialogs->error(this, errorMessage(created.error(), ctx_.catalogue));
        return;
    }
    emit configurationCreated(name);
    accept();
}

void NewConfigurationDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; skipping
    // them keeps the typed name and the window's position.
    if (event->spontaneous()) return;
    centerOnScreen(this);
    prepareForShowing();
}

bool NewConfigurationDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == nameEdit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and the keypad's Enter both act as OK and are not passed on.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            createConfiguration();
            // Returning true stops the key here, so the dialog does not act on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cs48213::gui
