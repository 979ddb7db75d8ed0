#include "core/Core/StringFunctions.h"

#include "core/Core/Utf8.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace Orvex
{
namespace Core
{

namespace
{

// The classic "C" locale, made once: number texts of the system always use a decimal point, and
// the host's process locale is never changed.
locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

long ClassicStrtol(const char* text, char** end, int base)
{
    const locale_t locale = ClassicLocale();
    return locale ? strtol_l(text, end, base, locale) : std::strtol(text, end, base);
}

double ClassicStrtod(const char* text, char** end)
{
    const locale_t locale = ClassicLocale();
    return locale ? strtod_l(text, end, locale) : std::strtod(text, end);
}

} // namespace

int StringLength(const char* text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

bool StringsEqual(const char* a, const char* b)
{
    if (a && b)
    {
        return std::strcmp(a, b) == 0;
    }
    return a == b;
}

int ParseInt(const char* text, int& out, int base)
{
    if (!text)
    {
        return 0;
    }
    char* end = nullptr;
    const long value = ClassicStrtol(text, &end, base);
    // long is wider than int here: clamp as a 32-bit strtol would.
    if (value > INT_MAX)
    {
        out = INT_MAX;
    }
    else if (value < INT_MIN)
    {
        out = INT_MIN;
    }
    else
    {
        out = static_cast<int>(value);
    }
    return end ? static_cast<int>(end - text) : 0;
}

int ParseDouble(const char* text, double& out)
{
    if (!text)
    {
        return 0;
    }
    char* end = nullptr;
    out = ClassicStrtod(text, &end);
    return end ? static_cast<int>(end - text) : 0;
}

int FindCharInString(const char* text, char c, int start)
{
    if (!text)
    {
        return -1;
    }
    const int length = static_cast<int>(std::strlen(text));
    if (start < 0)
    {
        start = 0;
    }
    if (start > length)
    {
        return -1;
    }
    const void* found = std::memchr(text + start, c, static_cast<size_t>(length - start + 1));
    return found ? static_cast<int>(static_cast<const char*>(found) - text) : -1;
}

int ReverseFindCharInString(const char* text, char c, int start)
{
    if (!text)
    {
        return -1;
    }
    const int length = static_cast<int>(std::strlen(text));
    if (start <= 0 || start > length)
    {
        start = length;
    }
    for (int i = start; i >= 0; --i)
    {
        if (text[i] == c)
        {
            return i;
        }
    }
    return -1;
}

int FindFirstOf(const char* text, const char* chars, int start)
{
    if (!text || start < 0 || start >= static_cast<int>(std::strlen(text)))
    {
        return -1;
    }
    return static_cast<int>(std::strcspn(text + start, chars ? chars : ""));
}

namespace
{

char Fold(char c, bool caseSensitive)
{
    if (!caseSensitive && c >= 'A' && c <= 'Z')
    {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

} // namespace

bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator)
{
    if (!text)
    {
        text = "";
    }
    if (!pattern)
    {
        pattern = "";
    }
    auto ends = [terminator](const char* at) { return *at == '\0' || *at == terminator; };

    const char* t = text;
    const char* p = pattern;
    const char* s = nullptr; // pattern position after the last '*' met
    const char* m = nullptr; // text position to retry from
    for (;;)
    {
        if (ends(t))
        {
            if (ends(p))
            {
                return true;
            }
            if (*p == '*')
            {
                ++p;
                continue;
            }
            if (!m || ends(m))
            {
                return false;
            }
            t = m;
            p = s;
            ++m;
        }
        const char tc = Fold(*t, caseSensitive);
        const char pc = Fold(*p, caseSensitive);
        if (tc == pc)
        {
            // A '*' in the text is consumed by a '*' in the pattern as a plain character.
            ++t;
            ++p;
        }
        else if (*p == '*')
        {
            ++p;
            if (ends(p))
            {
                return true;
            }
            s = p;
            m = t;
        }
        else if (!s)
        {
            return false;
        }
        else
        {
            if (p != s)
            {
                p = s;
                if (Fold(*s, caseSensitive) == tc)
                {
                    ++p;
                }
            }
            ++t;
        }
    }
}

bool HasWildcard(const char* pattern)
{
    return pattern && std::strchr(pattern, '*') != nullptr;
}

int Utf8CutWithin(const char* text, int bound)
{
    if (bound <= 0)
        return bound;
    // The character at text[bound] takes at most three bytes before it; the string ends at its
    // NUL, so the bytes looked at past the bound are those before the first NUL.
    const std::size_t readable = static_cast<std::size_t>(bound) + strnlen(text + bound, 3);
    return static_cast<int>(
        Utf8CharacterStart(std::string_view(text, readable), static_cast<std::size_t>(bound)));
}

} // namespace Core
} // namespace Orvex
