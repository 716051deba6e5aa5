/*
 * Drives the About box and checks its fixed texts, size, layout and two clickable items. The first
 * test opens it from the main window's info button as a modal window, inspects it inside
 * withModal's callback, then closes it with OK. The second test shows the main window's same
 * dialog object directly, so it stays open while its address label and logo are clicked. Those
 * clicks are recorded by the fake URL opener.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/BuildConfig.h"
#include "gui/MainWindow.h"
#include "gui/widgets/Widgets.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "gui/AboutDialog.h"
#include "core/texts/WebAddresses.h"

using namespace cs48213;
using namespace cs48213::gui;

// Found by gtest's printer lookup, so a failing comparison of QStrings prints the quoted text.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Looks up a label by object name. A missing label fails the check and yields an empty string, so
// the caller's comparison still runs and names the label.
QString textOf(QDialog& d, const char* name)
{
    auto* label = d.findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

TEST(About, ShownFromTheMainWindowWithItsFixedTexts)
{
    GuiApp app;
    MainWindow& w = app.start();
    // The info button opens the box modally; the second callback runs while it is up.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Info"), Qt::LeftButton); },
               [&](QDialog& d) {
                   EXPECT_EQ(&d, &app.main->aboutDialog());
                   EXPECT_EQ(d.windowTitle(), QStringLiteral("About..."));
                   // Each pair is an object name and the exact text that label must carry; Label4
                   // shows only the host, kWebHost.
                   const std::pair<const char*, const char*> texts[] = {
                       {"Label1", "Software Cantavo "},
                       {"Label2", "Vadezo Zuruz / Oruvaz Uzudu - Vuredazez"},
                       {"Label6", "Software Code : "},
                       {"Label9", "CS48213"},
                       {"Label3", "Version :"},
                       {"Label10", "2.001"},
                       {"Label8", "Document Code :"},
                       {"Label12", "CM48213"},
                       {"Label4", kWebHost},
                   };
                   for (const auto& [name, text] : texts) EXPECT_EQ(textOf(d, name), QString::fromUtf8(text)) << name;
                   EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("LbButton1"))->text(), QStringLiteral("OK"));
                   EXPECT_EQ(d.size(), QSize(425, 148));
                   // Everything fits the client area, and no two labels overlap.
                   QList<QRect> taken;
                   // Only direct, visible children count. Each is compared with all placed before
                   // it, so every overlapping pair fails once, and each must lie inside the
                   // dialog's rectangle.
                   for (QWidget* child : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                       if (child->isHidden()) continue;
                       EXPECT_TRUE(d.rect().contains(child->geometry())) << child->objectName().toStdString();
                       for (const QRect& other : taken) {
                           EXPECT_FALSE(other.intersects(child->geometry())) << child->objectName().toStdString();
                       }
                       taken << child->geometry();
                   }
                   // OK must accept the box and hide it, which ends the modal showing.
                   QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("LbButton1")), Qt::LeftButton);
                   EXPECT_EQ(d.result(), QDialog::Accepted);
                   EXPECT_FALSE(d.isVisible());
               });
}

TEST(About, AddressAndLogoOpenTheHomePage)
{
    GuiApp app;
    app.start();
    AboutDialog& about = app.main->aboutDialog();
    about.show();
    // Shown as a link.
    EXPECT_TRUE(find<ClickLabel>(about, "Label4")->font().underline());
    EXPECT_EQ(find<ClickLabel>(about, "Label4")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(find<ClickLabel>(about, "Image2")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(find<ClickLabel>(about, "Label4")->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_FALSE(find<ClickLabel>(about, "Image2")->pixmap().isNull());
    // The address sits at the bottom right, the logo at the left.
    EXPECT_GT(find<ClickLabel>(about, "Label4")->x(), about.width() / 2);
    EXPECT_GT(find<ClickLabel>(about, "Label4")->y(), about.height() / 2);
    EXPECT_LT(find<ClickLabel>(about, "Image2")->x(), find<QLabel>(about, "Label1")->x());

    // The address and then the logo are clicked; each click opens the home page once, so two equal
    // entries are expected.
    QTest::mouseClick(static_cast<QWidget*>(find<ClickLabel>(about, "Label4")), Qt::LeftButton);
    QTest::mouseClick(static_cast<QWidget*>(find<ClickLabel>(about, "Image2")), Qt::LeftButton);
    EXPECT_EQ(app.urls.opened, (QStringList{homePageAddress(), homePageAddress()}));
    EXPECT_EQ(app.urls.opened[0], QStringLiteral("http://%1/HOME/default.asp?frompg=CS48213").arg(kWebHost));
    EXPECT_TRUE(about.isVisible()) << "the box stays open";
}

} // namespace
