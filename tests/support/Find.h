#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// A control of a window by its object name; a missing one fails the test.
template <class T = QWidget>
T* find(QWidget& parent, const QString& name)
{
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

template <class T = QWidget>
T* find(QWidget& parent, const char* name)
{
    return find<T>(parent, QString::fromLatin1(name));
}

// The caption of a label found by its object name.
inline QString label(QWidget& w, const char* name)
{
    QLabel* l = find<QLabel>(w, name);
    return l ? l->text() : QString();
}
