/*
 * Shows a fixed-size about box whose logo is painted in code and whose labels sit at absolute
 * positions in a 425 by 148 client area. The constructor makes, places and connects the controls
 * and sets the fixed captions. Each time the program shows the box, showEvent applies the value
 * texts and the fixed size through fillValues, then centres it. Clicks on the logo or the address
 * go through the context's URL opener, and the box stays open.
 */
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
#include "core/config/Product.h"

namespace cs48213::gui {

namespace {

// The document code on the last value row; the other three values come from shared constants.
inline const QString kManualCodeText = QStringLiteral("CM48213");

constexpr int kLogoSide = 96;
constexpr int kTextLeft = 116;
// Value column: a caption up to 226 - 116 = 110 pixels wide ends before its value starts.
constexpr int kValueLeft = 226;

} // namespace

// Every length is a fraction of side, so any size gives the same picture; for side 192 the corner
// radius is 23.04 pixels and the ring keeps 38.4 pixels from each edge. Corners outside the
// rounded square stay transparent.
QPixmap makerLogo(int side)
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
    // An inset of 20% on each side leaves a circle 60% of the side across.
    p.drawEllipse(box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2));
    QPainterPath wave;
    wave.moveTo(side * 0.08, side * 0.5);
    wave.cubicTo(side * 0.3, side * 0.25, side * 0.45, side * 0.75, side * 0.62, side * 0.5);
    wave.cubicTo(side * 0.75, side * 0.32, side * 0.85, side * 0.4, side * 0.92, side * 0.5);
    p.setPen(QPen(QColor(0xF2, 0xA9, 0x00), side * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    return logo;
}

AboutDialog::AboutDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("FAbout"));
    // Only a title bar with a close button, and a size the user cannot change.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("About..."));
    QFont base = font();
    base.setPixelSize(12);
    setFont(base);

    okButton_ = makeControl<QPushButton>(this, "LbButton1");
    logo_ = makeControl<ClickLabel>(this, "Image2");
    title_ = makeControl<QLabel>(this, "Label1");
    description_ = makeControl<QLabel>(this, "Label2");
    versionCaption_ = makeControl<QLabel>(this, "Label3");
    address_ = makeControl<ClickLabel>(this, "Label4");
    codeCaption_ = makeControl<QLabel>(this, "Label6");
    manualCaption_ = makeControl<QLabel>(this, "Label8");
    code_ = makeControl<QLabel>(this, "Label9");
    version_ = makeControl<QLabel>(this, "Label10");
    manual_ = makeControl<QLabel>(this, "Label12");

    logo_->setGeometry(8, 8, kLogoSide, kLogoSide);
    logo_->setScaledContents(true);
    // Drawn at twice the label's side and scaled down by setScaledContents, so a display scaled by
    // two still gets one picture pixel per device pixel.
    logo_->setPixmap(makerLogo(kLogoSide * 2));
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->setAccessibleName(QLatin1String(kWebHost));

    QFont heading = base;
    heading.setBold(true);
    heading.setPixelSize(16);
    title_->setFont(heading);
    title_->move(kTextLeft, 8);
    setCaption(title_, QStringLiteral("Software Cantavo "));
    description_->move(kTextLeft, 34);
    codeCaption_->move(kTextLeft, 58);
    setCaption(codeCaption_, QStringLiteral("Software Code : "));
    code_->move(kValueLeft, 58);
    versionCaption_->move(kTextLeft, 76);
    setCaption(versionCaption_, QStringLiteral("Version :"));
    version_->move(kValueLeft, 76);
    manualCaption_->move(kTextLeft, 94);
    setCaption(manualCaption_, QStringLiteral("Document Code :"));
    manual_->move(kValueLeft, 94);

    okButton_->setText(QStringLiteral("OK"));
    okButton_->setGeometry(8, 112, kLogoSide, 28);
    okButton_->setDefault(true);

    // The maker's address, shown as a link at the bottom right.
    QFont link = base;
    link.setUnderline(true);
    address_->setFont(link);
    // The palette's link colour is chosen to read on its own background.
    address_->setStyleSheet(QStringLiteral("color: palette(link);"));
    address_->setCursor(Qt::PointingHandCursor);
    address_->setToolTip(homePageAddress());
    setCaption(address_, QLatin1String(kWebHost));
    // Placed from the size the caption gave the label, 8 pixels from the right and bottom edges: a
    // 100 by 15 label lands at 425 - 8 - 100 = 317, 148 - 8 - 15 = 125.
    address_->move(kClientWidth - 8 - address_->width(), kClientHeight - 8 - address_->height());

    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(address_, &ClickLabel::clicked, this, &AboutDialog::openHomePage);
    connect(logo_, &ClickLabel::clicked, this, &AboutDialog::openHomePage);
}

void AboutDialog::showEvent(QShowEvent* event)
{
    // A show that comes from the window system, such as restoring a minimised box, neither refills
    // the texts nor moves the box back to the centre.
    if (!event->spontaneous()) {
        fillValues();
        centerOnScreen(this);
    }
    QDialog::showEvent(event);
}

void AboutDialog::fillValues()
{
    setCaption(description_, kSoftwareDescriptionText);
    setCaption(code_, kSoftwareCodeText);
    setCaption(version_, kSoftwareVersion);
    setCaption(manual_, kManualCodeText);
    setFixedSize(kClientWidth, kClientHeight);
}

void AboutDialog::openHomePage()
{
    ctx_.platform.urls->open(homePageAddress());
}

} // namespace cs48213::gui
