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
#include "gui/MainWindow.h"
#include "gui/widgets/Widgets.h"

TFNew_Project::TFNew_Project(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FNew_Project"));
    ctx_.forms.FNew_Project = this;
    FormCreate();
}

void TFNew_Project::FormCreate()
{
    // A fixed border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const TitlePanel title = make_title_panel(this, 64);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = make_control<QLabel>(this, "Label1");
    E_New_Proj = make_control<QLineEdit>(this, "E_New_Proj");
    Label1->setBuddy(E_New_Proj);
    E_New_Proj->installEventFilter(this);

    // Enter is handled by E_New_Proj itself, so no button is the default.
    const ButtonPanel buttonPanel = make_button_panel(this, "Btn_OK", "Btn_Cancel");
    QWidget* buttons = buttonPanel.P_Button;
    Btn_OK = buttonPanel.confirm;
    Btn_Cancel = buttonPanel.cancel;

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(12, 4, 12, 4);
    middle->setSpacing(4);
    middle->addWidget(Label1);
    middle->addWidget(E_New_Proj);
    middle->addStretch();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.P_Title);
    page->addLayout(middle, 1);
    page->addWidget(buttons);

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // 1 to 3.
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    setFixedSize(kClientSize);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[100]);
    set_caption(L_SW_Desc, t[101]);
    Label1->setText(t[102]);
    Btn_OK->setText(t[103]);
    Btn_Cancel->setText(t[104]);
    E_New_Proj->setToolTip(t[108]);
    Btn_OK->setToolTip(t[109]);
    Btn_Cancel->setToolTip(t[110]);
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    if (E_New_Proj->isVisible() && E_New_Proj->isEnabled()) E_New_Proj->setFocus(Qt::OtherFocusReason);
}

void TFNew_Project::Btn_OKClick()
{
    // The name exactly as typed: blanks are part of it.
    const QString name = E_New_Proj->text();
    const int refused = create_configuration(ctx_.state.ProjectsDir, name);
    if (refused != 0) {
        ctx_.platform.dialogs->error(this, ctx_.catalogue[refused]);
        return;
    }
    ctx_.state.ProjectName = name;
    ctx_.state.ProjectDir = join_path(ctx_.state.ProjectsDir, name);
    ctx_.forms.FCantavoFirmWare->Set_Files();
    accept();
}

void TFNew_Project::E_New_ProjKeyPress(QChar& key)
{
    if (key != QChar(13)) return;
    key = QChar();
    Btn_OKClick();
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    center_on_screen(this);
    FormShow();
}

bool TFNew_Project::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E_New_Proj && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and the keypad's Enter both type character 13.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QChar c(13);
            E_New_ProjKeyPress(c);
            return c.isNull();
        }
    }
    return QDialog::eventFilter(watched, event);
}
