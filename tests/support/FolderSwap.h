#pragma once

#include <atomic>
#include <thread>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <unistd.h>

namespace cs48213::test {

// A racing process in a thread: while it lives, it swaps `folder` for a
// link to `outside` and back, over and over (the folder waits at `aside`
// meanwhile), so a writer's checks before a write can be outrun.
class FolderSwap {
public:
    FolderSwap(const QString& folder, const QString& aside, const QString& outside)
        : folder_(QFile::encodeName(folder)), aside_(QFile::encodeName(aside)), outside_(QFile::encodeName(outside)),
          thread_([this] { run(); })
    {
    }
    ~FolderSwap()
    {
        stop_ = true;
        thread_.join();
    }
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

private:
    void run()
    {
        while (!stop_) {
            if (::rename(folder_.constData(), aside_.constData()) != 0) continue;
            if (::symlink(outside_.constData(), folder_.constData()) == 0) {
                std::this_thread::yield();
                ::unlink(folder_.constData());
            }
            ::rename(aside_.constData(), folder_.constData());
        }
    }

    const QByteArray folder_;
    const QByteArray aside_;
    const QByteArray outside_;
    std::atomic<bool> stop_{false};
    std::thread thread_;   // last: starts once the rest is made
};

} // namespace cs48213::test
