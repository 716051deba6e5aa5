#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The fake update program (tests/fakes/fake_updater.cpp), copied into a tool
// folder under the name of a real update program. Targets that use it define
// CS_FAKE_UPDATER as the path of the built program.
class FakeUpdater {
public:
    // Copies the program to `path`; false when the copy fails.
    static bool install(const QString& path)
    {
        QFile::remove(path);
        return QFile::copy(QStringLiteral(CS_FAKE_UPDATER), path);
    }

    explicit FakeUpdater(QString path) : path_(std::move(path)) {}

    void exitWith(int code) const { put(".exit", QByteArray::number(code)); }
    void killItself() const { put(".exit", "kill"); }
    void sleepMs(int ms) const { put(".sleep", QByteArray::number(ms)); }
    // Reads the job file only `ms` after its start.
    void readJobAfterMs(int ms) const { put(".jobdelay", QByteArray::number(ms)); }
    // Numbered lines "output line <k>" after its usual two.
    void printLines(long count) const { put(".lines", QByteArray::number(qlonglong(count))); }

    bool ran() const { return QFileInfo::exists(path_ + QStringLiteral(".args")); }
    bool done() const { return QFileInfo::exists(path_ + QStringLiteral(".done")); }
    QStringList arguments() const
    {
        QStringList args;
        const QByteArray log = get(".args");
        qsizetype start = 0;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i] != '\0') continue;
            args << QString::fromUtf8(log.mid(start, i - start));
            start = i + 1;
        }
        return args;
    }
    // The job file the program found next to itself when it ran.
    QByteArray job() const { return get(".job"); }

private:
    void put(const char* suffix, const QByteArray& bytes) const
    {
        QFile f(path_ + QLatin1String(suffix));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    QByteArray get(const char* suffix) const
    {
        QFile f(path_ + QLatin1String(suffix));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString path_;
};
