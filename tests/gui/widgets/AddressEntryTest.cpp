#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "gui/widgets/AddressEntry.h"

using namespace cs48213::gui;

namespace {

// An address entry as the update window shows it, in a window of its own
// that is shown and active, each field holding "0".
struct Shown {
    QWidget window;
    AddressEntry* entry;

    explicit Shown(const AddressEntry::Look& look = {})
        : entry(new AddressEntry(&window, QStringLiteral("E_IP%1"), QStringLiteral("L_Dot%1"), look))
    {
        entry->setTexts({"0", "0", "0", "0"});
        window.resize(400, 60);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLineEdit* field(int n) const { return entry->field(n); }
    QStringList texts() const
    {
        QStringList t;
        for (QLineEdit* f : entry->fields()) t << f->text();
        return t;
    }
};

// Types `keys` one by one into whichever widget has the focus, as a keyboard does.
void typeAtFocus(const char* keys)
{
    for (const char* k = keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
}

TEST(AddressEntry, FullStopMovesToTheNextFieldAndIsNeverWritten)
{
    qRegisterMetaType<QLineEdit*>();
    Shown s;
    QSignalSpy moved(s.entry, &AddressEntry::movedTo);
    QSignalSpy after(s.entry, &AddressEntry::fullStopAfterLast);
    for (int n = 0; n < AddressEntry::kFields; ++n) {
        s.field(n)->setFocus();
        QTest::keyClick(s.field(n), '.');
        const int expected = std::min(n + 1, AddressEntry::kFields - 1);
        EXPECT_EQ(QApplication::focusWidget(), s.field(expected)) << n;
    }
    EXPECT_EQ(s.texts(), (QStringList{"0", "0", "0", "0"}));
    ASSERT_EQ(moved.size(), 3);
    EXPECT_EQ(moved[2][0].value<QLineEdit*>(), s.field(3));
    // Only the last field's full stop reaches the owner.
    EXPECT_EQ(after.size(), 1);
}

TEST(AddressEntry, AnAddressTypedAcrossTheFieldsReplacesEachByte)
{
    Shown s;
    s.field(0)->setFocus();
    s.field(0)->selectAll();
    typeAtFocus("10.1.2.33");
    EXPECT_EQ(s.texts(), (QStringList{"10", "1", "2", "33"}));
    EXPECT_EQ(s.entry->text(), QStringLiteral("10.1.2.33"));
    EXPECT_EQ(QApplication::focusWidget(), s.field(3));

    // Letters and the other keys are the field's: checking is the owner's.
    typeAtFocus("x");
    QTest::keyClick(s.field(3), Qt::Key_Backspace);
    QTest::keyClick(s.field(3), Qt::Key_Left);
    typeAtFocus("a");
    EXPECT_EQ(s.field(3)->text(), QStringLiteral("3a3"));

    // A field that cannot take the focus stops the full stop, which is
    // swallowed all the same.
    s.field(2)->setEnabled(false);
    s.field(1)->setFocus();
    s.field(1)->end(false);
    typeAtFocus("5.");
    EXPECT_EQ(QApplication::focusWidget(), s.field(1));
    EXPECT_EQ(s.field(1)->text(), QStringLiteral("15"));
    s.field(2)->setEnabled(true);
    s.field(3)->hide();
    s.field(2)->setFocus();
    QTest::keyClick(s.field(2), '.');
    EXPECT_EQ(QApplication::focusWidget(), s.field(2));

    // handleKey answers for its own fields only.
    QLineEdit stranger;
    EXPECT_FALSE(s.entry->handleKey(&stranger, QStringLiteral(".")));
    EXPECT_FALSE(s.entry->handleKey(s.field(0), QStringLiteral("1")));
    EXPECT_TRUE(s.entry->handleKey(s.field(0), QStringLiteral(".")));
    EXPECT_EQ(s.entry->indexOf(&stranger), -1);
    EXPECT_EQ(s.entry->indexOf(s.field(2)), 2);
}

TEST(AddressEntry, NamesCaptionsHintsAndPlaces)
{
    AddressEntry::Look look;
    look.fieldWidth = 44;
    look.fieldHeight = 22;
    look.dotSize = QSize(12, 18);
    look.dotPlace = Qt::AlignTop;
    look.fieldAlignment = Qt::AlignCenter;
    Shown s(look);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(s.window.findChild<QLineEdit*>(QStringLiteral("E_IP%1").arg(n)), s.field(n - 1)) << n;
    }
    for (int n = 1; n <= 3; ++n) {
        auto* dot = s.window.findChild<QLabel*>(QStringLiteral("L_Dot%1").arg(n));
        ASSERT_NE(dot, nullptr) << n;
        EXPECT_EQ(dot->text(), QStringLiteral("."));
        // Between field n and field n + 1, at the top of the row.
        EXPECT_EQ(dot->geometry(), QRect(n * 56 - 12, 0, 12, 18)) << n;
    }
    EXPECT_EQ(s.window.findChild<QLabel*>(QStringLiteral("L_Dot4")), nullptr);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(s.field(n)->geometry(), QRect(n * 56, 0, 44, 22)) << n;
    EXPECT_EQ(s.field(0)->alignment(), Qt::AlignCenter);

    // The caption names every field for a screen reader, in the language given.
    s.entry->setCaption(QStringLiteral("Indirizzo IP"), {"primo", "secondo", "terzo", "quarto"});
    const QStringList hints = {"primo", "secondo", "terzo", "quarto"};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(s.field(n)->accessibleName(), QStringLiteral("Indirizzo IP")) << n;
        EXPECT_EQ(s.field(n)->toolTip(), hints[n]) << n;
    }
    s.entry->setCaption(QStringLiteral("IP Address"), {"1", "2", "3", "4"});
    EXPECT_EQ(s.field(3)->accessibleName(), QStringLiteral("IP Address"));
    EXPECT_EQ(s.field(3)->toolTip(), QStringLiteral("4"));
}

TEST(AddressEntry, APastedAddressFillsTheFourFields)
{
    struct Case {
        const char* label;
        const char* clipboard;
        int into;              // the field pasted into, its text selected (-1: cursor after "19" in field 0)
        QStringList expected;
        bool spread;           // the paste was taken as an address
    };
    const Case cases[] = {
        {"whole address over the first byte", "192.168.2.15", 0, {"192", "168", "2", "15"}, true},
        {"into the third field", "10.0.0.1", 2, {"10", "0", "0", "1"}, true},
        {"with blanks around it", "  172.16.4.9 \t", 1, {"172", "16", "4", "9"}, true},
        {"after a typed start", "10.20.30.40", -1, {"10", "20", "30", "40"}, true},
        {"not an address", "abc.def", 0, {"abc.def", "0", "0", "0"}, false},
        {"a byte too large", "300.1.1.1", 1, {"0", "300.1.1.1", "0", "0"}, false},
        {"five parts", "1.2.3.4.5", 0, {"1.2.3.4.5", "0", "0", "0"}, false},
        {"a plain number", "77", 3, {"0", "0", "0", "77"}, false},
    };
    for (const Case& c : cases) {
        Shown s;
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QLineEdit* target = s.field(std::max(c.into, 0));
        target->setFocus();
        if (c.into < 0) {
            target->setText(QStringLiteral("19"));
            target->end(false);
        } else {
            target->selectAll();
        }
        QTest::keySequence(target, QKeySequence::Paste);
        EXPECT_EQ(s.texts(), c.expected) << c.label;
        // As after typing the address: the focus in the last byte; else
        // the focus stays where the text went.
        EXPECT_EQ(QApplication::focusWidget(), c.spread ? s.field(3) : target) << c.label;
    }
}

} // namespace
