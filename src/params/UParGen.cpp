/*
 * Builds the parameters dialog with OK and Cancel stacked vertically, registers itself in the
 * shared context's forms, and takes its texts from the context's catalogue.
 */
#include "params/UParGen.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

TFParGen::TFParGen(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FParGen"));
    ctx_.forms.FParGen = this;
    Btn_OK = make_control<QPushButton>(this, "Btn_OK");
    Btn_Cancel = make_control<QPushButton>(this, "Btn_Cancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Btn_OK);
    layout->addWidget(Btn_Cancel);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it sets texts on both buttons, which must already exist.
    Set_Lang();
}

void TFParGen::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[400]);
    Btn_OK->setText(t[402]);
    Btn_Cancel->setText(t[403]);
}
