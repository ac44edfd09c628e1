#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document_processor/read_error.h"
#include "document_processor/xml_reader.h"
#include "document_processor/zip_archive.h"
#include "fixtures.h"

using document_processor::ReadError;
using document_processor::Vocabulary;
using document_processor::XmlReader;
using document_processor::ZipArchive;

namespace {

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// Serves a document in pieces of `piece` bytes, so that tokens straddle refills.
XmlReader reader_over(const std::string& document, std::size_t piece = 1 << 16)
{
    // Shared, so that copies of the source continue from one position.
    auto offset = std::make_shared<std::size_t>(0);
    // The document is captured by copy because callers pass temporaries, which are gone before the
    // reader is first used.
    return XmlReader(
        [document, offset, piece](char* buffer, std::size_t capacity) {
            // At the end of the document the minimum is 0, which tells the reader there is no more
            // input.
            const std::size_t count = std::min({capacity, piece, document.size() - *offset});
            std::memcpy(buffer, document.data() + *offset, count);
            *offset += count;
            return count;
        },
        "test.xml");
}

const char* vocabulary_name(Vocabulary vocabulary)
{
    switch (vocabulary) {
    case Vocabulary::wordprocessing:
        return "w";
    case Vocabulary::spreadsheet:
        return "s";
    case Vocabulary::package_relationships:
        return "rel";
    case Vocabulary::dublin_core_terms:
        return "dcterms";
    case Vocabulary::markup_compatibility:
        return "mc";
    case Vocabulary::other:
        return "?";
    }
    return "";
}

// The events as one line each: "<w:p val=x>", "</w:p>", text in quotes.
std::string transcript(XmlReader reader, const std::vector<std::string>& attributes = {})
{
    std::string out;
    for (auto event = reader.next(); event != XmlReader::Event::end_of_document; event = reader.next()) {
        if (event == XmlReader::Event::start_element) {
            out += std::string("<") + vocabulary_name(reader.vocabulary()) + ":" + std::string(reader.local_name());
            for (const auto& name : attributes) {
                if (const auto value = reader.attribute(name)) {
                    out += " " + name + "=" + std::string(*value);
                }
            }
            out += ">";
        } else if (event == XmlReader::Event::end_element) {
            out += std::string("</") + vocabulary_name(reader.vocabulary()) + ":" + std::string(reader.local_name())
                   + ">";
        } else {
            out += "\"" + std::string(reader.text()) + "\"";
        }
    }
    return out;
}

const std::string transitional_w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const std::string strict_w = "http://purl.oclc.org/ooxml/wordprocessingml/main";

TEST(XmlReader, KnowsElementsByNamespaceWhateverThePrefix)
{
    const std::string document = "<?xml version=\"1.0\"?><!-- c --><x:doc xmlns:x=\"" + transitional_w
                                 + "\"><body xmlns=\"" + strict_w
                                 + "\"><p/><y:p xmlns:y=\"urn:other\"/></body><x:p/><z:p/></x:doc>";
    EXPECT_EQ(transcript(reader_over(document)),
              "<w:doc><w:body><w:p></w:p><?:p></?:p></w:body><w:p></w:p><?:p></?:p></w:doc>");
}

TEST(XmlReader, DecodesTextAndAttributes)
{
    // The attribute keeps the newline written as a character reference, while the literal tab and
    // the literal line end each become one space. In text, a carriage return with or without a
    // newline becomes one newline. The CDATA section keeps its markup as characters and is a text
    // of its own, the comment splits the text around it, and the lone byte C3 becomes U+FFFD.
    const std::string document = "\xEF\xBB\xBF<a v=\"1 &amp; 2&#10;\tx\r\ny\" w='&quot;'>x &lt;&amp;&#233;&#x1F600; "
                                 "<![CDATA[<b>&amp;]]>\r\ny\rz<!-- skipped --><?pi skipped?>\xC3</a>";
    EXPECT_EQ(transcript(reader_over(document), {"v", "w"}),
              "<?:a v=1 & 2\n x y w=\">\"x <&é😀 \"\"<b>&amp;\"\"\ny\nz\"\"\xEF\xBF\xBD\"</?:a>");
}

// Names are kept from one tag to the next: a namespace declaration that moves to another place
// among the attributes, or a prefix bound anew, must still be seen as such.
TEST(XmlReader, ReadsEachTagsOwnAttributesAndBindings)
{
    const std::string document = "<r><w:a xmlns:w=\"" + transitional_w + "\" v=\"1\"/><w:b v=\"2\" xmlns:w=\""
                                 + strict_w + "\"/><w:c v=\"3\"/><d xmlns=\"" + transitional_w
                                 + "\" v=\"x\xFFy\"/><e><![CDATA[\xFE]]></e>" + "<f xmlns:w=\"" + transitional_w
                                 + "\"><w:g/></f><f xmlns:w=\"urn:other\"><w:g/></f><f><w:g/></f></r>";
    EXPECT_EQ(
        transcript(reader_over(document), {"v", "w"}),
        "<?:r><w:a v=1></w:a><w:b v=2></w:b><?:c v=3></?:c><w:d v=x\xEF\xBF\xBDy></w:d><?:e>\"\xEF\xBF\xBD\"</?:e>"
        "<?:f><w:g></w:g></?:f><?:f><?:g></?:g></?:f><?:f><?:g></?:g></?:f></?:r>");
}

TEST(XmlReader, ReadsTheSameInAnyPieceSize)
{
    const std::string document =
        "<?xml version=\"1.0\"?>\n<w:document xmlns:w=\"" + transitional_w
        + "\"><w:body><w:p w:rsid=\"00A1\"><w:r><w:t xml:space=\"preserve\"> caff&#232; &amp; tè</w:t></w:r>"
          "<![CDATA[ raw ]]></w:p><!-- a comment with <tags> --></w:body></w:document>\n";
    const std::string whole = transcript(reader_over(document), {"rsid", "space"});
    for (const std::size_t piece : {1u, 2u, 3u, 7u}) {
        EXPECT_EQ(transcript(reader_over(document, piece), {"rsid", "space"}), whole) << piece;
    }
}

TEST(XmlReader, GivesElementTextAndSkipsElements)
{
    XmlReader reader = reader_over("<a><b>1<c>2</c>3</b><d><e/>x</d><f>4</f></a>");
    ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
    ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
    // The text of the child c is included, and its tags are dropped. The call reads through the
    // end tag of b, so the next event is the start of d.
    EXPECT_EQ(reader.element_text(), "123");
    ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
    // Passes over the children and text of d up to its end tag, so the next event is the start of
    // f.
    reader.skip_element();
    ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
    EXPECT_EQ(reader.local_name(), "f");
    // The elements a and f are open; b and d no longer count.
    EXPECT_EQ(reader.depth(), 2u);
}

struct ElementTextCase {
    std::string document;  // <a><v>...</v><w/></a>, with v the element read
    std::string text;
};

class ElementText : public testing::TestWithParam<ElementTextCase> {};

// The text of an element and where the reader stands after it, whatever the pieces the document
// comes in.
TEST_P(ElementText, IsTheDecodedTextUpToTheElementsEnd)
{
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
        XmlReader reader = reader_over(GetParam().document, piece);
        ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
        ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
        EXPECT_EQ(reader.element_text(), GetParam().text) << piece;
        EXPECT_EQ(reader.depth(), 1u);
        EXPECT_EQ(reader.local_name(), "v");
        ASSERT_EQ(reader.next(), XmlReader::Event::start_element);
        EXPECT_EQ(reader.local_name(), "w");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, ElementText,
    testing::Values(ElementTextCase{"<a><v>12</v><w/></a>", "12"}, ElementTextCase{"<a><v></v><w/></a>", ""},
                    ElementTextCase{"<a><v/><w/></a>", ""}, ElementTextCase{"<a><v>x&amp;y</v><w/></a>", "x&y"},
                    ElementTextCase{"<a><v>caff\xC3\xA8 \xFF</v><w/></a>", "caff\xC3\xA8 \xEF\xBF\xBD"},
                    ElementTextCase{"<a><v>1<b>2</b>3</v><w/></a>", "123"},
                    ElementTextCase{"<a><v>1</v ><w/></a>", "1"},
                    ElementTextCase{"<a><x:v xmlns:x='urn:x'>5</x:v><w/></a>", "5"},
                    ElementTextCase{"<a><v>a\r\nb</v><w/></a>", "a\nb"},
                    // Longer than a piece of text: the pieces must end between characters.
                    ElementTextCase{"<a><v>x" + repeated("\xC3\xA8", 100000) + "</v><w/></a>",
                                    "x" + repeated("\xC3\xA8", 100000)}));

// The number makes each name distinct, so no document fails for a repeated attribute. With a
// prefix such as "xmlns:p" the attributes become namespace declarations.
std::string many_attributes(int count, const std::string& prefix)
{
    std::string attributes;
    for (int i = 0; i < count; ++i) {
        attributes += " " + prefix + std::to_string(i) + "='urn:x'";
    }
    return attributes;
}

// Start and end tags balance, so the depth is the one thing that can be refused.
std::string nested(int depth)
{
    std::string document;
    for (int i = 0; i < depth; ++i) {
        document += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        document += "</a>";
    }
    return document;
}

class MalformedXml : public testing::TestWithParam<std::string> {};

TEST_P(MalformedXml, FailsWithReadError) { EXPECT_THROW(transcript(reader_over(GetParam())), ReadError); }

INSTANTIATE_TEST_SUITE_P(
    Documents, MalformedXml,
    testing::Values("", "   ", "<a>", "<a></b>", "<a><b></a></b>", "<a x=1/>", "<a x></a>", "<a x='1'y='2'/>",
                    "<a>&unknown;</a>", "<a>&#0;</a>", "<a>&#xD800;</a>", "<a>&#12a;</a>", "<a>&amp</a>", "<a/><b/>",
                    "text<a/>", "<a/>text", "<a><!-- open</a>", "<a><![CDATA[open</a>", "<a x=\"open/>", "<a",
                    std::string("\xFF\xFE<\0a\0/\0>\0", 10),
                    // No document type, so no entity can expand.
                    "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", nested(20000),
                    // What the reader holds of names, attributes and namespaces is bounded.
                    "<" + std::string(5000, 'a') + "/>", "<a" + many_attributes(1025, "x") + "/>",
                    "<a" + many_attributes(1000, "xmlns:p") + "><b" + many_attributes(1000, "xmlns:q") + "><c"
                        + many_attributes(1000, "xmlns:r") + "><d" + many_attributes(1000, "xmlns:s") + "><e"
                        + many_attributes(1000, "xmlns:t") + "/></d></c></b></a>"));

TEST(ZipArchive, FindsPartsWithoutRegardToCase)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("p.zip");
    fixtures::write_zip(path, {{"Word/Document.xml", "<a/>"}});
    const ZipArchive archive(path);
    EXPECT_TRUE(archive.contains("word/document.xml"));
    EXPECT_FALSE(archive.contains("word/styles.xml"));
    // The four bytes of "<a/>" before compression, found under a spelling that differs from the
    // stored one in case.
    EXPECT_EQ(archive.declared_size("word/document.xml"), 4u);
    try {
        archive.open("word/styles.xml");
        FAIL() << "a missing part opened";
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "manca la parte word/styles.xml");
    }
}

// A part that inflates beyond the limit stops being read there, whatever size it claims.
TEST(ZipArchive, StopsAPartThatInflatesPastTheLimit)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("bomb.zip");
    fixtures::write_zip(path, {{"big.xml", std::string(100000, 'a')}, {"small.xml", std::string(1000, 'a')}});
    // The second argument limits each part: 1000 bytes pass and 100000 do not.
    const ZipArchive archive(path, 50000);
    char buffer[4096];
    ZipArchive::Part small = archive.open("small.xml");
    std::size_t total = 0;
    // The small part is read to its end first, to show that the limit leaves ordinary parts alone.
    for (std::size_t read = small.read(buffer, sizeof buffer); read > 0; read = small.read(buffer, sizeof buffer)) {
        total += read;
    }
    EXPECT_EQ(total, 1000u);
    ZipArchive::Part big = archive.open("big.xml");
    try {
        // The loop ends by itself only if the whole part was handed out, and that is the failure.
        // Opening the part must succeed, since the call stands outside the try block.
        while (big.read(buffer, sizeof buffer) > 0) {
        }
        FAIL() << "the limit was not enforced";
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "la parte big.xml decompressa supera il limite di 50000 byte");
    }
}

// Parts read again and again count together.
TEST(ZipArchive, StopsReadingPastThePackageLimit)
{
    fixtures::TempDir dir;
    const std::string path = dir.path("p.zip");
    fixtures::write_zip(path, {{"part.xml", std::string(1000, 'a')}});
    // The third argument limits all reads of the archive together. Two readings take 2000 of the
    // 2500 bytes, and a third would make 3000, although each part is far below its own limit.
    const ZipArchive archive(path, 50000, 2500);
    char buffer[4096];
    for (int time = 1; time <= 2; ++time) {
        ZipArchive::Part part = archive.open("part.xml");
        // The buffer is larger than the part, so a single read gives all of it.
        EXPECT_EQ(part.read(buffer, sizeof buffer), 1000u);
    }
    ZipArchive::Part third = archive.open("part.xml");
    try {
        // Opening the part again is allowed; the error must come from this first read.
        third.read(buffer, sizeof buffer);
        FAIL() << "the limit was not enforced";
    } catch (const ReadError& error) {
        EXPECT_STREQ(error.what(), "il pacchetto decompresso supera il limite di 2500 byte");
    }
}

}  // namespace
