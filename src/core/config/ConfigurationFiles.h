#pragma once

#include <QString>

#include "core/util/Result.h"

// Copying, renaming and deleting whole configuration folders inside
// PROJECTS. A new name follows the rules of the New Configuration window.
// Nothing here follows a symbolic link: a configuration that is a link is
// renamed or removed as the link itself, and a link is never copied, so no
// file outside PROJECTS is read, changed or removed.

namespace cs48213 {

// The New Configuration window's verdict on `name` without creating
// anything; a refusal names the catalogue entry of its message: NameEmpty,
// NameNotValid (not a configuration name, or something else of that name is
// in the way), NameFolderExists (a folder of that name exists, as the file
// system sees it).
Result<void> checkNewName(const QString& projectsDir, const QString& name);

// True when PROJECTS/`name` is itself a symbolic link.
bool isLinkedConfiguration(const QString& projectsDir, const QString& name);

// Copies configuration `source` to the new name `target` (checked by the
// caller): every folder and regular file, into a hidden folder first that
// takes the new name only when all is copied. A link anywhere inside, or
// `source` itself a link, refuses the copy.
Result<void> copyConfiguration(const QString& projectsDir, const QString& source, const QString& target);

// Renames the folder (or the link) `from` to `to` (checked by the caller).
Result<void> renameConfiguration(const QString& projectsDir, const QString& from, const QString& to);

// Removes configuration `name`: a link is removed as a link; a folder is
// first renamed to a hidden name, so it leaves the list at once and whole,
// then emptied without following any link inside.
Result<void> deleteConfiguration(const QString& projectsDir, const QString& name);

} // namespace cs48213
