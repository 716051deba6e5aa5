#include "gui/OpenConfigurationDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/AppContext.h"
#include "core/config/Configurations.h"
#include "gui/widgets/Widgets.h"

TFOpenConf::TFOpenConf(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FOpenConf"));
    ctx_.forms.FOpenConf = this;
    FormCreate();
}

void TFOpenConf::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    const TitlePanel title = make_title_panel(this, 64);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    Label1 = make_control<QLabel>(this, "Label1");
    ListBox1 = make_control<QListWidget>(this, "ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1->setBuddy(ListBox1);

    const ButtonPanel buttonPanel = make_button_panel(this, "Btn_OK", "Btn_Cancel", QStyle::SP_DialogOpenButton);
    QWidget* buttons = buttonPanel.P_Button;
    Btn_OK = buttonPanel.confirm;
    Btn_Cancel = buttonPanel.cancel;
    // Enter in the list opens the selected configuration.
    Btn_OK->setDefault(true);

    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(12, 4, 12, 4);
    middle->setSpacing(4);
    middle->addWidget(Label1);
    middle->addWidget(ListBox1, 1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(title.P_Title);
    page->addLayout(middle, 1);
    page->addWidget(buttons);

    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Mouse and arrow keys alike choose a line.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TFOpenConf::ListBox1Click);
    // A double click chooses the line and opens it, as in a file dialog.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });

    // 1 to 3.
    set_caption(L_SW_Code, ctx_.state.SoftwareCode);
    resize(kClientSize);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[200]);
    set_caption(L_SW_Desc, t[201]);
    Label1->setText(t[202]);
    Btn_OK->setText(t[203]);
    Btn_Cancel->setText(t[204]);
    ListBox1->setToolTip(t[205]);
    Btn_OK->setToolTip(t[206]);
    Btn_Cancel->setToolTip(t[207]);
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = list_configurations(ctx_.state.ProjectsDir);
}

int TFOpenConf::Search_Open_Conf(const QString& name) const
{
    return search_configuration(SL, name);
}

void TFOpenConf::ListBox1Click()
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return;
    Name_Conf = selected.first()->text();
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    ListBox1->clear();
    ListBox1->addItems(SL);
    const int found = Search_Open_Conf(open_configuration_name(ctx_.state));
    const int row = found >= 0 ? found : (SL.isEmpty() ? -1 : 0);
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        Name_Conf = SL[row];
    }
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    center_on_screen(this);
    FormShow();
}
