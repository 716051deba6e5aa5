#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include <QLabel>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Tests reach a window's controls only by their designed control names
// (objectNames), never through the window's members.

// A control (or timer) of a window by its object name. A missing one fails
// the test and ends it with an exception instead of a null pointer crash.
template <class T = QWidget>
T* find(QWidget& parent, const QString& name)
{
    T* w = parent.findChild<T*>(name);
    if (!w) {
        ADD_FAILURE() << "no control " << name.toStdString() << " in " << parent.objectName().toStdString();
        throw std::runtime_error("missing control " + name.toStdString());
    }
    return w;
}

template <class T = QWidget>
T* find(QWidget& parent, const char* name)
{
    return find<T>(parent, QString::fromLatin1(name));
}

// Several controls of one type, in the order named.
template <class T = QWidget>
std::vector<T*> findAll(QWidget& parent, std::initializer_list<const char*> names)
{
    std::vector<T*> found;
    for (const char* name : names) found.push_back(find<T>(parent, name));
    return found;
}

// The caption of a label found by its object name.
inline QString label(QWidget& w, const char* name)
{
    return find<QLabel>(w, name)->text();
}
