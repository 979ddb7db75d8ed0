#pragma once

// Hostile state, preset and settings documents, made small here and grown by repetition: deep
// nesting hidden from a careless pre-check inside a character reference or a declaration, many
// or long attributes, many elements, references whose ';' is far away. Each names the bound it
// breaks as the refusal says it ("nested elements", ...).

#include <string>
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

inline std::vector<CHostileXml> HostileXmlDocuments(const std::string& root = "Preset")
{
    const std::string open = "<" + root + ">";
    const std::string close = "</" + root + ">";
    const std::size_t deep = 100000;
    return {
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
        {"a 16 MB flat document", "elements, attributes, texts and comments",
         open + Repeat("<a/>", 4 * 1024 * 1024 - 64) + close},
        {"two million elements under 1,000 levels", "elements, attributes, texts and comments",
         open + Repeat(Repeat("<c>", 200) + Repeat("<d/>", 10000) + Repeat("</c>", 200), 200) +
             close},
        {"a reference whose ';' is a megabyte away", "characters in a character reference",
         open + "<v>&#x" + std::string(1 << 20, '4') + ";</v>" + close},
        {"many references searching for one far ';'", "characters in a character reference",
         open + "<v>" + Repeat("&#", 200000) + ";</v>" + close},
    };
}

} // namespace OrvexTest
