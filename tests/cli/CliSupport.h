#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the command line, in-process.
struct CliRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
    QStringList lines() const;   // standard output split at LF, without a last empty line
};

// Runs `cs48213-cli --root ROOT args...` in-process.
CliRun runCliIn(const QString& root, const QStringList& args);

// The same with a person at a terminal who types `answer` to the question
// a command asks.
CliRun runCliAnswering(const QString& root, const QStringList& args, const QString& answer);

// Runs the built cs48213-cli program with `args` (no --root added).
CliRun runCliProcess(const QStringList& args, int timeoutMs = 60000);

// The same with the program's file-size limit lowered to `bytes`, as a full
// disk would stop its writes.
CliRun runCliProcessWithFileLimit(const QStringList& args, long bytes);
