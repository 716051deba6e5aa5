#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"

// Copying, renaming, deleting and importing whole configuration folders
// inside PROJECTS. A new name follows the rules of the New Configuration
// window. Nothing here follows a symbolic link: a configuration that is a
// link is renamed or removed as the link itself, and a link is never copied,
// so no file outside PROJECTS is read, changed or removed.
//
// Each is all or nothing as anyone listing PROJECTS sees it: a new
// configuration is built in a hidden work folder (".cs48213-copy-XXXXXX",
// ".cs48213-new-XXXXXX") that takes its name by one rename, and a deleted one
// leaves by one rename into ".cs48213-delete-XXXXXX" before it is emptied. A
// killed copy, import or delete leaves only such a hidden folder;
// removeStaleWorkFolders removes them.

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

// Creates configuration `name` (checked as createConfiguration checks it)
// holding `parGen` as its ParGen.xml and an empty bin folder: it appears
// complete or not at all.
Result<void> createConfigurationWith(const QString& projectsDir, const QString& name, const QByteArray& parGen);

// The hidden work folders of killed copies, imports and deletes in
// PROJECTS (the names above, and ".copy-XXXXXX", ".delete-XXXXXX" of
// earlier versions) whose last change is older than kStaleAgeSeconds: each
// is removed without following any link inside. Nothing else is touched.
// Every copy, rename, delete and import runs it first. Returns the removed
// folders.
QStringList removeStaleWorkFolders(const QString& projectsDir);

// Removes configuration `name`: a link is removed as a link; a folder is
// first moved into a hidden work folder, so it leaves the list at once and
// whole, then emptied without following any link inside.
Result<void> deleteConfiguration(const QString& projectsDir, const QString& name);

} // namespace cs48213
