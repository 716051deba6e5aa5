/*
 * Moves parameter sets between ParGen.xml and memory. parseParGen collects the raw text of each
 * known element, parGenSetOf turns those texts into a ParGenSet using each element's fallback, and
 * writeParGen serialises a set back with a version comment. loadParGen chains reading, parsing and
 * conversion, and gives the noFile values when nothing exists at the path. saveParGen and
 * saveParGenIfChanged write atomically, the latter only when the serialised bytes differ from the
 * bytes given. A ParGenSet stores every value as text indexed by ParId, and setIndex and setFlag
 * store only a list index or -1, and "1" or "0".
 */
#include "core/params/ParameterSet.h"

#include <array>
#include <cstring>

#include <QFileInfo>

#include "core/util/Files.h"
#include "core/util/Xml.h"
#include "core/util/Numbers.h"
#include "core/util/Paths.h"
#include "core/util/Version.h"

namespace cs48213 {

const QStringList kDeviceTypeEntries = {QStringLiteral("Without Ethernet Port"),
                                        QStringLiteral("With Ethernet Port")};
const QStringList kBaudEntries = {QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),
                                  QStringLiteral("9600"),  QStringLiteral("19200"), QStringLiteral("38400"),
                                  QStringLiteral("57600"), QStringLiteral("115200")};
const QStringList kParityEntries = {QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD")};
const QStringList kSerialEntries = {QStringLiteral("RS232"), QStringLiteral("RS485")};

namespace {

const QString kVersionComment = QStringLiteral("SW_VERSION = ") + kSoftwareVersion;

} // namespace

// Linear search in kParElements order; a name not in the table gives nothing.
std::optional<ParId> parIdOf(const QString& elementName)
{
    for (int i = 0; i < kParCount; ++i) {
        if (elementName == QLatin1String(kParElements[size_t(i)].name)) return ParId(i);
    }
    return std::nullopt;
}

ParGenSet ParGenSet::noFile()
{
    ParGenSet set;
    // noFile is the value used when ParGen.xml is absent, distinct from fallback, which
    // parGenSetOf uses for an element missing from an existing file.
    for (int i = 0; i < kParCount; ++i) set.texts_[size_t(i)] = QString::fromLatin1(kParElements[size_t(i)].noFile);
    return set;
}

qint32 ParGenSet::index(ParId id) const
{
    return toIntDef(text(id), -1);
}

bool ParGenSet::flag(ParId id) const
{
    // Only the exact text "1" is on; "true", " 1" or "01" count as off.
    return text(id) == u"1";
}

void ParGenSet::setText(ParId id, const QString& text)
{
    texts_[size_t(id)] = text;
}

void ParGenSet::setIndex(ParId id, qint32 index)
{
    const QStringList* entries = kParElements[size_t(id)].entries;
    // Without an entry list every index becomes -1, as does an index past the end, such as 3 for a
    // list of three entries.
    const bool inList = entries && index >= 0 && index < entries->size();
    texts_[size_t(id)] = QString::number(inList ? index : -1);
}

void ParGenSet::setFlag(ParId id, bool on)
{
    texts_[size_t(id)] = on ? QStringLiteral("1") : QStringLiteral("0");
}

void ParGenSet::setFromFileText(ParId id, const QString& text, qint32 listDefault)
{
    switch (kParElements[size_t(id)].kind) {
    case ParKind::List:
        // A list text that is not a whole number takes listDefault, which setIndex still turns
        // into -1 when it lies outside the list.
        setIndex(id, toIntDef(text, listDefault));
        break;
    case ParKind::Flag:
        setFlag(id, text == u"1");
        break;
    case ParKind::Number:
        // Number texts are kept exactly as written; their ranges are tested only by the parameter
        // checks.
        setText(id, text);
        break;
    }
}

Result<ParGenDocument> parseParGen(const QByteArray& bytes, const QString& fileName)
{
    pugi::xml_document doc;
    if (Result<void> parsed = parseXml(doc, bytes, fileName); !parsed) return failure(parsed.error());
    const pugi::xml_node root = doc.document_element();
    // One pass over the children; the first element of a name counts. The
    // name is looked for from the one after the last found, so a file in the
    // usual order costs one comparison per element.
    std::array<pugi::xml_node, kParCount> found{};
    int next = 0;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        for (int step = 0; step < kParCount; ++step) {
            // The modulo wraps the search, so an element out of the usual order is still found
            // after a longer scan, and next equal to kParCount restarts at 0.
            const int i = (next + step) % kParCount;
            if (std::strcmp(child.name(), kParElements[size_t(i)].name) != 0) continue;
            // A repeated element is ignored, but next still moves past it.
            if (!found[size_t(i)]) found[size_t(i)] = child;
            next = i + 1;
            break;
        }
    }
    ParGenDocument document;
    for (int i = 0; i < kParCount; ++i) document.element[size_t(i)] = leafText(found[size_t(i)]);
    return document;
}

ParGenSet parGenSetOf(const ParGenDocument& document)
{
    ParGenSet set;
    for (int i = 0; i < kParCount; ++i) {
        const ParElementInfo& info = kParElements[size_t(i)];
        const QString fallback = QString::fromLatin1(info.fallback);
        const std::optional<QString>& text = document.element[size_t(i)];
        // An absent element takes the fallback text. The fallback's integer, which is 0 when
        // QString::toInt cannot parse it, is also the list default, so a present but non-numeric
        // list text ends up as the fallback index.
        set.setFromFileText(ParId(i), text.value_or(fallback), fallback.toInt());
    }
    return set;
}

QByteArray writeParGen(const ParGenSet& set)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Par_Gen");
    // The comment is appended to the document after the root element, not inside it.
    doc.append_child(pugi::node_comment).set_value(kVersionComment.toUtf8().constData());
    // Every element is written in ParId order with its stored text, even when that text is empty.
    for (int i = 0; i < kParCount; ++i) appendLeaf(root, kParElements[size_t(i)].name, set.text(ParId(i)));
    return xmlBytes(doc);
}

Result<ParGenLoad> loadParGen(const QString& path)
{
    ParGenLoad load;
    // A folder, FIFO or dangling link named ParGen.xml is no missing file:
    // it is read, and refused, as the writers refuse it.
    if (!entryExists(path)) {
        // A missing file is no error: the result has exists false and the noFile values.
        load.values = ParGenSet::noFile();
        return load;
    }
    load.exists = true;
    Result<QByteArray> bytes = readWholeFile(path);
    // A read or parse failure returns only the error, with no values.
    if (!bytes) return failure(bytes.error());
    const Result<ParGenDocument> document = parseParGen(*bytes, path);
    if (!document) return failure(document.error());
    load.bytes = std::move(*bytes);
    load.document = *document;
    load.values = parGenSetOf(*document);
    return load;
}

namespace {

// The configuration folder is opened without following a link; the folder
// holding it (PROJECTS) is taken as it is.
Result<void> writeParGenFile(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    // The third argument is the folder above the configuration folder. For PROJECTS/A/ParGen.xml,
    // folder is PROJECTS/A and PROJECTS is passed.
    return writeFileAtomic(path, bytes, QFileInfo(folder).absolutePath());
}

} // namespace

Result<void> saveParGen(const QString& path, const ParGenSet& set)
{
    return writeParGenFile(path, writeParGen(set));
}

Result<bool> saveParGenIfChanged(const QString& path, const ParGenSet& set, const QByteArray& current)
{
    const QByteArray bytes = writeParGen(set);
    // The comparison is byte for byte, so a different version comment alone counts as a change.
    // Unchanged content gives false and nothing is written.
    if (bytes == current) return false;
    // transform maps a successful write to true and passes a write error through.
    return writeParGenFile(path, bytes).transform([] { return true; });
}

} // namespace cs48213
