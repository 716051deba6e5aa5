#include <gtest/gtest.h>

#include "core/util/Xml.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

// Values are written as element text and must read back exactly, whatever
// characters a user or a hand-edited file put into them.
TEST(XmlText, EveryCharacterOfAValueSurvivesAWriteAndARead)
{
    const QString cases[] = {
        QStringLiteral("\r"),
        QStringLiteral("Plant\r\nSouth"),
        QStringLiteral("a\rb\nc\td"),
        QStringLiteral("\r\rends in\r"),
        QStringLiteral(" <&> \"quoted\" 'single' ]]> "),
        QStringLiteral("\u00E8\u20AC\U0001F600"),
        QString(),
    };
    for (const QString& text : cases) {
        pugi::xml_document out;
        appendLeaf(out.append_child("root"), "value", text);
        const QByteArray bytes = xmlBytes(out);

        pugi::xml_document in;
        ASSERT_TRUE(errorOf(parseXml(in, bytes, QStringLiteral("test.xml"))).isEmpty()) << bytes.toStdString();
        EXPECT_EQ(pathText(in.document_element(), {"value"}), text) << bytes.toStdString();
    }
}

} // namespace
