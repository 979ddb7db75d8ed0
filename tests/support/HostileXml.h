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
    };
    for (CHostileXml& hostile : EncodingHostileXmlDocuments(root))
        documents.push_back(std::move(hostile));
    return documents;
}

} // namespace OrvexTest
