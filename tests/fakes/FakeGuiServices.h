/*
 * Test doubles for the window-side services. Each one records what it was asked in public fields
 * and answers from fields the test sets beforehand. FakeDialogs keeps every message box and save
 * question in `shown`, in the order they came, with its kind and text. FakeUrlOpener keeps each
 * address it is asked to open. FakeVersionCheck counts its calls and returns a fixed answer.
 * Nothing appears on screen, so a test can drive the real windows and compare the recorded texts
 * afterwards.
 */
#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "gui/services/Dialogs.h"
#include "gui/services/UrlOpener.h"
#include "gui/VersionCheck.h"

class FakeDialogs final : public cs48213::gui::Dialogs {
public:
    enum class Kind { Error, Warning, Information, Confirm, SaveFile };
    struct Shown {
        Kind kind;
        QString text;
    };
    std::vector<Shown> shown;
    // Returned by every confirm call, so one test answers all questions alike.
    bool confirmAnswer = true;
    // Runs while an error box is up, to look at the window behind it.
    std::function<void(const QString&)> whileErrorShown;

    void error(QWidget*, const QString& text) override
    {
        shown.push_back({Kind::Error, text});
        if (whileErrorShown) whileErrorShown(text);
    }
    void warning(QWidget*, const QString& text) override { shown.push_back({Kind::Warning, text}); }
    void information(QWidget*, const QString& text) override { shown.push_back({Kind::Information, text}); }
    bool confirm(QWidget*, const QString& text) override
    {
        shown.push_back({Kind::Confirm, text});
        return confirmAnswer;
    }
    // What the save question answers; empty: the user cancels.
    QString saveAnswer;
    QString saveSuggested;   // the path the last save question started at
    QString saveFileName(QWidget*, const QString& title, const QString& suggested, const QString&) override
    {
        // The title, not the suggested path, goes into `shown`; the path is kept apart in
        // saveSuggested.
        shown.push_back({Kind::SaveFile, title});
        saveSuggested = suggested;
        return saveAnswer;
    }
    // Only the texts, in the order shown, with kinds dropped, for comparing against a plain list
    // of expected messages.
    QStringList texts() const
    {
        QStringList out;
        for (const Shown& s : shown) out << s.text;
        return out;
    }
};

class FakeUrlOpener final : public cs48213::gui::UrlOpener {
public:
    QStringList opened;
    void open(const QString& address) override { opened << address; }
};

class FakeVersionCheck final : public cs48213::gui::VersionCheck {
public:
    bool answer = false;
    int calls = 0;
    bool newerVersionAvailable(QWidget*) override
    {
        ++calls;
        return answer;
    }
};
