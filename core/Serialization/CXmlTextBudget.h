#pragma once

#include <cstddef>

namespace Orvex
{
namespace Serialization
{

// The bounds an outside XML text must keep before the XML reader parses it. The reader parses
// nested elements recursively (deep nesting overflows the stack), walks to the document for
// every node (time grows with nodes times depth), compares each new attribute with all earlier
// ones of its element, and searches for the ';' of a character reference as far as the text
// goes. Check reads the text the way the reader does, step by step and without recursion, so
// that what it counts is what the reader would build, and stops where the reader would stop. Any
// text it accepts parses in bounded stack, time and memory; the bounds lie far above any document
// the system writes. One thread at a time.
class CXmlTextBudget
{
public:
    static constexpr int MaxNesting = 256;
    // Elements, attributes, texts, comments and other markup, all counted as nodes.
    static constexpr long MaxNodes = 250000;
    static constexpr int MaxAttributes = 256;
    // Characters compared while new attributes are checked against earlier ones of their element.
    static constexpr long long MaxAttributeComparisons = 32LL * 1024 * 1024;
    // From '&' to ';' of a character reference ("&#65;", "&#x41;").
    static constexpr int MaxReferenceLength = 64;

    // What the reader builds from the text, as far as it reads it.
    struct SCounts
    {
        int nesting = 0;
        long nodes = 0;
        long elements = 0;
        int attributes = 0; // on the element that has most
        long long attributeComparisons = 0;
    };

    // How the reader is to read the text (up to length characters or its first NUL), decided
    // once and then given to the reader and to Check alike, so that no later declaration can
    // change it: as UTF-8 after a byte-order mark (whatever a declaration says), byte by byte
    // (legacy) where the first declaration before the root element (after white space,
    // comments or processing instructions) names another encoding, decoded as the reader
    // decodes it; otherwise as UTF-8 where the text is well-formed UTF-8 and byte by byte where
    // it names no encoding (a hand-edited preset in Latin-1, say). False for a text that says
    // it is UTF-8 (by its mark or its declaration) and is not: it is refused.
    static bool ChooseEncoding(const char* text, std::size_t length, bool& legacy);

    // True when the reader, reading text up to length characters or its first NUL in the given
    // encoding (legacy: byte by byte; otherwise UTF-8 throughout), stays within every bound.
    bool Check(const char* text, std::size_t length, bool legacy);

    const SCounts& GetCounts() const { return counts; }
    // After a refused text: the bound it broke, as "more than <bound> <what>".
    const char* GetExceeded() const { return exceeded; }
    long long GetBound() const { return bound; }

private:
    SCounts counts;
    const char* exceeded = "";
    long long bound = 0;
};

} // namespace Serialization
} // namespace Orvex
