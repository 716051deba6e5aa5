#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

#include "core/util/Result.h"

namespace cs48213 {

// The XML conventions shared by every file of the tool.
//
// Readers take the document element as the root, whatever its name, and find
// each value as the first child element of an exact name. Writers produce no
// declaration and no indentation.

// Parses `bytes` into `doc`; the error names `fileName` when the document is
// not well-formed. Comments and processing
// instructions are kept, so a leaf holding them can be told from a plain one.
Result<void> parseXml(pugi::xml_document& doc, const QByteArray& bytes, const QString& fileName);

// The first child element of `parent` with exactly this name, or a null node.
pugi::xml_node childElement(pugi::xml_node parent, const char* name);

// The text of a leaf element: its single text or CDATA node, or an empty text
// when it has no content at all. Anything else (child elements, comments,
// text split by a comment) gives nothing, and so does a null node.
std::optional<QString> leafText(pugi::xml_node element);

// The text of root -> names[0] -> names[1] ..., read as a leaf.
std::optional<QString> pathText(pugi::xml_node root, std::initializer_list<const char*> names);

// Appends <name>text</name> to `parent` and returns it.
pugi::xml_node appendLeaf(pugi::xml_node parent, const char* name, const QString& text);

// Serialises without declaration and indentation, as UTF-8. A carriage
// return in element text is written as "&#13;" so that it reads back as one.
QByteArray xmlBytes(const pugi::xml_document& doc);

} // namespace cs48213
