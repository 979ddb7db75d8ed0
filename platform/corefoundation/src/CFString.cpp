/*
 * Implements CFString objects and the C functions that work on them. A string holds its characters
 * as UTF-16 code units in text and keeps a UTF-8 copy in utf8, so lengths, indexes and ranges
 * count code units while C string access, formatting and number parsing use the UTF-8 copy.
 * Incoming bytes pass through Decode into NewString, and outgoing bytes come from Encode or
 * straight from the cached copy. Code that changes text has to call TextChanged afterwards, or the
 * two forms drift apart. Arguments are resolved through AsString, or through Mutable for edits,
 * and a null result there ends most calls with a null, zero or unchanged outcome.
 */
#include "CFInternal.h"

#include "core/Core/Utf8.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace
{
CFTypeID StringType()
{
    // The static local registers the type once, on first use, so every string carries the same ID.
    // C++ makes this initialisation thread-safe.
    static const CFTypeID type = OrvexCFObject::RegisterType("CFString");
    return type;
}

bool IsASCII(const std::u16string& text)
{
    for (char16_t c : text)
        if (c > 0x7F)
            return false;
    return true;
}

// Lowers A-Z and the Latin-1 capitals 0xC0 to 0xDE, for example 0xC9 + 0x20 = 0xE9. 0xD7 is the
// multiplication sign and has no lower case, so it is left out. Other letters, such as Greek or
// Cyrillic, come back unchanged and still compare by case. One unit always maps to one unit, which
// CFStringFind relies on for its positions.
char16_t FoldCase(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char16_t>(c - 'A' + 'a');
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 0x20);
    return c;
}

// Decodes bytes of one of the supported encodings; false when they are not valid in it.
bool Decode(const char* bytes, size_t length, CFStringEncoding encoding, std::u16string& out)
{
    // A failed ASCII decode can leave the units read so far in out, so callers must discard out
    // when the result is false.
    out.clear();
    switch (encoding)
    {
    case kCFStringEncodingUTF8:
        return OrvexCF::DecodeUTF8(bytes, length, out);
    case kCFStringEncodingASCII:
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingNonLossyASCII:
        // Mac Roman's upper half is not mapped here: such text is refused rather than guessed.
        for (size_t i = 0; i < length; ++i)
        {
            // The cast matters where char is signed: byte 0xE9 would otherwise be negative and
            // slip past the 0x7F test.
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            if (c > 0x7F)
                return false;
            out.push_back(c);
        }
        return true;
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
        for (size_t i = 0; i < length; ++i)
            out.push_back(static_cast<unsigned char>(bytes[i]));
        return true;
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16LE:
        // Each unit takes two bytes, so an odd count cannot be whole UTF-16. Plain UTF16 is read
        // as little-endian: bytes 41 00 give 0x0041. A byte order mark is not consumed; it stays
        // in the text as a unit.
        if (length % 2)
            return false;
        for (size_t i = 0; i + 1 < length; i += 2)
            out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return true;
    case kCFStringEncodingUTF16BE:
        if (length % 2)
            return false;
        for (size_t i = 0; i + 1 < length; i += 2)
            out.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                                static_cast<unsigned char>(bytes[i + 1])));
        return true;
    default:
        return false;
    }
}

// Encodes text; false when a character has no form in the encoding (unless a loss byte is given).
bool Encode(const std::u16string& text, CFStringEncoding encoding, std::string& out,
            int lossByte = -1)
{
    out.clear();
    switch (encoding)
    {
    case kCFStringEncodingUTF8:
        out = OrvexCF::EncodeUTF8(text);
        return true;
    case kCFStringEncodingASCII:
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingNonLossyASCII:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
    {
        // The Latin encodings map units up to 0xFF directly to bytes, while the others stop at
        // 0x7F, matching what Decode accepts for them.
        char16_t limit =
            (encoding == kCFStringEncodingISOLatin1 || encoding == kCFStringEncodingWindowsLatin1)
                ? 0xFF
                : 0x7F;
        for (char16_t c : text)
        {
            if (c <= limit)
                out.push_back(static_cast<char>(c));
            else if (lossByte >= 0)
                out.push_back(static_cast<char>(lossByte));
            else
                return false;
        }
        return true;
    }
    case kCFStringEncodingUTF16:
    case kCFStringEncodingUTF16LE:
        for (char16_t c : text)
        {
            out.push_back(static_cast<char>(c & 0xFF));
            out.push_back(static_cast<char>(c >> 8));
        }
        return true;
    case kCFStringEncodingUTF16BE:
        for (char16_t c : text)
        {
            out.push_back(static_cast<char>(c >> 8));
            out.push_back(static_cast<char>(c & 0xFF));
        }
        return true;
    default:
        return false;
    }
}

// Every string in this file is built here. The UTF-8 copy is derived only after text is in place,
// so a new string is consistent before anyone sees it.
OrvexCFString* NewString(std::u16string text, bool isMutable)
{
    OrvexCFString* s = new OrvexCFString;
    s->text = std::move(text);
    s->isMutable = isMutable;
    s->TextChanged();
    return s;
}

// Gate for all editing functions: an immutable string gives null just like a non-string, so
// attempts to edit one do nothing.
OrvexCFString* Mutable(CFMutableStringRef string)
{
    OrvexCFString* s = OrvexCF::AsString(string);
    return s && s->isMutable ? s : nullptr;
}

// The text of an argument of %@: a string's own text, else the object's description.
std::string DescribeArgument(CFTypeRef object)
{
    if (!object)
        return "(null)";
    if (OrvexCFString* s = OrvexCF::AsString(object))
        return s->utf8;
    return OrvexCFObject::From(object)->Describe();
}

// printf-style formatting with %@ for objects. Each conversion is handed to snprintf on its own,
// with an argument of the type its length modifier names.
std::string Format(const std::string& format, va_list args)
{
    std::string out;
    size_t i = 0;
    while (i < format.size())
    {
        char c = format[i];
        if (c != '%')
        {
            out.push_back(c);
            ++i;
            continue;
        }
        // Remembers where the conversion began, so that an incomplete or unknown one can be copied
        // out as it was written.
        size_t start = i++;
        std::string spec = "%";
        while (i < format.size() && strchr("-+ #0'", format[i]))
            spec.push_back(format[i++]);
        auto readNumber = [&]()
        {
            // A '*' takes its number from the arguments and is written into spec as digits, so the
            // later snprintf call needs only the value itself. With a width argument of 8, "%*d"
            // becomes "%8d"; with -8 it becomes "%-8d", which printf reads as left-aligned.
            if (i < format.size() && format[i] == '*')
            {
                ++i;
                spec += std::to_string(va_arg(args, int));
                return;
            }
            while (i < format.size() && format[i] >= '0' && format[i] <= '9')
                spec.push_back(format[i++]);
        };
        readNumber();
        if (i < format.size() && format[i] == '.')
        {
            spec.push_back(format[i++]);
            readNumber();
        }
        std::string length;
        while (i < format.size() && strchr("hlqLzjt", format[i]))
            length.push_back(format[i++]);
        // The format ended before a conversion letter, so the rest is copied as text: "50%" stays
        // "50%".
        if (i >= format.size())
        {
            out += format.substr(start);
            break;
        }
        char conversion = format[i++];
        char buffer[512];
        buffer[0] = 0;
        // "q" is the BSD spelling of "ll"; rewriting it lets the integer branch below treat both
        // alike.
        if (length == "q")
            length = "ll";
        std::string full = spec + length + conversion;
        switch (conversion)
        {
        // Cases that end in continue have already written to out and skip the append of buffer
        // after the switch; those that end in break rely on it.
        case '%':
            out.push_back('%');
            continue;
        case '@':
            out += DescribeArgument(va_arg(args, CFTypeRef));
            continue;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            // The type given to va_arg has to agree with the length modifier. Types shorter than
            // int are promoted when passed through "...", so "h" and "hh" are read as int and
            // snprintf narrows them.
            if (length == "ll" || length == "j")
                snprintf(buffer, sizeof buffer, full.c_str(), va_arg(args, long long));
            else if (length == "l" || length == "z" || length == "t")
                snprintf(buffer, sizeof buffer, full.c_str(), va_arg(args, long));
            else
                snprintf(buffer, sizeof buffer, full.c_str(), va_arg(args, int));
            break;
        case 'c':
            snprintf(buffer, sizeof buffer, (spec + "c").c_str(), va_arg(args, int));
            break;
        case 'C':
            // Takes one UTF-16 unit and adds its UTF-8 form, because out holds UTF-8. Width and
            // flags in spec have no effect here.
            out += OrvexCF::EncodeUTF8(std::u16string(1, static_cast<char16_t>(va_arg(args, int))));
            continue;
        case 's':
        {
            const char* text = va_arg(args, const char*);
            std::string piece(text ? text : "(null)");
            snprintf(buffer, sizeof buffer, (spec + "s").c_str(), piece.c_str());
            // buffer holds at most 511 characters and the terminator. A plain "%s" with a longer
            // text therefore bypasses it and is appended whole.
            if (piece.size() >= sizeof buffer - 1 && spec == "%")
            {
                out += piece;
                continue;
            }
            break;
        }
        case 'p':
            snprintf(buffer, sizeof buffer, (spec + "p").c_str(), va_arg(args, void*));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A float passed through "..." arrives as double, so only "L" changes the type that is
            // read. Other length modifiers are dropped from the conversion string.
            if (length == "L")
                snprintf(buffer, sizeof buffer, full.c_str(), va_arg(args, long double));
            else
                snprintf(buffer, sizeof buffer, (spec + conversion).c_str(), va_arg(args, double));
            break;
        default:
            // An unknown conversion is copied as text and consumes no argument.
            out += format.substr(start, i - start);
            continue;
        }
        out += buffer;
    }
    return out;
}

std::mutex& ConstantLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

OrvexCFString::OrvexCFString() : OrvexCFObject(StringType()) {}

bool OrvexCFString::Equals(const OrvexCFObject& other) const
{
    // The cast is unchecked, so other must already be known to be a CFString. Mutability plays no
    // part in equality.
    return text == static_cast<const OrvexCFString&>(other).text;
}

CFHashCode OrvexCFString::Hash() const
{
    // Hashes the same text that Equals compares, so equal strings hash alike. Editing a mutable
    // string changes its hash, so it must not be edited while a hash-based collection holds it as
    // a key.
    return std::hash<std::u16string>()(text);
}

std::string OrvexCFString::Describe() const
{
    return utf8;
}

// Rebuilds the whole UTF-8 copy, at a cost that grows with the full length of the text. The edit
// functions therefore call it once, after the last change. It can also invalidate pointers handed
// out by CFStringGetCStringPtr.
void OrvexCFString::TextChanged()
{
    utf8 = OrvexCF::EncodeUTF8(text);
}

namespace OrvexCF
{
OrvexCFString* AsString(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFString>(ref, StringType());
}

std::string ToUTF8(CFStringRef string)
{
    // A null result from AsString becomes an empty string, which lets the number parsers below use
    // the result without a check.
    OrvexCFString* s = AsString(string);
    return s ? s->utf8 : std::string();
}

bool DecodeUTF8(const char* bytes, size_t length, std::u16string& out)
{
    // Core Foundation refuses bytes that are not UTF-8 where a decoder would replace them.
    const std::string_view text(bytes, length);
    // The check has to come before the conversion; on failure out is left as it was.
    if (!Orvex::Core::IsWellFormedUtf8(text))
        return false;
    out = Orvex::Core::Utf8ToUtf16(text);
    return true;
}

std::string EncodeUTF8(const std::u16string& text)
{
    return Orvex::Core::Utf16ToUtf8(text);
}

// Returns null when the bytes are not well-formed UTF-8, so callers that format text can receive
// null even for a valid format string.
CFStringRef MakeString(const std::string& utf8)
{
    std::u16string text;
    if (!DecodeUTF8(utf8.data(), utf8.size(), text))
        return nullptr;
    return NewString(std::move(text), false);
}

CFStringRef MakeString(const std::u16string& text)
{
    return NewString(text, false);
}
} // namespace OrvexCF

extern "C"
{
    CFTypeID CFStringGetTypeID(void)
    {
        return StringType();
    }

    CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cStr,
                                          CFStringEncoding encoding)
    {
        if (!cStr)
            return nullptr;
        std::u16string text;
        if (!Decode(cStr, strlen(cStr), encoding, text))
            return nullptr;
        return NewString(std::move(text), false);
    }

    CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes,
                                        CFStringEncoding encoding, Boolean)
    {
        // A negative count would turn into a huge size_t in the cast below, so it is refused
        // first. Null bytes are accepted with a count of zero and give an empty string in the
        // supported encodings.
        if (numBytes < 0 || (!bytes && numBytes > 0))
            return nullptr;
        std::u16string text;
        if (!Decode(reinterpret_cast<const char*>(bytes), static_cast<size_t>(numBytes), encoding,
                    text))
            return nullptr;
        return NewString(std::move(text), false);
    }

    CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars)
    {
        if (numChars < 0 || (!chars && numChars > 0))
            return nullptr;
        std::u16string text;
        for (CFIndex i = 0; i < numChars; ++i)
            text.push_back(chars[i]);
        return NewString(std::move(text), false);
    }

    CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        if (!s)
            return nullptr;
        // An immutable string cannot change, so the copy is the same object with one more
        // reference. A mutable one needs a real copy, or later edits would show through.
        if (!s->isMutable)
            return static_cast<CFStringRef>(CFRetain(string));
        return NewString(s->text, false);
    }

    CFStringRef CFStringCreateWithSubstring(CFAllocatorRef, CFStringRef string, CFRange range)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        // The range must lie wholly inside the text. For "hello", {1, 3} gives "ell", {5, 0} gives
        // an empty string, and {3, 3} reaches 6 > 5 and gives null. Positions count code units, so
        // a range can split a surrogate pair.
        if (!s || range.location < 0 || range.length < 0 ||
            static_cast<size_t>(range.location + range.length) > s->text.size())
            return nullptr;
        return NewString(
            s->text.substr(static_cast<size_t>(range.location), static_cast<size_t>(range.length)),
            false);
    }

    CFStringRef CFStringCreateWithFormat(CFAllocatorRef, CFTypeRef, CFStringRef format, ...)
    {
        OrvexCFString* f = OrvexCF::AsString(format);
        if (!f)
            return nullptr;
        va_list args;
        va_start(args, format);
        std::string text = Format(f->utf8, args);
        va_end(args);
        // Null results if the formatted bytes are not valid UTF-8. Precision on %s counts bytes,
        // so "%.1s" applied to a two-byte character leaves half of it and causes this.
        return OrvexCF::MakeString(text);
    }

    CFIndex CFStringGetLength(CFStringRef string)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        return s ? static_cast<CFIndex>(s->text.size()) : 0;
    }

    UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        // Zero is returned for a bad index, which looks the same as a real U+0000 in the text.
        if (!s || index < 0 || static_cast<size_t>(index) >= s->text.size())
            return 0;
        return s->text[static_cast<size_t>(index)];
    }

    void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        if (!s || !buffer || range.location < 0 || range.length < 0 ||
            static_cast<size_t>(range.location + range.length) > s->text.size())
            return;
        for (CFIndex i = 0; i < range.length; ++i)
            buffer[i] = s->text[static_cast<size_t>(range.location + i)];
    }

    // Returns a pointer into the string's own UTF-8 copy, not a new buffer. The caller must not
    // free it and may use it only while the string lives and is not edited. A null result means no
    // direct pointer is available, and CFStringGetCString should be tried instead.
    const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        if (!s)
            return nullptr;
        if (encoding == kCFStringEncodingUTF8)
            return s->utf8.c_str();
        // ASCII characters have the same bytes in UTF-8, so the cached copy serves these encodings
        // too, provided that no unit is above 0x7F.
        if ((encoding == kCFStringEncodingASCII || encoding == kCFStringEncodingMacRoman) &&
            IsASCII(s->text))
            return s->utf8.c_str();
        return nullptr;
    }

    Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize,
                               CFStringEncoding encoding)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        if (!s || !buffer || bufferSize <= 0)
            return false;
        std::string bytes;
        // Using >= keeps one byte for the terminator: five encoded bytes need a bufferSize of at
        // least 6. The check precedes the copy, so a failed call leaves buffer untouched instead
        // of truncating.
        if (!Encode(s->text, encoding, bytes) || static_cast<CFIndex>(bytes.size()) >= bufferSize)
            return false;
        memcpy(buffer, bytes.data(), bytes.size());
        buffer[bytes.size()] = 0;
        return true;
    }

    CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
    {
        switch (encoding)
        {
        case kCFStringEncodingUTF8:
            // Three bytes per unit is the worst case in UTF-8: a surrogate pair takes four bytes
            // for its two units, below the six allowed here. No size from this function includes a
            // terminator.
            return length * 3;
        case kCFStringEncodingUTF16:
        case kCFStringEncodingUTF16BE:
        case kCFStringEncodingUTF16LE:
            return length * 2;
        case kCFStringEncodingUTF32:
            return length * 4;
        default:
            return length;
        }
    }

    // Converts as much of the range as fits and returns the number of code units consumed, while
    // usedBufLen receives the bytes produced. With a null buffer nothing is written and maxBufLen
    // is ignored, so the call measures the space needed. A result below range.length tells the
    // caller where to resume.
    CFIndex CFStringGetBytes(CFStringRef string, CFRange range, CFStringEncoding encoding,
                             UInt8 lossByte, Boolean, UInt8* buffer, CFIndex maxBufLen,
                             CFIndex* usedBufLen)
    {
        if (usedBufLen)
            *usedBufLen = 0;
        OrvexCFString* s = OrvexCF::AsString(string);
        if (!s || range.location < 0 || range.length < 0 ||
            static_cast<size_t>(range.location + range.length) > s->text.size())
            return 0;
        CFIndex converted = 0;
        CFIndex used = 0;
        for (CFIndex i = 0; i < range.length; ++i)
        {
            std::u16string unit(1, s->text[static_cast<size_t>(range.location + i)]);
            // A surrogate pair converts as one character.
            if (unit[0] >= 0xD800 && unit[0] <= 0xDBFF && i + 1 < range.length)
                unit.push_back(s->text[static_cast<size_t>(range.location + ++i)]);
            std::string bytes;
            // A lossByte of zero means that no substitute is wanted, so conversion stops at the
            // first character that does not fit the encoding.
            if (!Encode(unit, encoding, bytes, lossByte ? lossByte : -1))
                break;
            // Checked per character before copying, so a multi-byte character is never written in
            // part.
            if (buffer && used + static_cast<CFIndex>(bytes.size()) > maxBufLen)
                break;
            if (buffer)
                memcpy(buffer + used, bytes.data(), bytes.size());
            used += static_cast<CFIndex>(bytes.size());
            converted += static_cast<CFIndex>(unit.size());
        }
        if (usedBufLen)
            *usedBufLen = used;
        return converted;
    }

    CFComparisonResult CFStringCompare(CFStringRef first, CFStringRef second,
                                       CFStringCompareFlags options)
    {
        OrvexCFString* a = OrvexCF::AsString(first);
        OrvexCFString* b = OrvexCF::AsString(second);
        // An argument that is not a string compares as empty text, so two such arguments are
        // equal.
        const std::u16string empty;
        const std::u16string& x = a ? a->text : empty;
        const std::u16string& y = b ? b->text : empty;
        size_t n = std::min(x.size(), y.size());
        for (size_t i = 0; i < n; ++i)
        {
            char16_t cx = x[i], cy = y[i];
            if (options & kCFCompareCaseInsensitive)
            {
                cx = FoldCase(cx);
                cy = FoldCase(cy);
            }
            // The first differing unit decides, by numeric value and not by any language's sorting
            // rules. If none differs the shorter string sorts first, so "ab" comes before "abc".
            if (cx != cy)
                return cx < cy ? kCFCompareLessThan : kCFCompareGreaterThan;
        }
        if (x.size() == y.size())
            return kCFCompareEqualTo;
        return x.size() < y.size() ? kCFCompareLessThan : kCFCompareGreaterThan;
    }

    Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        OrvexCFString* p = OrvexCF::AsString(prefix);
        return s && p && s->text.compare(0, p->text.size(), p->text) == 0 &&
               s->text.size() >= p->text.size();
    }

    Boolean CFStringHasSuffix(CFStringRef string, CFStringRef suffix)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        OrvexCFString* p = OrvexCF::AsString(suffix);
        // The size test must come first, because the subtraction would wrap around for a suffix
        // longer than the string.
        return s && p && s->text.size() >= p->text.size() &&
               s->text.compare(s->text.size() - p->text.size(), p->text.size(), p->text) == 0;
    }

    CFRange CFStringFind(CFStringRef string, CFStringRef toFind, CFStringCompareFlags options)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        OrvexCFString* f = OrvexCF::AsString(toFind);
        CFRange none = {kCFNotFound, 0};
        if (!s || !f || f->text.empty())
            return none;
        // Works on copies so that folding leaves both strings unchanged. As folding keeps the
        // length, a position in hay is also valid in the original text.
        std::u16string hay = s->text, needle = f->text;
        if (options & kCFCompareCaseInsensitive)
        {
            for (auto& c : hay)
                c = FoldCase(c);
            for (auto& c : needle)
                c = FoldCase(c);
        }
        size_t at = (options & kCFCompareBackwards) ? hay.rfind(needle) : hay.find(needle);
        if (at == std::u16string::npos)
            return none;
        // An anchored match must sit at the start, or at the end when searching backwards. For
        // "ab" in "abcab", rfind gives 3 and 5 - 2 = 3, so it is accepted. The subtraction cannot
        // wrap, since a found needle is no longer than hay.
        if ((options & kCFCompareAnchored) &&
            at != ((options & kCFCompareBackwards) ? hay.size() - needle.size() : 0))
            return none;
        CFRange found = {static_cast<CFIndex>(at), static_cast<CFIndex>(needle.size())};
        return found;
    }

    SInt32 CFStringGetIntValue(CFStringRef string)
    {
        // strtol skips leading white space and stops at the first character that is not part of
        // the number: "12abc" gives 12 and "abc" gives 0. A non-string also gives 0.
        return static_cast<SInt32>(strtol(OrvexCF::ToUTF8(string).c_str(), nullptr, 10));
    }

    double CFStringGetDoubleValue(CFStringRef string)
    {
        return strtod(OrvexCF::ToUTF8(string).c_str(), nullptr);
    }

    // The capacity argument is ignored; the string grows as needed.
    CFMutableStringRef CFStringCreateMutable(CFAllocatorRef, CFIndex)
    {
        return NewString(std::u16string(), true);
    }

    CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex, CFStringRef string)
    {
        OrvexCFString* s = OrvexCF::AsString(string);
        // A source that is not a string yields an empty mutable string, whereas CFStringCreateCopy
        // returns null for it.
        return NewString(s ? s->text : std::u16string(), true);
    }

    void CFStringAppend(CFMutableStringRef string, CFStringRef appended)
    {
        OrvexCFString* s = Mutable(string);
        OrvexCFString* a = OrvexCF::AsString(appended);
        if (!s || !a)
            return;
        s->text += a->text;
        s->TextChanged();
    }

    void CFStringAppendCString(CFMutableStringRef string, const char* cStr,
                               CFStringEncoding encoding)
    {
        OrvexCFString* s = Mutable(string);
        std::u16string text;
        // Decoding goes to a local first, so bytes that are invalid in the encoding leave the
        // string unchanged.
        if (!s || !cStr || !Decode(cStr, strlen(cStr), encoding, text))
            return;
        s->text += text;
        s->TextChanged();
    }

    void CFStringAppendCharacters(CFMutableStringRef string, const UniChar* chars, CFIndex numChars)
    {
        OrvexCFString* s = Mutable(string);
        if (!s || !chars || numChars <= 0)
            return;
        for (CFIndex i = 0; i < numChars; ++i)
            s->text.push_back(chars[i]);
        s->TextChanged();
    }

    void CFStringAppendFormat(CFMutableStringRef string, CFTypeRef, CFStringRef format, ...)
    {
        OrvexCFString* s = Mutable(string);
        OrvexCFString* f = OrvexCF::AsString(format);
        if (!s || !f)
            return;
        va_list args;
        va_start(args, format);
        // Formatting finishes before the string is touched, so the string may itself be an
        // argument of %@. If the result is not valid UTF-8, nothing is appended.
        std::string text = Format(f->utf8, args);
        va_end(args);
        std::u16string decoded;
        if (OrvexCF::DecodeUTF8(text.data(), text.size(), decoded))
        {
            s->text += decoded;
            s->TextChanged();
        }
    }

    void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement)
    {
        OrvexCFString* s = Mutable(string);
        OrvexCFString* r = OrvexCF::AsString(replacement);
        if (!s || !r)
            return;
        s->text = r->text;
        s->TextChanged();
    }

    void CFStringDelete(CFMutableStringRef string, CFRange range)
    {
        OrvexCFString* s = Mutable(string);
        if (!s || range.location < 0 || range.length < 0 ||
            static_cast<size_t>(range.location + range.length) > s->text.size())
            return;
        s->text.erase(static_cast<size_t>(range.location), static_cast<size_t>(range.length));
        s->TextChanged();
    }

    void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted)
    {
        OrvexCFString* s = Mutable(string);
        OrvexCFString* a = OrvexCF::AsString(inserted);
        // An index equal to the length is allowed and inserts at the end.
        if (!s || !a || index < 0 || static_cast<size_t>(index) > s->text.size())
            return;
        s->text.insert(static_cast<size_t>(index), a->text);
        s->TextChanged();
    }

    // Returns one shared object per distinct byte sequence, so repeated calls with equal text give
    // the same pointer. Null shares the entry of the empty string.
    CFStringRef OrvexCFStringMakeConstant(const char* utf8)
    {
        // The map is allocated once and never deleted, so constants remain usable while other
        // static objects are destroyed at exit.
        static std::map<std::string, OrvexCFString*>* constants =
            new std::map<std::string, OrvexCFString*>;
        // Held across both lookup and insertion; otherwise two threads could each create an object
        // for the same key and break pointer identity.
        std::lock_guard<std::mutex> guard(ConstantLock());
        std::string key(utf8 ? utf8 : "");
        auto found = constants->find(key);
        if (found != constants->end())
            return found->second;
        std::u16string text;
        // Undecodable bytes still produce a string, an empty one, stored under their own key, so
        // the caller does not get null here.
        if (!OrvexCF::DecodeUTF8(key.data(), key.size(), text))
            text.clear();
        OrvexCFString* s = NewString(std::move(text), false);
        // The map and every caller share this object without counting references, so releases must
        // not be able to destroy it.
        s->MakeImmortal();
        (*constants)[key] = s;
        return s;
    }
}
