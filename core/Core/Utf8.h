#pragma once

// The one reading of UTF-8 text in the tree. A well-formed sequence is one character; any other
// byte (a stray continuation byte, a lead byte whose sequence is cut or broken, an overlong form
// such as C0 91, an encoded surrogate such as ED A0 80, a code past U+10FFFF such as F4 90 80 80)
// is one U+FFFD, and reading goes on at the next byte. Whatever turns bytes into characters (to
// draw, measure, count, cut or convert them) reads them this way, so that text shown and text
// saved from it are the same characters.
//
// Header only: the platform's shared libraries read text with it too, and link nothing of core.

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvex
{
namespace Core
{

constexpr char32_t kReplacementCharacter = 0xFFFD;

// One character read from UTF-8: its code, the bytes it takes, and whether they were well formed
// (when not, the code is U+FFFD and the length 1).
struct SUtf8Character
{
    char32_t code;
    std::size_t length;
    bool wellFormed;
};

// The character at text[at] (at below size).
inline SUtf8Character DecodeUtf8(const char* text, std::size_t size, std::size_t at) noexcept
{
    const SUtf8Character malformed = {kReplacementCharacter, 1, false};
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    // The second byte's range rules out the overlong forms, the surrogates and what lies past
    // U+10FFFF; the later bytes are plain continuation bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        code = lead & 0x1Fu;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        code = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        code = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
    {
        return malformed;
    }
    if (size - at < length || byte(at + 1) < low || byte(at + 1) > high)
        return malformed;
    for (std::size_t i = 1; i < length; ++i)
    {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0u) != 0x80u)
            return malformed;
        code = code << 6 | (next & 0x3Fu);
    }
    return {code, length, true};
}

inline SUtf8Character DecodeUtf8(std::string_view text, std::size_t at) noexcept
{
    return DecodeUtf8(text.data(), text.size(), at);
}

// True when every byte belongs to a well-formed sequence.
inline bool IsWellFormedUtf8(std::string_view text) noexcept
{
    for (std::size_t at = 0; at < text.size();)
    {
        const SUtf8Character c = DecodeUtf8(text, at);
        if (!c.wellFormed)
            return false;
        at += c.length;
    }
    return true;
}

// Appends the code's UTF-8 form; a code that has none (a surrogate, past U+10FFFF) as U+FFFD.
inline void AppendUtf8(std::string& text, char32_t code)
{
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = kReplacementCharacter;
    if (code < 0x80)
    {
        text += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text with each malformed byte replaced by U+FFFD's form: what the text reads as.
inline std::string WellFormedUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        const SUtf8Character c = DecodeUtf8(text, at);
        if (c.wellFormed)
            out.append(text.data() + at, c.length);
        else
            AppendUtf8(out, kReplacementCharacter);
        at += c.length;
    }
    return out;
}

// Appends the code's UTF-16 form; a code that has none as U+FFFD.
inline void AppendUtf16(std::u16string& text, char32_t code)
{
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        code = kReplacementCharacter;
    if (code >= 0x10000)
    {
        code -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (code >> 10));
        text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    else
    {
        text += static_cast<char16_t>(code);
    }
}

inline std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
    {
        const SUtf8Character c = DecodeUtf8(text, at);
        AppendUtf16(out, c.code);
        at += c.length;
    }
    return out;
}

// UTF-16 to UTF-8; an unpaired surrogate, which has no UTF-8 form, becomes U+FFFD.
inline std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, code);
    }
    return out;
}

// The bound moved back to the start of the character it falls in, so that a cut there leaves
// every character whole (a malformed byte is a character of its own); bound is at most size.
inline std::size_t Utf8CharacterStart(std::string_view text, std::size_t bound) noexcept
{
    // Only a well-formed sequence can hold bytes after its first, and its first byte is no
    // continuation byte: a sequence that starts before the bound and reaches past it starts
    // the character the bound falls in.
    for (std::size_t back = 1; back <= 3 && back <= bound; ++back)
    {
        const std::size_t start = bound - back;
        const SUtf8Character c = DecodeUtf8(text, start);
        if (c.wellFormed && c.length > back)
            return start;
    }
    return bound;
}

// The character after the one at the position (the text's size at its end).
inline std::size_t NextUtf8Character(std::string_view text, std::size_t at) noexcept
{
    return at >= text.size() ? text.size() : at + DecodeUtf8(text, at).length;
}

// The start of the character before the position (0 at the start).
inline std::size_t PreviousUtf8Character(std::string_view text, std::size_t at) noexcept
{
    return at == 0 ? 0 : Utf8CharacterStart(text, at - 1);
}

} // namespace Core
} // namespace Orvex
