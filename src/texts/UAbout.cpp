#include "texts/UAbout.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "shell/AppContext.h"
#include "shell/Widgets.h"

// Builds the About dialog with a single OK button that accepts it. Unlike the other dialogs, its
// title and button text are fixed rather than read from the catalogue.
TFAbout::TFAbout(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FAbout"));
    ctx_.forms.FAbout = this;
    setWindowTitle(QStringLiteral("About..."));
    LbButton1 = make_control<QPushButton>(this, "LbButton1");
    LbButton1->setText(QStringLiteral("OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbButton1);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}
