#include "core/Serialization/CXmlTextBudget.h"

#include "core/Core/Utf8.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvex
{
namespace Serialization
{

namespace
{

enum EEncoding
{
    eUtf8Encoding,
    eLegacyEncoding
};

enum ENodeKind
{
    eNoNode,
    eDeclarationNode,
    eCommentNode,
    eCDataNode,
    eUnknownNode,
    eElementNode
};

// A text value the declaration needs: its first characters as the reader decodes them.
struct SDecoded
{
    char head[8] = {};
    std::size_t length = 0;
    void Add(char c)
    {
        if (length < sizeof(head))
            head[length] = c;
        ++length;
    }
};

// The reader's steps, each answering where the reader goes on or null where it stops (an error,
// or the end of the text), and the counts of what it builds. Names follow the reader's own.
class CReader
{
public:
    CReader(const char* text, const char* end, EEncoding encoding, CXmlTextBudget::SCounts& counts)
        : text(text), end(end), encoding(encoding), counts(counts)
    {
    }

    // False when a bound is broken; exceeded and bound then say which.
    bool Read()
    {
        ReadDocument();
        return exceeded == nullptr;
    }

    const char* exceeded = nullptr;
    long long bound = 0;

private:
    struct SName
    {
        const char* start;
        std::size_t length;
    };

    char At(const char* q) const { return q != nullptr && q < end ? *q : '\0'; }
    unsigned char ByteAt(const char* q) const { return static_cast<unsigned char>(At(q)); }

    const char* Refuse(const char* what, long long limit)
    {
        if (exceeded == nullptr)
        {
            exceeded = what;
            bound = limit;
        }
        return nullptr;
    }

    // The reader's character classes in the classic locale.
    static bool IsWhiteSpace(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool IsLetter(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    static bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool IsAlpha(unsigned char c) { return c < 127 ? IsLetter(c) : true; }
    static bool IsAlphaNum(unsigned char c) { return c < 127 ? IsLetter(c) || IsDigit(c) : true; }
    static bool IsHexDigit(unsigned char c)
    {
        return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    bool IsUtf8Mark(const char* p) const
    {
        const unsigned char a = ByteAt(p);
        const unsigned char b = ByteAt(p + 1);
        const unsigned char c = ByteAt(p + 2);
        return a == 0xEF && ((b == 0xBB && c == 0xBF) || (b == 0xBF && (c == 0xBE || c == 0xBF)));
    }

    const char* SkipWhiteSpace(const char* p) const
    {
        if (At(p) == '\0')
            return nullptr;
        while (At(p) != '\0')
        {
            if (encoding == eUtf8Encoding && IsUtf8Mark(p))
                p += 3;
            else if (IsWhiteSpace(At(p)))
                ++p;
            else
                break;
        }
        return p;
    }

    bool StringEqual(const char* p, const char* tag, bool ignoreCase) const
    {
        if (At(p) == '\0')
            return false;
        for (; *tag != '\0'; ++p, ++tag)
        {
            const char c = At(p);
            if (c == '\0' || (ignoreCase ? ToLower(c) != ToLower(*tag) : c != *tag))
                return false;
        }
        return true;
    }

    const char* ReadName(const char* p, SName& name) const
    {
        name.start = p;
        name.length = 0;
        if (At(p) == '\0' || !(IsAlpha(ByteAt(p)) || At(p) == '_'))
            return nullptr;
        while (At(p) != '\0' && (IsAlphaNum(ByteAt(p)) || At(p) == '_' || At(p) == '-' ||
                                 At(p) == '.' || At(p) == ':'))
            ++p;
        name.length = static_cast<std::size_t>(p - name.start);
        return p;
    }

    // A character reference's value as the reader keeps it: one byte byte by byte, else its
    // UTF-8 form (nothing past U+1FFFFF).
    void AddCharacter(std::uint64_t value, SDecoded& decoded) const
    {
        if (encoding != eUtf8Encoding)
        {
            decoded.Add(static_cast<char>(value & 0xFF));
            return;
        }
        const int length = value < 0x80       ? 1
                           : value < 0x800    ? 2
                           : value < 0x10000  ? 3
                           : value < 0x200000 ? 4
                                              : 0;
        static const unsigned char firstMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
        unsigned char bytes[4] = {};
        for (int i = length - 1; i > 0; --i)
        {
            bytes[i] = static_cast<unsigned char>((value | 0x80) & 0xBF);
            value >>= 6;
        }
        if (length > 0)
            bytes[0] = static_cast<unsigned char>(value | firstMark[length]);
        for (int i = 0; i < length; ++i)
            decoded.Add(static_cast<char>(bytes[i]));
    }

    // '&' at p. The reader searches for the ';' of a numeric reference as far as the text goes,
    // through quotes and markup, and takes the digits back from it: a reference whose ';' is not
    // close by is refused, so that every search stays short.
    const char* GetEntity(const char* p, SDecoded* decoded)
    {
        if (At(p + 1) == '#' && At(p + 2) != '\0')
        {
            const bool hex = At(p + 2) == 'x';
            const char* first = p + (hex ? 3 : 2);
            if (At(first) == '\0')
                return nullptr;
            const char* close = first;
            while (At(close) != ';')
            {
                if (At(close) == '\0')
                    return nullptr;
                if (++close - p >= CXmlTextBudget::MaxReferenceLength)
                    return Refuse("characters in a character reference",
                                  CXmlTextBudget::MaxReferenceLength);
            }
            std::uint64_t value = 0;
            std::uint32_t weight = 1;
            for (const char* q = close - 1; At(q) != (hex ? 'x' : '#'); --q)
            {
                const unsigned char c = ByteAt(q);
                if (hex ? !IsHexDigit(c) : !IsDigit(c))
                    return nullptr;
                const std::uint32_t digit =
                    IsDigit(c) ? c - '0' : (c >= 'a' ? c - 'a' + 10 : c - 'A' + 10);
                value += weight * digit;
                weight *= hex ? 16 : 10;
            }
            if (decoded != nullptr)
                AddCharacter(value, *decoded);
            return close + 1;
        }
        static const struct
        {
            const char* text;
            char value;
        } named[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : named)
        {
            if (StringEqual(p, entity.text, false))
            {
                if (decoded != nullptr)
                    decoded->Add(entity.value);
                return p + std::strlen(entity.text);
            }
        }
        // An '&' that starts no reference: the reader steps over it and keeps nothing.
        return p + 1;
    }

    const char* GetChar(const char* p, SDecoded* decoded)
    {
        std::size_t length = 1;
        if (encoding == eUtf8Encoding)
        {
            const unsigned char lead = ByteAt(p);
            length = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 1;
        }
        if (length == 1)
        {
            if (At(p) == '&')
                return GetEntity(p, decoded);
            if (decoded != nullptr)
                decoded->Add(At(p));
            return p + 1;
        }
        // The reader steps over a whole sequence (a well-formed text never ends inside one).
        if (static_cast<std::size_t>(end - p) < length)
            return nullptr;
        if (decoded != nullptr)
            for (std::size_t i = 0; i < length; ++i)
                decoded->Add(p[i]);
        return p + length;
    }

    const char* ReadText(const char* p, bool trimWhiteSpace, const char* endTag, SDecoded* decoded)
    {
        if (!trimWhiteSpace)
        {
            while (At(p) != '\0' && !StringEqual(p, endTag, false))
                p = GetChar(p, decoded);
        }
        else
        {
            p = SkipWhiteSpace(p);
            while (At(p) != '\0' && !StringEqual(p, endTag, false))
                p = IsWhiteSpace(At(p)) ? p + 1 : GetChar(p, decoded);
        }
        if (At(p) != '\0')
            p += std::strlen(endTag);
        return At(p) != '\0' ? p : nullptr;
    }

    const char* ReadAttribute(const char* p, SName& name, SDecoded* decoded)
    {
        p = SkipWhiteSpace(p);
        if (At(p) == '\0')
            return nullptr;
        p = ReadName(p, name);
        if (At(p) == '\0')
            return nullptr;
        p = SkipWhiteSpace(p);
        if (At(p) != '=')
            return nullptr;
        p = SkipWhiteSpace(p + 1);
        if (At(p) == '\0')
            return nullptr;
        if (At(p) == '\'')
            return ReadText(p + 1, false, "'", decoded);
        if (At(p) == '"')
            return ReadText(p + 1, false, "\"", decoded);
        // An unquoted value, taken as it is.
        while (At(p) != '\0' && !IsWhiteSpace(At(p)) && At(p) != '/' && At(p) != '>')
        {
            if (At(p) == '\'' || At(p) == '"')
                return nullptr;
            if (decoded != nullptr)
                decoded->Add(At(p));
            ++p;
        }
        return p;
    }

    ENodeKind Identify(const char* p) const
    {
        p = SkipWhiteSpace(p);
        if (At(p) != '<')
            return eNoNode;
        if (StringEqual(p, "<?xml", true))
            return eDeclarationNode;
        if (StringEqual(p, "<!--", false))
            return eCommentNode;
        if (StringEqual(p, "<![CDATA[", false))
            return eCDataNode;
        if (StringEqual(p, "<!", false))
            return eUnknownNode;
        if (IsAlpha(ByteAt(p + 1)) || At(p + 1) == '_')
            return eElementNode;
        return eUnknownNode;
    }

    bool CountNode()
    {
        if (++counts.nodes > CXmlTextBudget::MaxNodes)
        {
            Refuse("elements, attributes, texts and comments", CXmlTextBudget::MaxNodes);
            return false;
        }
        return true;
    }

    const char* ReadDeclaration(const char* p, SDecoded& encodingValue)
    {
        p = SkipWhiteSpace(p);
        if (!StringEqual(p, "<?xml", true))
            return nullptr;
        p += 5;
        while (At(p) != '\0')
        {
            if (At(p) == '>')
                return p + 1;
            p = SkipWhiteSpace(p);
            SName name;
            if (StringEqual(p, "version", true) || StringEqual(p, "standalone", true))
                p = ReadAttribute(p, name, nullptr);
            else if (StringEqual(p, "encoding", true))
            {
                encodingValue = SDecoded();
                p = ReadAttribute(p, name, &encodingValue);
            }
            else
            {
                while (At(p) != '\0' && At(p) != '>' && !IsWhiteSpace(At(p)))
                    ++p;
            }
        }
        return nullptr;
    }

    const char* ReadComment(const char* p) const
    {
        p = SkipWhiteSpace(p) + 4;
        while (At(p) != '\0' && !StringEqual(p, "-->", false))
            ++p;
        return At(p) != '\0' ? p + 3 : p;
    }

    const char* ReadCData(const char* p)
    {
        p += 9;
        while (At(p) != '\0' && !StringEqual(p, "]]>", false))
            ++p;
        return ReadText(p, false, "]]>", nullptr);
    }

    const char* ReadUnknown(const char* p) const
    {
        p = SkipWhiteSpace(p) + 1;
        while (At(p) != '\0' && At(p) != '>')
            ++p;
        return At(p) == '>' ? p + 1 : p;
    }

    // A text node up to the next '<'.
    const char* ReadTextNode(const char* p)
    {
        p = ReadText(p, true, "<", nullptr);
        return At(p) != '\0' ? p - 1 : nullptr;
    }

    // From '<' to the end of the start tag, with its attributes; opened is false for "<a/>".
    const char* ReadStartTag(const char* p, bool& opened)
    {
        p = SkipWhiteSpace(p);
        if (At(p) != '<')
            return nullptr;
        p = SkipWhiteSpace(p + 1);
        p = ReadName(p, tagName);
        if (At(p) == '\0')
            return nullptr;
        attributeNames.clear();
        while (At(p) != '\0')
        {
            p = SkipWhiteSpace(p);
            if (At(p) == '\0')
                return nullptr;
            if (At(p) == '/')
            {
                if (At(p + 1) != '>')
                    return nullptr;
                opened = false;
                return p + 2;
            }
            if (At(p) == '>')
            {
                opened = true;
                return p + 1;
            }
            SName name;
            p = ReadAttribute(p, name, nullptr);
            if (At(p) == '\0' || !AddAttribute(name))
                return nullptr;
        }
        return nullptr;
    }

    // The reader compares a new attribute's name with every earlier one of its element, and
    // stops at a repeated name.
    bool AddAttribute(const SName& name)
    {
        const long long comparisons =
            static_cast<long long>(attributeNames.size()) * static_cast<long long>(name.length + 1);
        counts.attributeComparisons += comparisons;
        if (counts.attributeComparisons > CXmlTextBudget::MaxAttributeComparisons)
        {
            Refuse("characters compared for repeated attribute names",
                   CXmlTextBudget::MaxAttributeComparisons);
            return false;
        }
        for (const SName& earlier : attributeNames)
        {
            if (earlier.length == name.length &&
                std::memcmp(earlier.start, name.start, name.length) == 0)
                return false;
        }
        if (!CountNode())
            return false;
        attributeNames.push_back(name);
        const int count = static_cast<int>(attributeNames.size());
        if (count > counts.attributes)
            counts.attributes = count;
        if (count > CXmlTextBudget::MaxAttributes)
        {
            Refuse("attributes on one element", CXmlTextBudget::MaxAttributes);
            return false;
        }
        return true;
    }

    // An element at the depth of the open ones plus one (as deep as the reader's recursion).
    bool CountElement()
    {
        ++counts.elements;
        const int depth = static_cast<int>(open.size()) + 1;
        if (depth > counts.nesting)
            counts.nesting = depth;
        if (depth > CXmlTextBudget::MaxNesting)
        {
            Refuse("nested elements", CXmlTextBudget::MaxNesting);
            return false;
        }
        return CountNode();
    }

    // Any node but an element; null where the reader stops.
    const char* ReadOther(ENodeKind kind, const char* p)
    {
        if (!CountNode())
            return nullptr;
        switch (kind)
        {
        case eDeclarationNode:
        {
            SDecoded ignored;
            return ReadDeclaration(p, ignored);
        }
        case eCommentNode:
            return ReadComment(p);
        case eCDataNode:
            return ReadCData(p);
        default:
            return ReadUnknown(p);
        }
    }

    // An element and everything in it, with the elements still open on a stack of their own
    // where the reader recurses.
    const char* ReadElement(const char* p)
    {
        open.clear();
        if (!CountElement())
            return nullptr;
        bool opened = false;
        p = ReadStartTag(p, opened);
        if (p == nullptr || !opened)
            return p;
        open.push_back(tagName);
        while (true)
        {
            // The content of the innermost open element, up to an end tag.
            p = SkipWhiteSpace(p);
            while (At(p) != '\0')
            {
                if (At(p) != '<')
                {
                    if (!CountNode())
                        return nullptr;
                    p = ReadTextNode(p);
                }
                else if (StringEqual(p, "</", false))
                    break;
                else
                {
                    const ENodeKind kind = Identify(p);
                    if (kind == eElementNode)
                    {
                        if (!CountElement())
                            return nullptr;
                        p = ReadStartTag(p, opened);
                        if (p != nullptr && opened)
                            open.push_back(tagName);
                    }
                    else
                        p = ReadOther(kind, p);
                }
                p = SkipWhiteSpace(p);
            }
            if (At(p) == '\0')
                return nullptr;
            // "</" and the name of the innermost element, white space, '>'.
            const SName& name = open.back();
            if (static_cast<std::size_t>(end - p) < name.length + 2 ||
                std::memcmp(p + 2, name.start, name.length) != 0)
                return nullptr;
            p = SkipWhiteSpace(p + 2 + name.length);
            if (At(p) != '>')
                return nullptr;
            ++p;
            open.pop_back();
            if (open.empty())
                return p;
        }
    }

    void ReadDocument()
    {
        const char* p = SkipWhiteSpace(text);
        while (At(p) != '\0')
        {
            const ENodeKind kind = Identify(p);
            if (kind == eNoNode)
                return;
            p = kind == eElementNode ? ReadElement(p) : ReadOther(kind, p);
            p = SkipWhiteSpace(p);
        }
    }

public:
    // The encoding value of the first declaration before the root element, as the reader
    // decodes it; false when there is none (or the markup before it breaks a bound).
    bool ReadDeclaredEncoding(SDecoded& value)
    {
        const char* p = SkipWhiteSpace(text);
        while (At(p) != '\0')
        {
            const ENodeKind kind = Identify(p);
            if (kind == eNoNode || kind == eElementNode)
                return false;
            if (kind == eDeclarationNode)
            {
                value = SDecoded();
                ReadDeclaration(p, value);
                return exceeded == nullptr;
            }
            p = SkipWhiteSpace(ReadOther(kind, p));
        }
        return false;
    }

    // The encoding the reader takes from a declaration's encoding value: UTF-8 for none, for
    // an empty one and for one that starts with "UTF-8" or "UTF8" in any case.
    static bool NamesUtf8(const SDecoded& value)
    {
        std::size_t length = value.length < sizeof(value.head) ? value.length : sizeof(value.head);
        length = strnlen(value.head, length);
        auto startsWith = [&](const char* prefix)
        {
            const std::size_t n = std::strlen(prefix);
            if (length < n)
                return false;
            for (std::size_t i = 0; i < n; ++i)
                if (ToLower(value.head[i]) != prefix[i])
                    return false;
            return true;
        };
        return length == 0 || startsWith("utf-8") || startsWith("utf8");
    }

private:
    const char* text;
    const char* end;
    EEncoding encoding;
    CXmlTextBudget::SCounts& counts;
    std::vector<SName> open;
    std::vector<SName> attributeNames;
    SName tagName = {nullptr, 0};
};

} // namespace

bool CXmlTextBudget::ChooseEncoding(const char* text, std::size_t length, bool& legacy)
{
    legacy = false;
    if (text == nullptr)
        return true;
    length = strnlen(text, length);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    const bool wellFormed = Core::IsWellFormedUtf8(std::string_view(text, length));
    // A byte-order mark decides before any declaration, as it does for the reader.
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return wellFormed;
    // The declaration is read byte by byte, as the reader reads it before it knows more.
    SCounts ignored;
    CReader reader(text, text + length, eLegacyEncoding, ignored);
    SDecoded declared;
    const bool hasDeclaration = reader.ReadDeclaredEncoding(declared);
    if (hasDeclaration && !CReader::NamesUtf8(declared))
    {
        legacy = true;
        return true;
    }
    if (wellFormed)
        return true;
    // No encoding named and not UTF-8 (a hand-edited preset in Latin-1, say): its bytes are
    // kept as they are. One that says it is UTF-8 and is not is refused.
    legacy = true;
    return !hasDeclaration || declared.length == 0;
}

bool CXmlTextBudget::Check(const char* text, std::size_t length, bool legacy)
{
    counts = SCounts();
    exceeded = "";
    bound = 0;
    if (text == nullptr)
        return true;
    const char* end = text + strnlen(text, length);
    CReader reader(text, end, legacy ? eLegacyEncoding : eUtf8Encoding, counts);
    if (reader.Read())
        return true;
    exceeded = reader.exceeded;
    bound = reader.bound;
    return false;
}

} // namespace Serialization
} // namespace Orvex
