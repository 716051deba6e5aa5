#include "update/UBoot.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

// Builds the update dialog with Update and Cancel buttons, where Cancel rejects. The dialog
// registers itself in ctx.forms.
TFBoot::TFBoot(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FBoot"));
    ctx_.forms.FBoot = this;
    Btn_Update = make_control<QPushButton>(this, "Btn_Update");
    Btn_Cancel = make_control<QPushButton>(this, "Btn_Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Btn_Update);
    layout->addWidget(Btn_Cancel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFBoot::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    // The title depends on Form_Type: 0 picks entry 1000, any other value 1002. Form_Type is 0
    // during construction, so a caller that changes it must call Set_Lang again to update the
    // title.
    setWindowTitle(t[Form_Type == 0 ? 1000 : 1002]);
    Btn_Cancel->setText(t[1019]);
    Btn_Update->setText(t[1020]);
}
