/*
 * Tests for runInBackground and waitUntil, which keep the UI thread serving events while work runs
 * elsewhere. The first test checks that the worker's value comes back and that the work ran off
 * the calling thread. The middle two run a QTimer during the wait to watch the progress dialog
 * named "BusyWait": that it appears with the given text and that its label is never squeezed onto
 * the bar. The last test checks that a click made during a wait is discarded, not delivered once
 * the wait ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/services/BusyWait.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

TEST(BusyWait, ReturnsTheResultOfTheWorkerThread)
{
    // The calling thread's id is kept so the worker's id can be shown to differ from it.
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id workerId;
    // A null parent is accepted: the call still returns the worker's value with no window to
    // attach a dialog to.
    const int value = runInBackground<int>(nullptr, QStringLiteral("Working"), [&] {
        workerId = std::this_thread::get_id();
        return 42;
    });
    EXPECT_EQ(value, 42);
    EXPECT_NE(workerId, ui);
}

TEST(BusyWait, WindowsKeepWorkingAndALongWaitShowsItself)
{
    QWidget window;
    window.show();
    int ticks = 0;
    bool boxSeen = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        auto* box = window.findChild<QProgressDialog*>(QStringLiteral("BusyWait"));
        // startsWith rather than equality, because the label may carry more than the text passed
        // in.
        if (box && box->isVisible() && box->labelText().startsWith(QStringLiteral("Waiting for it"))) boxSeen = true;
    });
    ticker.start(20);
    runInBackground<bool>(&window, QStringLiteral("Waiting for it"), [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        return true;
    });
    // With a 20 ms timer over a 900 ms wait about 45 ticks are possible; more than 10 shows events
    // were served through most of the wait, not just at its ends.
    EXPECT_GT(ticks, 10);   // timers still ran: the event loop was served
    EXPECT_TRUE(boxSeen);
}

TEST(BusyWait, TheSecondsLineHasItsOwnRoomBelowTheText)
{
    QWidget window;
    window.show();
    const QString texts[] = {
        QStringLiteral("Waiting"),
        QStringLiteral("Asking the maker's server for the latest version of CS48213"),
        QStringLiteral("Two lines\nof text"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        int looks = 0;
        int cramped = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            auto* box = window.findChild<QProgressDialog*>(QStringLiteral("BusyWait"));
            if (!box || !box->isVisible()) return;
            auto* label = box->findChild<QLabel*>();
            auto* bar = box->findChild<QProgressBar*>();
            // This assertion only leaves the timer callback; the test itself goes on to the counts
            // below.
            ASSERT_TRUE(label && bar);
            ++looks;
            // Every line of the label fits in it, above the bar.
            const int needed = label->fontMetrics().lineSpacing() * int(label->text().count(u'\n') + 1);
            // Cramped means the label is shorter than its lines need or its bottom reaches into
            // the bar's top row.
            if (label->height() < needed || label->geometry().bottom() >= bar->y()) ++cramped;
        });
        ticker.start(20);
        runInBackground<bool>(&window, text, [] {
            // Longer than the first wait so the dialog is up for several ticks; more than 5 looks
            // are required.
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            return true;
        });
        EXPECT_GT(looks, 5);
        EXPECT_EQ(cramped, 0);
    }
}

TEST(BusyWait, ClicksDuringTheWaitAreDroppedNotReplayed)
{
    QPushButton button(QStringLiteral("Do it"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    int polls = 0;
    waitUntil(nullptr, QStringLiteral("Waiting"), [&] {
        // The first poll comes before the wait starts; click during the wait.
        if (++polls == 2) QTest::mouseClick(&button, Qt::LeftButton);
        return polls >= 3;
    });
    // Delivers anything still queued, so a click held back during the wait would be counted here.
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);
    // A click after the wait must still work, so the button was not left disabled.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

} // namespace
