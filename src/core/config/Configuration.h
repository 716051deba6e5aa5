#pragma once

#include <QString>

namespace cs48213 {

// The configuration the tool works on: a folder PROJECTS/<name> holding
// ParGen.xml and bin/. The name is the one the settings file remembers; it
// stays when its folder could not be opened at start-up, so the next save of
// the settings keeps it. Made only by the two functions below, so name,
// folder and file always agree.
struct Configuration {
    QString name;
    QString folder;       // empty: no configuration is open
    QString parGenFile;   // <folder>/ParGen.xml; empty when none is open

    bool isOpen() const { return !folder.isEmpty(); }
    bool operator==(const Configuration&) const = default;

    // Configuration `name` inside `projectsDir`, open. An empty name gives
    // none at all.
    static Configuration open(const QString& projectsDir, const QString& name);
    // A configuration known by name only: nothing is open.
    static Configuration remembered(const QString& name);
};

} // namespace cs48213
