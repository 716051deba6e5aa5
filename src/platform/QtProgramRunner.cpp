#include "platform/QtProgramRunner.h"

#include <mutex>
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"
#include "core/util/WindowsCommandLine.h"
#include "core/util/Paths.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace cs48213 {

namespace {

#if !defined(Q_OS_WIN)
using HANDLE = void*;
#endif

// Output read per call, so a program that prints without end cannot make
// the tool hold all of it at once.
constexpr qint64 kOutputChunk = 1024 * 1024;

// The processes of the programs left running after the wait: one that
// outlived the wait keeps its QProcess (deleting it would kill the program)
// until the program ends. They are released on purpose into this list, so
// they stay reachable, and whoever looks for lost memory at the exit of the
// tool sees them held, not leaked; the list forgets each when its program
// ends.
class LeftBehind {
public:
    static void keep(QProcess* process)
    {
        {
            const std::lock_guard<std::mutex> guard(mutex());
            processes().insert(process);
        }
        QObject::connect(process, &QProcess::finished, process, [process] {
            {
                const std::lock_guard<std::mutex> guard(mutex());
                processes().erase(process);
            }
            process->deleteLater();
        });
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::set<QProcess*>& processes()
    {
        // Never destroyed: a program may still run when the tool exits.
        static auto* kept = new std::set<QProcess*>;
        return *kept;
    }
};

class QtRunningProgram final : public RunningProgram {
public:
    QtRunningProgram(QProcess* process, HANDLE event, std::unique_ptr<QFile> output)
        : process_(process), event_(event), output_(std::move(output))
    {
    }

    ~QtRunningProgram() override
    {
        if (output_) {
            output_->close();
#if defined(Q_OS_WIN)
            // Removed while the program still writes it would fail; a file
            // left in the temporary folder is the system's to clear.
            if (process_->state() == QProcess::NotRunning) QFile::remove(output_->fileName());
#endif
        }
#if defined(Q_OS_WIN)
        if (event_) CloseHandle(event_);
#endif
        if (process_->state() == QProcess::NotRunning) {
            delete process_;
            return;
        }
        // Deleting a QProcess kills its program. One that outlived the wait
        // is left to run; its QProcess goes once the program has ended.
        LeftBehind::keep(process_);
    }

    std::optional<ProgramEnd> end() override
    {
        if (process_->state() != QProcess::NotRunning) process_->waitForFinished(0);
        return ended();
    }

    std::optional<ProgramEnd> waitForEnd(int ms) override
    {
        if (process_->state() != QProcess::NotRunning) process_->waitForFinished(ms);
        return ended();
    }

    QByteArray readOutput() override
    {
        if (!output_) return {};
        return output_->read(kOutputChunk);
    }

private:
    std::optional<ProgramEnd> ended() const
    {
        if (process_->state() != QProcess::NotRunning) return std::nullopt;
        return ProgramEnd{process_->exitCode(), process_->exitStatus() == QProcess::CrashExit};
    }

    QProcess* process_;
    HANDLE event_;   // "HandleCed" for the time of the wait (Windows only)
    std::unique_ptr<QFile> output_;   // the capture file, read as it grows
};

} // namespace

QString QtProgramRunner::cannotStart(const QString& program, StartRefusal why) const
{
    if (texts_ && texts_->count() > 0) return cannotStartText(program, why, *texts_);
    TextCatalogue english;
    fillDefaultTexts(english);
    return cannotStartText(program, why, english);
}

QString QtProgramRunner::cannotStart(const QString& program, const QString& systemReason) const
{
    if (texts_ && texts_->count() > 0) return cannotStartText(program, systemReason, *texts_);
    TextCatalogue english;
    fillDefaultTexts(english);
    return cannotStartText(program, systemReason, english);
}

bool QtProgramRunner::isWindowsExecutable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

QString QtProgramRunner::startProblem(const QString& program)
{
    if (!fileExists(program)) return cannotStart(program, StartRefusal::FileMissing);
#if !defined(Q_OS_WIN)
    if (isWindowsExecutable(program)) {
        if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty()) {
            return cannotStart(program, StartRefusal::NeedsWine);
        }
        return {};
    }
    if (!QFileInfo(program).isExecutable()) return cannotStart(program, StartRefusal::NotExecutable);
#endif
    return {};
}

namespace {

// The output goes to a file rather than a pipe: a program that outlives the
// wait, or the tool, must never block on a full pipe or die writing to one
// nobody reads any more. Returns the file's path, or nothing when no file
// could be made (the output then goes where the tool's goes).
QString captureOutput(QProcess& process)
{
    QString capturePath;
    {
        QTemporaryFile capture(QDir::tempPath() + QStringLiteral("/cs48213-update-XXXXXX.log"));
        capture.setAutoRemove(false);
        if (capture.open()) capturePath = capture.fileName();
    }
    if (capturePath.isEmpty()) {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        process.setStandardOutputFile(capturePath, QIODevice::Append);
        process.setStandardErrorFile(capturePath, QIODevice::Append);
    }
    return capturePath;
}

// The program and its parameter as this system starts them. Returns false
// when the program needs wine and there is none.
bool setCommandLine(QProcess& process, const QString& program, const QString& parameter, bool hidden)
{
#if defined(Q_OS_WIN)
    process.setProgram(program);
    process.setNativeArguments(parameter);
    if (hidden) {
        process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_HIDE;
        });
    }
#else
    Q_UNUSED(hidden);   // a program of this system has no window to hide at start
    QStringList arguments = splitWindowsCommandLine(parameter);
    if (QtProgramRunner::isWindowsExecutable(program)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty()) return false;
        arguments.prepend(program);
        process.setProgram(wine);
    } else {
        process.setProgram(program);
    }
    process.setArguments(arguments);
#endif
    return true;
}

// The capture file, read as it grows; nothing when it cannot be opened.
std::unique_ptr<QFile> openCapture(const QString& capturePath)
{
    if (capturePath.isEmpty()) return nullptr;
    auto output = std::make_unique<QFile>(capturePath);
    if (!output->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) output.reset();
#if !defined(Q_OS_WIN)
    // The program and the reader hold the file open; no name is left
    // behind in the temporary folder, whatever becomes of either.
    QFile::remove(capturePath);
#endif
    return output;
}

} // namespace

ProgramStart QtProgramRunner::start(const QString& program, const QString& parameter, bool hidden)
{
    ProgramStart result;
    if (!fileExists(program)) {
        result.error = cannotStart(program, StartRefusal::FileMissing);
        return result;
    }
    auto process = std::make_unique<QProcess>();
    process->setStandardInputFile(QProcess::nullDevice());
    const QString capturePath = captureOutput(*process);
    if (!setCommandLine(*process, program, parameter, hidden)) {
        result.error = cannotStart(program, StartRefusal::NeedsWine);
        if (!capturePath.isEmpty()) QFile::remove(capturePath);
        return result;
    }
    HANDLE event = nullptr;
#if defined(Q_OS_WIN)
    // The update programs of this device family may open the tool's event
    // "HandleCed" while the tool waits for them: it exists, unsignalled, from
    // just before the start until the wait ends.
    event = CreateEventW(nullptr, FALSE, FALSE, L"HandleCed");
#endif
    process->start();
    if (!process->waitForStarted(30000)) {
        result.error = cannotStart(program, process->errorString());
#if defined(Q_OS_WIN)
        if (event) CloseHandle(event);
#endif
        if (!capturePath.isEmpty()) QFile::remove(capturePath);
        return result;
    }
#if defined(Q_OS_WIN)
    if (event) ResetEvent(event);
#endif
    result.program = std::make_unique<QtRunningProgram>(process.release(), event, openCapture(capturePath));
    return result;
}

} // namespace cs48213
