#include "gui/AboutDialog.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

#include "core/BuildConfig.h"
#include "gui/services/UrlOpener.h"
#include "gui/AppContext.h"
#include "gui/widgets/Widgets.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

namespace {

inline const QString kManualCodeText = QStringLiteral("CM48213");

constexpr int kLogoSide = 96;
constexpr int kTextLeft = 116;
constexpr int kValueLeft = 226;

} // namespace

QPixmap maker_logo(int side)
{
    QPixmap logo(side, side);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x6E));
    p.drawRoundedRect(box, side * 0.12, side * 0.12);
    // A ring for the O of the maker's name, crossed by a signal wave.
    QPen ring(Qt::white, side * 0.09);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2));
    QPainterPath wave;
    wave.moveTo(side * 0.08, side * 0.5);
    wave.cubicTo(side * 0.3, side * 0.25, side * 0.45, side * 0.75, side * 0.62, side * 0.5);
    wave.cubicTo(side * 0.75, side * 0.32, side * 0.85, side * 0.4, side * 0.92, side * 0.5);
    p.setPen(QPen(QColor(0xF2, 0xA9, 0x00), side * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    return logo;
}

TFAbout::TFAbout(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FAbout"));
    ctx_.forms.FAbout = this;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("About..."));
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);

    LbButton1 = make_control<QPushButton>(this, "LbButton1");
    Image2 = make_control<ClickLabel>(this, "Image2");
    Label1 = make_control<QLabel>(this, "Label1");
    Label2 = make_control<QLabel>(this, "Label2");
    Label3 = make_control<QLabel>(this, "Label3");
    Label4 = make_control<ClickLabel>(this, "Label4");
    Label6 = make_control<QLabel>(this, "Label6");
    Label8 = make_control<QLabel>(this, "Label8");
    Label9 = make_control<QLabel>(this, "Label9");
    Label10 = make_control<QLabel>(this, "Label10");
    Label12 = make_control<QLabel>(this, "Label12");

    Image2->setGeometry(8, 8, kLogoSide, kLogoSide);
    Image2->setScaledContents(true);
    Image2->setPixmap(maker_logo(kLogoSide * 2));
    Image2->setCursor(Qt::PointingHandCursor);

    QFont heading = base;
    heading.setBold(true);
    heading.setPixelSize(16);
    Label1->setFont(heading);
    Label1->move(kTextLeft, 8);
    set_caption(Label1, QStringLiteral("Software Cantavo "));
    Label2->move(kTextLeft, 34);
    Label6->move(kTextLeft, 58);
    set_caption(Label6, QStringLiteral("Software Code : "));
    Label9->move(kValueLeft, 58);
    Label3->move(kTextLeft, 76);
    set_caption(Label3, QStringLiteral("Version :"));
    Label10->move(kValueLeft, 76);
    Label8->move(kTextLeft, 94);
    set_caption(Label8, QStringLiteral("Document Code :"));
    Label12->move(kValueLeft, 94);

    LbButton1->setText(QStringLiteral("OK"));
    LbButton1->setGeometry(8, 112, kLogoSide, 28);
    LbButton1->setDefault(true);

    // The maker's address, shown as a link at the bottom right.
    QFont link = base;
    link.setUnderline(true);
    Label4->setFont(link);
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(home_page_address());
    set_caption(Label4, QLatin1String(kWebHost));
    Label4->move(kClientWidth - 8 - Label4->width(), kClientHeight - 8 - Label4->height());

    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Label4, &ClickLabel::clicked, this, &TFAbout::Label4Click);
    connect(Image2, &ClickLabel::clicked, this, &TFAbout::Label4Click);
}

void TFAbout::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        FormShow();
        center_on_screen(this);
    }
    QDialog::showEvent(event);
}

void TFAbout::FormShow()
{
    set_caption(Label2, kSoftwareDescriptionText);
    set_caption(Label9, kSoftwareCodeText);
    set_caption(Label10, kSoftwareVersion);
    set_caption(Label12, kManualCodeText);
    setFixedSize(kClientWidth, kClientHeight);
}

void TFAbout::Label4Click()
{
    ctx_.platform.urls->open(home_page_address());
}
