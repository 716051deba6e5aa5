#include "texts/USoftOptions.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

// Builds the options dialog, with OK accepting and Cancel rejecting. It registers itself in
// ctx.forms and takes its labels from catalogue entries 300, 312 and 313.
TFSoftOptions::TFSoftOptions(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FSoftOptions"));
    ctx_.forms.FSoftOptions = this;
    Btn_OK = make_control<QPushButton>(this, "Btn_OK");
    Btn_Cancel = make_control<QPushButton>(this, "Btn_Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Btn_OK);
    layout->addWidget(Btn_Cancel);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[300]);
    Btn_OK->setText(t[312]);
    Btn_Cancel->setText(t[313]);
}

// Implements VersionCheck, which create_forms may install as ctx.versionCheck; this body answers
// false on every call.
bool TFSoftOptions::Check_Version()
{
    return false;
}
