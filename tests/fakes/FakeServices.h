#pragma once

// Fakes of the platform services that need no window. Each records what it
// was asked and answers as the test sets it up.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/services/Pinger.h"
#include "core/services/PortLister.h"
#include "core/services/ProgramRunner.h"

namespace cs48213 {

// Answers echo requests from a script and keeps its own millisecond clock,
// which each request moves on by the time the answer would have taken. Safe
// to use from the worker thread of the echo check.
class FakePinger final : public Pinger {
public:
    static EchoReply answered(int bytes = 13) { return {EchoReply::Status::Replied, bytes, {}}; }
    static EchoReply silent() { return {EchoReply::Status::NoReply, 0, {}}; }
    static EchoReply failed(const QString& why) { return {EchoReply::Status::Failed, 0, why}; }

    std::deque<EchoReply> script;      // the next answers, in order
    EchoReply otherwise = silent();    // once the script is used up
    int replyMs = 2;                   // fake time an answered request takes
    int silentMs = 400;                // fake time an unanswered one takes

    EchoReply echo(const QString& address, const QByteArray& payload, int timeoutMs) override
    {
        const std::lock_guard lock(mutex_);
        sent_.push_back({address, payload});
        lastTimeout_ = timeoutMs;
        EchoReply reply = otherwise;
        if (!script.empty()) {
            reply = script.front();
            script.pop_front();
        }
        now_ += reply.status == EchoReply::Status::Replied ? replyMs : silentMs;
        return reply;
    }

    std::function<qint64()> clock()
    {
        return [this] {
            const std::lock_guard lock(mutex_);
            return now_;
        };
    }
    std::vector<std::pair<QString, QByteArray>> sent() const
    {
        const std::lock_guard lock(mutex_);
        return sent_;
    }
    int lastTimeout() const
    {
        const std::lock_guard lock(mutex_);
        return lastTimeout_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<QString, QByteArray>> sent_;
    qint64 now_ = 1000;
    int lastTimeout_ = 0;
};

class FakePortLister final : public PortLister {
public:
    std::vector<ComPort> ports;
    int scans = 0;
    std::vector<ComPort> list() override
    {
        ++scans;
        return ports;
    }
};

// Records the programs it is asked to start. A started program ends after
// `pollsBeforeEnd` looks at it with `endsWith`, or never when that is empty;
// it has printed `output` by then.
class FakeProgramRunner final : public ProgramRunner {
public:
    struct Started {
        QString program;
        QString parameter;
        bool hidden;
    };
    std::vector<Started> started;
    QString startError;   // not empty: every start fails with this text
    std::optional<ProgramEnd> endsWith = ProgramEnd{0, false};
    int pollsBeforeEnd = 0;
    std::function<void(const Started&)> onStart;   // sees the files as the program would
    QByteArray output;
    QString problem;   // what startProblem answers for every program
    QStringList problemAsked;

    ProgramStart start(const QString& program, const QString& parameter, bool hidden) override
    {
        started.push_back({program, parameter, hidden});
        if (onStart) onStart(started.back());
        if (!startError.isEmpty()) return {nullptr, startError};
        return {std::make_unique<Running>(endsWith, pollsBeforeEnd, output), {}};
    }
    QString startProblem(const QString& program) override
    {
        problemAsked << program;
        return problem;
    }

private:
    class Running final : public RunningProgram {
    public:
        Running(std::optional<ProgramEnd> end, int polls, QByteArray output)
            : end_(end), polls_(polls), output_(std::move(output))
        {
        }
        // Half of the output at once, the rest on the next call.
        QByteArray readOutput() override
        {
            const QByteArray part = output_.left(std::max<qsizetype>(1, output_.size() / 2));
            output_.remove(0, part.size());
            return part;
        }
        std::optional<ProgramEnd> end() override
        {
            if (polls_ > 0) {
                --polls_;
                return std::nullopt;
            }
            return end_;
        }
        std::optional<ProgramEnd> waitForEnd(int) override { return end(); }

    private:
        std::optional<ProgramEnd> end_;
        int polls_;
        QByteArray output_;
    };
};

} // namespace cs48213
