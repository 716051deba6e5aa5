/*
 * Builds the configuration-opening dialog: a list above OK and Cancel, with OK accepting and
 * Cancel rejecting. The dialog registers itself in ctx.forms and takes its labels from Set_Lang.
 */
#include "shell/UOpenConf.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

TFOpenConf::TFOpenConf(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FOpenConf"));
    ctx_.forms.FOpenConf = this;
    ListBox1 = make_control<QListWidget>(this, "ListBox1");
    Btn_OK = make_control<QPushButton>(this, "Btn_OK");
    Btn_Cancel = make_control<QPushButton>(this, "Btn_Cancel");
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ListBox1, Btn_OK, Btn_Cancel}) layout->addWidget(w);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

// Takes entries 200, 203 and 204 from the catalogue; the list gets no fixed text here.
void TFOpenConf::Set_Lang()
{
    const TextCatalogue& t = ctx_.catalogue;
    setWindowTitle(t[200]);
    Btn_OK->setText(t[203]);
    Btn_Cancel->setText(t[204]);
}
