#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh tool folder in a temporary directory, removed afterwards.
class TempRoot {
public:
    TempRoot();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;   // absolute path inside the root
    // Writes `bytes` to `relative`, creating the folders on the way.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;
    void mkdir(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// The content of a fixture file in tests/data.
QByteArray testData(const QString& relative);
