#pragma once

// Hostile state, preset and settings documents, made small here and grown by repetition: deep
// nesting hidden from a careless pre-check inside a character reference or a declaration, many
// or long attributes, many elements, references whose ';' is far away. Each names the bound it
// breaks as the refusal says it ("nested elements", ...).

#include <string>
#include <utility>
#include <vector>

namespace OrvexTest
{

struct CHostileXml
{
    const char* name;
    const char* bound; // the words of the refusal
    std::string text;
};

inline std::string Repeat(const std::string& part, std::size_t times)
{
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += part;
    return text;
}

// "<root><a k0='1' k1='1' ... />" with count attributes whose names are width characters long.
inline std::string ManyAttributes(std::size_t count, std::size_t width = 1)
{
    std::string text = "<a";
    for (std::size_t i = 0; i < count; ++i)
    {
        std::string name = "k" + std::to_string(i);
        if (name.size() < width)
            name.insert(1, width - name.size(), '_');
        text += " " + name + "='1'";
    }
    return text + "/>";
}

// Deep nesting behind a document whose encoding a reader could decide in two ways: a
// declaration that names UTF-8 only as the XML reader decodes it ('&' that starts no reference
// is dropped, character references), standing after a comment, white space or a processing
// instruction, and a root element that closes only where byte-order marks are skipped (UTF-8).
inline std::vector<CHostileXml> EncodingHostileXmlDocuments(const std::string& root = "Preset")
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string deep = Repeat("<a>", 100000);
    const std::string closedWithMark = "<" + root + "></" + root + mark + ">" + deep;
    auto declared = [](const std::string& value)
    { return "<?xml version=\"1.0\" encoding=\"" + value + "\"?>"; };
    const char* bound = "nested elements";
    return {
        {"a comment, then a declaration of '&UTF-8'", bound,
         "<!--c-->" + declared("&UTF-8") + closedWithMark},
        {"white space, then a declaration of '&UTF-8'", bound,
         " \n\t" + declared("&UTF-8") + closedWithMark},
        {"a processing instruction, then a declaration of '&UTF-8'", bound,
         "<?pi x?>" + declared("&UTF-8") + closedWithMark},
        {"a declaration of '&#x55;TF-8' after a comment", bound,
         "<!--c-->" + declared("&#x55;TF-8") + closedWithMark},
        {"a declaration of '&#85;TF&#x2D;8' after white space", bound,
         "\n" + declared("&#85;TF&#x2D;8") + closedWithMark},
        {"a declaration of 'utf&8' after a comment", bound,
         "<!--c-->" + declared("utf&8") + closedWithMark},
        {"byte-order marks inside the root's names", bound,
         "<!--c-->" + declared("&UTF-8") + "<" + root + mark + "></" + root + mark + mark + ">" +
             deep},
        {"a byte-order mark, then a declaration of latin1 after a comment", bound,
         mark + "<!--c-->" + declared("latin1") + closedWithMark},
        {"no declaration, a byte-order mark in the end tag", bound, closedWithMark},
    };
}

// A text of one-byte characters in UTF-16 or UTF-32: each character widened to units of width
// bytes, little or big endian.
inline std::string Widened(const std::string& text, int width, bool bigEndian)
{
    std::string wide;
    for (const char c : text)
    {
        std::string unit(std::size_t(width), '\0');
        unit[bigEndian ? std::size_t(width - 1) : 0] = c;
        wide += unit;
    }
    return wide;
}

// Documents in encodings the system never writes, and documents that say they are UTF-8 and are
// not: a reader that stops at the first NUL or a bad byte would drop them without a word.
inline std::vector<CHostileXml> WrongEncodingXmlDocuments(const std::string& root = "Preset")
{
    const std::string document =
        "<?xml version=\"1.0\"?><" + root + "><version>1</version></" + root + ">";
    const std::string latin = "<" + root + "><progName>caf\xE9</progName></" + root + ">";
    const char* wide = "UTF-16 or UTF-32 text";
    const char* notUtf8 = "it says it is UTF-8 and is not";
    return {
        {"UTF-16 with its mark, little endian", wide, "\xFF\xFE" + Widened(document, 2, false)},
        {"UTF-16 with its mark, big endian", wide, "\xFE\xFF" + Widened(document, 2, true)},
        {"UTF-16 without a mark", wide, Widened(document, 2, false)},
        {"UTF-16 without a mark after white space", wide, Widened("\n " + document, 2, true)},
        {"UTF-32 with its mark, little endian", wide,
         std::string("\xFF\xFE\0\0", 4) + Widened(document, 4, false)},
        {"UTF-32 without a mark, big endian", wide, Widened(document, 4, true)},
        {"a declaration of UTF-8 over Latin-1 bytes", notUtf8,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + latin},
        {"a UTF-8 byte-order mark over Latin-1 bytes", notUtf8, "\xEF\xBB\xBF" + latin},
    };
}

inline std::vector<CHostileXml> HostileXmlDocuments(const std::string& root = "Preset")
{
    const std::string open = "<" + root + ">";
    const std::string close = "</" + root + ">";
    const std::size_t deep = 100000;
    std::vector<CHostileXml> documents = {
        {"deep nesting behind a reference in an attribute", "nested elements",
         open + "<a v='&#x' w=\"x41;'>" + Repeat("<b>", deep)},
        {"deep nesting behind a reference before a comment opener", "nested elements",
         open + "&#x<!--x41;" + Repeat("<b>", deep) + "-->" + close},
        {"deep nesting behind a quoted value of a declaration", "nested elements",
         "<?xml version=\"><!--\"?>" + open + Repeat("<b>", deep) + "-->" + close},
        {"plain deep nesting", "nested elements", Repeat("<a>", deep) + Repeat("</a>", deep)},
        {"20,000 attributes on one element", "attributes on one element",
         open + ManyAttributes(20000) + close},
        {"long attribute names compared with each other", "characters compared",
         open + ManyAttributes(250, 4000) + close},
        {"a 1 MB flat document", "elements, attributes, texts and comments",
         open + Repeat("<a/>", 256 * 1024) + close},
        {"a quarter million elements under 200 levels", "elements, attributes, texts and comments",
         open + Repeat("<c>", 200) + Repeat("<d/>", 250000) + Repeat("</c>", 200) + close},
        {"a reference whose ';' is a megabyte away", "characters in a character reference",
         open + "<v>&#x" + std::string(1 << 20, '4') + ";</v>" + close},
        {"many references searching for one far ';'", "characters in a character reference",
         open + "<v>" + Repeat("&#", 200000) + ";</v>" + close},
        // One comment to the budget; to a reader that stood in for the parse's recursion by the
        // '<' of the text, half a million levels.
        {"half a million element starts in a comment", "'<' that may start an element",
         open + "<!--" + Repeat("<a", 512 * 1024) + "-->" + close},
    };
    for (CHostileXml& hostile : EncodingHostileXmlDocuments(root))
        documents.push_back(std::move(hostile));
    for (CHostileXml& hostile : WrongEncodingXmlDocuments(root))
        documents.push_back(std::move(hostile));
    return documents;
}

} // namespace OrvexTest
