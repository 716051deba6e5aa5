#include "core/util/Xml.h"

#include <cstring>

#include <QDir>

namespace cs48213 {

namespace {

// pugixml writes a carriage return in element text as it is, and every XML
// reader turns a literal one into a line feed, so a value holding one would
// come back changed. A character reference survives. A raw CR in the output
// can only come from element text: format_raw adds no line breaks, attribute
// values are escaped already, and the tool writes no comment holding one.
struct ByteWriter final : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        // Runs between carriage returns go in whole: a byte at a time cost
        // more than the rest of writing a configuration.
        QByteArrayView rest(static_cast<const char*>(data), qsizetype(size));
        for (qsizetype cr = rest.indexOf('\r'); cr >= 0; cr = rest.indexOf('\r')) {
            out.append(rest.first(cr)).append("&#13;");
            rest = rest.sliced(cr + 1);
        }
        out.append(rest);
    }
};

} // namespace

Result<void> parseXml(pugi::xml_document& doc, const QByteArray& bytes, const QString& fileName)
{
    constexpr unsigned flags = pugi::parse_default | pugi::parse_comments | pugi::parse_pi
                               | pugi::parse_declaration | pugi::parse_doctype
                               | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags, pugi::encoding_auto);
    if (result) {
        if (!doc.document_element()) {
            return failure(QStringLiteral("The file \"%1\" holds no XML element.")
                               .arg(QDir::toNativeSeparators(fileName)));
        }
        return {};
    }
    return failure(QStringLiteral("The file \"%1\" is not well-formed XML: %2 (at byte %3).")
                       .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(result.description()))
                       .arg(result.offset));
}

pugi::xml_node childElement(pugi::xml_node parent, const char* name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0) return child;
    }
    return {};
}

std::optional<QString> leafText(pugi::xml_node element)
{
    if (!element || element.type() != pugi::node_element) return std::nullopt;
    const pugi::xml_node first = element.first_child();
    if (!first) return QString();
    if (first.next_sibling()) return std::nullopt;
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) return std::nullopt;
    return QString::fromUtf8(first.value());
}

std::optional<QString> pathText(pugi::xml_node root, std::initializer_list<const char*> names)
{
    pugi::xml_node node = root;
    for (const char* name : names) {
        node = childElement(node, name);
        if (!node) return std::nullopt;
    }
    return leafText(node);
}

pugi::xml_node appendLeaf(pugi::xml_node parent, const char* name, const QString& text)
{
    pugi::xml_node leaf = parent.append_child(name);
    const QByteArray utf8 = text.toUtf8();
    leaf.append_child(pugi::node_pcdata).set_value(utf8.constData());
    return leaf;
}

QByteArray xmlBytes(const pugi::xml_document& doc)
{
    ByteWriter writer;
    doc.save(writer, "",
             pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
             pugi::encoding_utf8);
    return writer.out;
}

} // namespace cs48213
