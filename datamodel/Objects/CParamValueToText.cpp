/*
 * Turns a float into display text in two layers. ValueToText expands the template into a local
 * string; the expansion hands each braced key to the virtual AppendKey, which for "{value}" calls
 * FormatNumber to round, scale and print the number. The format reaches snprintf as its format
 * string, so the text constructor and SetFormat pass it through IsValidFormat first, and a copy
 * takes one already checked.
 */
#include "datamodel/Objects/CParamValueToText.h"

#include "core/Core/StringFunctions.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Orvex::DataModel::Objects
{

namespace
{

const char* const FallbackFormat = "%.2f";
const int MaxFieldDigits = 3;
// A width may be as large as 999, so a printed number can exceed this; snprintf then cuts it here.
const int MaxPrintedLength = 511;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips at most MaxFieldDigits digits; answers false when there are more.
bool SkipDigits(const char*& p)
{
    int digits = 0;
    while (IsDigit(*p))
    {
        // Tested before p moves: "1234" fails at the 4, while "123" leaves p just behind the 3.
        if (++digits > MaxFieldDigits)
        {
            return false;
        }
        ++p;
    }
    return true;
}

// The SI prefix of the group g of three decades, or null. Texts are UTF-8.
const char* PrefixOfGroup(int group)
{
    switch (group)
    {
    case -3:
        return "n";
    case -2:
        return "\xC2\xB5";
    case -1:
        return "m";
    case 1:
        return "k";
    case 2:
        return "M";
    case 3:
        return "G";
    case 4:
        return "T";
    default:
        return nullptr;
    }
}

} // namespace

// The parameters hide the members of the same name, so the check reads the incoming format.
// Significant digits start at -1, which leaves rounding off until a positive count is set.
CParamValueToText::CParamValueToText(const char* format, bool useSIPrefixes,
                                     const char* textTemplate)
    : textTemplate(textTemplate), format(IsValidFormat(format) ? format : FallbackFormat),
      useSIPrefixes(useSIPrefixes), significantDigits(-1)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), textTemplate(other.textTemplate), format(other.format),
      useSIPrefixes(other.useSIPrefixes), significantDigits(other.significantDigits)
{
}

CParamValueToText::~CParamValueToText() {}

// The old pointer in text is overwritten, not freed.
void CParamValueToText::ValueToText(float value, char*& text)
{
    Core::CCharString out;
    ExpandTemplate(value, out);
    text = out.Duplicate();
}

IParamValueToText* CParamValueToText::Clone()
{
    return new CParamValueToText(*this);
}

void CParamValueToText::SetTemplate(const char* text)
{
    if (textTemplate.IsDifferentFrom(text))
    {
        textTemplate.SetString(text);
        NotifyChanged();
    }
}

void CParamValueToText::SetFormat(const char* text)
{
    if (!IsValidFormat(text))
    {
        return;
    }
    if (format.IsDifferentFrom(text))
    {
        format.SetString(text);
        NotifyChanged();
    }
}

void CParamValueToText::SetUseSIPrefixes(bool use)
{
    if (useSIPrefixes != use)
    {
        useSIPrefixes = use;
        NotifyChanged();
    }
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    if (significantDigits != digits)
    {
        significantDigits = digits;
        NotifyChanged();
    }
}

Core::IEventProvider& CParamValueToText::GetChangedEventProvider()
{
    return changed;
}

bool CParamValueToText::IsValidFormat(const char* text)
{
    if (text == nullptr)
    {
        return true;
    }
    int conversions = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p != '%')
        {
            continue;
        }
        ++p;
        if (*p == '%')
        {
            continue;
        }
        // The test for the end comes first because strchr also finds the terminating zero, which
        // would carry p past the text.
        while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr)
        {
            ++p;
        }
        if (!SkipDigits(p))
        {
            return false;
        }
        if (*p == '.')
        {
            ++p;
            if (!SkipDigits(p))
            {
                return false;
            }
        }
        if (*p == 'l')
        {
            ++p;
        }
        // Whatever is not a floating-point conversion ends here: "%s" or "%*f" would make snprintf
        // read an argument of another type than the one double it gets, and a lone "%" at the end
        // stops on the terminator.
        if (*p == '\0' || std::strchr("fFeEgGaA", *p) == nullptr)
        {
            return false;
        }
        if (++conversions > 1)
        {
            return false;
        }
    }
    return true;
}

void CParamValueToText::FormatNumber(float value, Core::CCharString& out) const
{
    double v = value;
    // Scales the wanted digits in front of the point, rounds there and scales back. With 2 digits,
    // 1234.5 has 4 decades, so the scale is 0.01, 12.345 becomes 12 and the result is 1200. Zero
    // is left out because it has no logarithm.
    if (significantDigits > 0 && v != 0.0 && std::isfinite(v))
    {
        const bool negative = v < 0.0;
        const double magnitude = negative ? -v : v;
        // Truncated toward zero, so values below 0.1 keep one digit fewer.
        const int decades = static_cast<int>(std::log10(magnitude) + 1.0);
        const double scale = std::pow(10.0, static_cast<double>(significantDigits) - decades);
        const double scaled = magnitude * scale;
        // A very large digit count makes the scale infinite; the value then stays unrounded.
        if (scale > 0.0 && std::isfinite(scaled))
        {
            const double rounded = std::floor(scaled + 0.5) / scale;
            v = negative ? -rounded : rounded;
        }
    }

    const char* prefix = nullptr;
    // The upper bound keeps the cast to float in range: rounding the largest float to 4 digits
    // gives 3.403e38, which is above it.
    if (useSIPrefixes && v > 0.0 && v <= static_cast<double>(FLT_MAX))
    {
        float single = static_cast<float>(v);
        // Both steps truncate toward zero: 47000 gives 4, then group 1, and prints as 47 with "k";
        // 0.0005 gives -3, then group -1, and prints as 0.5 with "m"; 0.05 gives group 0. A group
        // without a prefix leaves the number unscaled.
        const int group = static_cast<int>(log10f(single)) / 3;
        prefix = PrefixOfGroup(group);
        if (prefix != nullptr)
        {
            single = single * powf(10.0f, static_cast<float>(-3 * group));
            v = single;
        }
    }

    char printed[MaxPrintedLength + 1];
    int length = std::snprintf(printed, sizeof(printed), format.GetString(), v);
    if (std::signbit(v) && length > 0)
    {
        // A value that the format rounds to zero is shown as zero, without a sign ("0 %", not
        // "-0 %"): it prints like its magnitude does when that prints like zero itself.
        char magnitude[MaxPrintedLength + 1];
        char zero[MaxPrintedLength + 1];
        std::snprintf(magnitude, sizeof(magnitude), format.GetString(), -v);
        std::snprintf(zero, sizeof(zero), format.GetString(), 0.0);
        // With "%.0f", -0.4 has the magnitude text "0" and loses its sign, while -0.6 has "1" and
        // keeps "-1".
        if (std::strcmp(magnitude, zero) == 0)
        {
            length = std::snprintf(printed, sizeof(printed), "%s", zero);
        }
    }
    if (length > 0)
    {
        out.Append(printed);
    }
    // The prefix follows the whole formatted text, so "%.1f " turns 47000 into "47.0 k".
    if (prefix != nullptr)
    {
        out.Append(prefix);
    }
}

namespace
{

// Whether the text expanded after start has passed MaxExpandedBytes: it is then cut there, after
// a whole UTF-8 character.
bool CutWhenFull(Core::CCharString& out, int start)
{
    if (out.GetLength() - start <= CParamValueToText::MaxExpandedBytes)
    {
        return false;
    }
    out.Truncate(start +
                 Core::Utf8CutWithin(out.GetString() + start, CParamValueToText::MaxExpandedBytes));
    return true;
}

} // namespace

void CParamValueToText::ExpandTemplate(float value, Core::CCharString& out)
{
    const char* text = textTemplate.GetString();
    const int length = static_cast<int>(std::strlen(text));
    const int start = out.GetLength();
    int position = 0;
    while (position < length)
    {
        // Checked on each round, so a template with many long keys stops growing soon after the
        // limit instead of being expanded in full first.
        if (CutWhenFull(out, start))
        {
            return;
        }
        const char* open = std::strchr(text + position, '{');
        if (open == nullptr)
        {
            break;
        }
        const int openIndex = static_cast<int>(open - text);
        out.AppendBuffer(text + position, openIndex - position);
        // Only the opening brace has an escape: "{{value}}" gives "{value}}", because the rest
        // holds no further "{" and is copied as it stands.
        if (open[1] == '{')
        {
            out.Append("{");
            position = openIndex + 2;
            continue;
        }
        const char* close = std::strchr(open, '}');
        if (close == nullptr)
        {
            // An unterminated brace is ordinary text up to the end.
            position = openIndex;
            break;
        }
        const int keyLength = static_cast<int>(close - open) + 1;
        // An unknown key stays visible in the text, braces included.
        if (!AppendKey(open, keyLength, value, out))
        {
            out.AppendBuffer(open, keyLength);
        }
        position = openIndex + keyLength;
    }
    if (position < length)
    {
        out.Append(text + position);
    }
    CutWhenFull(out, start);
}

bool CParamValueToText::AppendKey(const char* key, int keyLength, float value,
                                  Core::CCharString& out)
{
    // The key points into the template and is not terminated at its end, so the length has to be
    // compared as well.
    if (keyLength == 7 && std::strncmp(key, "{value}", 7) == 0)
    {
        FormatNumber(value, out);
        return true;
    }
    return false;
}

void CParamValueToText::NotifyChanged()
{
    changed.Notify();
}

} // namespace Orvex::DataModel::Objects
