/*
 * Walks an XML text once with a single cursor, counting the elements that are open, and stops as
 * soon as the count passes the limit. IsWithin looks at what follows each '<' and hands over to a
 * helper that moves the shared cursor beyond that piece of markup. No tree is built, and the names
 * of start and end tags are not matched against each other.
 */
#include "core/Serialization/XmlNesting.h"

#include <cstring>

namespace Orvex
{
namespace Serialization
{

namespace
{

class CNestingScanner
{
public:
    // The text is borrowed and bounded by end, so it needs no terminating zero.
    CNestingScanner(const char* text, std::size_t length) : p(text), end(text + length) {}

    bool IsWithin(int limit)
    {
        // With limit 2, "<a><b><c>" reaches 3 and is refused, while "<a><b/></a>" never goes above
        // 1.
        int depth = 0;
        while (p < end)
        {
            if (*p != '<')
            {
                ++p;
                continue;
            }
            // Comments and CDATA are tested before the general case because they may hold '<' and
            // '>' that are not markup.
            if (StartsWith("<!--"))
                SkipPast("-->");
            else if (StartsWith("<![CDATA["))
                SkipPast("]]>");
            else if (StartsWith("</"))
            {
                // A stray end tag at depth 0 is ignored; a negative depth would give later
                // elements extra room.
                if (depth > 0)
                    --depth;
                SkipPast(">");
            }
            else if (p + 1 < end && IsElementStart(static_cast<unsigned char>(p[1])))
            {
                bool opened = false;
                if (!ScanStartTag(opened))
                    return true; // the reader stops here too
                // Depth rises only for a tag that stays open, and a depth equal to the limit still
                // passes.
                if (opened && ++depth > limit)
                    return false;
            }
            else
                SkipPast(">"); // declarations, processing instructions, DOCTYPE, stray '<'
        }
        return true;
    }

private:
    static bool IsElementStart(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
    }

    // White space as the reader sees it (isspace in the classic locale).
    static bool IsSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    bool StartsWith(const char* prefix) const
    {
        const std::size_t length = std::strlen(prefix);
        // The remaining length is compared first, so memcmp never reads beyond end.
        return static_cast<std::size_t>(end - p) >= length && std::memcmp(p, prefix, length) == 0;
    }

    void SkipPast(const char* terminator)
    {
        const std::size_t length = std::strlen(terminator);
        ++p;
        while (p < end && !StartsWith(terminator))
            ++p;
        // Without a terminator the loop runs until nothing is left, and the cursor stays at end,
        // which finishes the scan.
        p = static_cast<std::size_t>(end - p) >= length ? p + length : end;
    }

    void SkipSpace()
    {
        while (p < end && IsSpace(*p))
            ++p;
    }

    // From '<' to the end of a start tag. opened is false for an empty-element tag "<a/>". False
    // when the tag is malformed, where the reader gives up.
    bool ScanStartTag(bool& opened)
    {
        ++p;
        while (p < end && !IsSpace(*p) && *p != '/' && *p != '>')
            ++p;
        // Each pass handles either the end of the tag or one whole attribute.
        while (true)
        {
            SkipSpace();
            if (p >= end)
                return false;
            if (*p == '/')
            {
                ++p;
                if (p >= end || *p != '>')
                    return false;
                ++p;
                opened = false;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                opened = true;
                return true;
            }
            // An attribute: name, '=', then a quoted or bare value.
            while (p < end && !IsSpace(*p) && *p != '=' && *p != '/' && *p != '>')
                ++p;
            SkipSpace();
            if (p >= end || *p != '=')
                return false;
            ++p;
            SkipSpace();
            if (p >= end)
                return false;
            if (*p == '"' || *p == '\'')
            {
                const char quote = *p++;
                // Inside quotes '>' and '/' are ordinary characters, so <a b="x>y"> is one tag.
                while (p < end && *p != quote)
                    ++p;
                if (p >= end)
                    return false;
                ++p;
            }
            else
            {
                // A bare value stops at '/', which leaves the "/>" of <a b=c/> to the
                // empty-element branch on the next pass.
                while (p < end && !IsSpace(*p) && *p != '/' && *p != '>')
                {
                    if (*p == '"' || *p == '\'')
                        return false;
                    ++p;
                }
            }
        }
    }

    const char* p;
    const char* end;
};

} // namespace

bool IsXmlNestingWithin(const char* text, std::size_t length, int limit)
{
    if (text == nullptr)
        return true;
    CNestingScanner scanner(text, length);
    return scanner.IsWithin(limit);
}

} // namespace Serialization
} // namespace Orvex
