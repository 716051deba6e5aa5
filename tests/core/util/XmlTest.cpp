#include <gtest/gtest.h>

#include "core/util/Xml.h"

namespace {

// Values are written as element text and must read back exactly, whatever
// characters a user or a hand-edited file put into them.
TEST(XmlText, EveryCharacterOfAValueSurvivesAWriteAndARead)
{
    const QString cases[] = {
        QStringLiteral("\r"),
        QStringLiteral("Plant\r\nSouth"),
        QStringLiteral("a\rb\nc\td"),
        QStringLiteral(" <&> \"quoted\" 'single' ]]> "),
        QStringLiteral("\u00E8\u20AC\U0001F600"),
        QString(),
    };
    for (const QString& text : cases) {
        pugi::xml_document out;
        append_leaf(out.append_child("root"), "value", text);
        const QByteArray bytes = xml_bytes(out);

        pugi::xml_document in;
        ASSERT_TRUE(parse_xml(in, bytes, QStringLiteral("test.xml")).isEmpty()) << bytes.toStdString();
        EXPECT_EQ(path_text(in.document_element(), {"value"}), text) << bytes.toStdString();
    }
}

} // namespace
