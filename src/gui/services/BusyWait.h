#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <QString>

class QWidget;

namespace cs48213::gui {

// Waiting without freezing. While a wait runs, the windows keep painting and a
// modal progress box (shown only when the wait lasts longer than a moment)
// says what the tool waits for and for how long; no other window takes input.

// Returns when `finished()` is true, polling it every `pollMs` milliseconds.
// The box's second line tells the seconds waited, or what `progress` makes
// of the milliseconds waited.
void waitUntil(QWidget* parent, const QString& text, const std::function<bool()>& finished, int pollMs = 10,
               const std::function<QString(qint64)>& progress = {});

// Runs `work` on a worker thread and waits for it as waitUntil does.
template <class R>
R runInBackground(QWidget* parent, const QString& text, std::function<R()> work)
{
    auto result = std::make_shared<std::optional<R>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([work = std::move(work), result, done] {
        *result = work();
        done->store(true);
    });
    waitUntil(parent, text, [done] { return done->load(); });
    worker.join();
    return std::move(**result);
}

} // namespace cs48213::gui
