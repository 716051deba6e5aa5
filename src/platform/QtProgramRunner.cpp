#include "platform/QtProgramRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "core/util/WindowsCommandLine.h"
#include "core/config/ToolState.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#if !defined(Q_OS_WIN)
using HANDLE = void*;
#endif

class QtRunningProgram final : public RunningProgram {
public:
    QtRunningProgram(QProcess* process, HANDLE event) : process_(process), event_(event) {}

    ~QtRunningProgram() override
    {
#if defined(Q_OS_WIN)
        if (event_) CloseHandle(event_);
#endif
        if (process_->state() == QProcess::NotRunning) {
            delete process_;
            return;
        }
        // Deleting a QProcess kills its program. One that outlived the wait
        // is left to run; its QProcess goes once the program has ended.
        QObject::connect(process_, &QProcess::finished, process_, &QObject::deleteLater);
    }

    std::optional<ProgramEnd> end() override
    {
        if (process_->state() != QProcess::NotRunning) process_->waitForFinished(0);
        return ended();
    }

    std::optional<ProgramEnd> wait_for_end(int ms) override
    {
        if (process_->state() != QProcess::NotRunning) process_->waitForFinished(ms);
        return ended();
    }

private:
    std::optional<ProgramEnd> ended() const
    {
        if (process_->state() != QProcess::NotRunning) return std::nullopt;
        return ProgramEnd{process_->exitCode(), process_->exitStatus() == QProcess::CrashExit};
    }

    QProcess* process_;
    HANDLE event_;   // "HandleCed" for the time of the wait (Windows only)
};

QString cannot_start(const QString& program, const QString& reason)
{
    return QStringLiteral("The program \"%1\" cannot be started: %2")
        .arg(QDir::toNativeSeparators(program), reason);
}

} // namespace

bool QtProgramRunner::is_windows_executable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

ProgramStart QtProgramRunner::start(const QString& program, const QString& parameter, bool hidden)
{
    ProgramStart result;
    if (!file_exists(program)) {
        result.error = cannot_start(program, QStringLiteral("the file does not exist."));
        return result;
    }
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
#if defined(Q_OS_WIN)
    Q_UNUSED(outputToStderr_);
    process->setProgram(program);
    process->setNativeArguments(parameter);
    if (hidden) {
        process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_HIDE;
        });
    }
#else
    Q_UNUSED(hidden);   // a program of this system has no window to hide at start
    QStringList arguments = split_windows_command_line(parameter);
    if (is_windows_executable(program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) {
            result.error = cannot_start(
                program, QStringLiteral("it is a Windows program and needs wine, which is not on the PATH."));
            return result;
        }
        arguments.prepend(program);
        process->setProgram(wine);
    } else {
        process->setProgram(program);
    }
    process->setArguments(arguments);
    if (outputToStderr_) {
        process->setChildProcessModifier([] { ::dup2(STDERR_FILENO, STDOUT_FILENO); });
    }
#endif
    HANDLE event = nullptr;
#if defined(Q_OS_WIN)
    // The update programs of this device family may open the tool's event
    // "HandleCed" while the tool waits for them: it exists, unsignalled, from
    // just before the start until the wait ends.
    event = CreateEventW(nullptr, FALSE, FALSE, L"HandleCed");
#endif
    process->start();
    if (!process->waitForStarted(30000)) {
        result.error = cannot_start(program, process->errorString());
#if defined(Q_OS_WIN)
        if (event) CloseHandle(event);
#endif
        return result;
    }
#if defined(Q_OS_WIN)
    if (event) ResetEvent(event);
#endif
    result.program = std::make_unique<QtRunningProgram>(process.release(), event);
    return result;
}
