#include "gui/services/BusyWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace cs48213::gui {

namespace {

// Quick waits finish before the box would only flash.
constexpr int kShowAfterMs = 400;

// Drops input meant for any window during a wait, so nothing the user clicks
// or types in the meantime is acted on later.
class InputBlocker final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::Close:
            if (watched->isWidgetType()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void waitUntil(QWidget* parent, const QString& text, const std::function<bool()>& finished, int pollMs,
               const std::function<QString(qint64)>& progressText)
{
    if (finished()) return;
    QElapsedTimer clock;
    clock.start();
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("BusyWait"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setCancelButton(nullptr);
    progress.setRange(0, 0);
    progress.setMinimumDuration(kShowAfterMs);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The box is sized for both lines before it first shows: growing it
    // later, with the window already placed, can leave the seconds line
    // drawn over the text.
    const auto labelText = [&] {
        const QString waited = progressText ? progressText(clock.elapsed())
                                            : QStringLiteral("%1 s").arg(clock.elapsed() / 1000);
        return text + u'\n' + waited;
    };
    progress.setLabelText(labelText());
    progress.setValue(0);

    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished()) {
            loop.quit();
            return;
        }
        progress.setLabelText(labelText());
        if (!progress.isVisible() && clock.elapsed() >= kShowAfterMs) progress.show();
    });
    poll.start();
    InputBlocker blocker;
    qApp->installEventFilter(&blocker);
    loop.exec();
    qApp->removeEventFilter(&blocker);
    poll.stop();
    progress.hide();
}

} // namespace cs48213::gui
