/*
 * Builds the new-project dialog. The constructor registers it in ctx.forms, stacks a label, a line
 * edit and two buttons vertically, wires Cancel to reject, and fills the texts through Set_Lang.
 */
#include "shell/UNew_Project.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

TFNew_Project::TFNew_Project(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FNew_Project"));
    ctx_.forms.FNew_Project = this;
    Label1 = make_control<QLabel>(this, "Label1");
    E_New_Proj = make_control<QLineEdit>(this, "E_New_Proj");
    Btn_OK = make_control<QPushButton>(this, "Btn_OK");
    Btn_Cancel = make_control<QPushButton>(this, "Btn_Cancel");
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, E_New_Proj, Btn_OK, Btn_Cancel}) layout->addWidget(w);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

// Reads catalogue entries 100, 102, 103 and 104, and the line edit gets no text. Calling it again
// overwrites the texts from the current catalogue.
void TFNew_Project::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[100]);
    Label1->setText(t[102]);
    Btn_OK->setText(t[103]);
    Btn_Cancel->setText(t[104]);
}
