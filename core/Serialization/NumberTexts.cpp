#include "core/Serialization/NumberTexts.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace Orvex
{
namespace Serialization
{

namespace
{

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipDigits(const char* p, const char* end)
{
    while (p < end && IsDigit(*p))
        ++p;
    return p;
}

// The power of ten of the first digit that is not 0 in the digits of a real's integer part and
// fraction (without the exponent); 0 when every digit is 0.
long FirstDigitPower(const char* integer, const char* integerEnd, const char* fraction,
                     const char* fractionEnd)
{
    for (const char* p = integer; p < integerEnd; ++p)
    {
        if (*p != '0')
            return long(integerEnd - p) - 1;
    }
    for (const char* p = fraction; p < fractionEnd; ++p)
    {
        if (*p != '0')
            return -long(p - fraction) - 1;
    }
    return 0;
}

// The exponent's value, held within +-100000 (far beyond any double's).
long ExponentValue(const char* p, const char* end)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    long value = 0;
    for (; p < end; ++p)
    {
        value = value < 100000 ? value * 10 + (*p - '0') : value;
    }
    return negative ? -value : value;
}

} // namespace

bool IsWellFormedNumber(const char* text, ENumberForm form)
{
    if (text == nullptr)
        return false;
    const char* begin = text;
    while (IsSpace(*begin))
        ++begin;
    const char* end = begin + std::strlen(begin);
    while (end > begin && IsSpace(end[-1]))
        --end;
    // The conversions take a minus sign but no plus sign.
    const char* number = begin < end && *begin == '+' ? begin + 1 : begin;
    const char* p = number < end && *number == '-' && number == begin ? number + 1 : number;
    const char* integer = p;
    const char* integerEnd = SkipDigits(integer, end);
    p = integerEnd;

    if (form != eRealNumber)
    {
        if (integerEnd == integer || p != end)
            return false;
        long long value = 0;
        const std::from_chars_result result = std::from_chars(number, end, value);
        if (result.ec != std::errc() || result.ptr != end)
            return false;
        if (form == eBoolNumber)
            return value == 0 || value == 1;
        return value >= INT_MIN && value <= INT_MAX;
    }

    const size_t length = size_t(end - begin);
    double value = 0.0;
    return length > 0 && ReadDecimalNumber(begin, length, value) == length;
}

size_t ReadDecimalNumber(const char* text, size_t length, double& value)
{
    if (text == nullptr)
        return 0;
    const char* end = text + length;
    // The conversion takes a minus sign but no plus sign.
    const char* number = text < end && *text == '+' ? text + 1 : text;
    const char* p = number < end && *number == '-' && number == text ? number + 1 : number;
    const char* integer = p;
    const char* integerEnd = SkipDigits(integer, end);
    p = integerEnd;
    const char* fraction = p;
    const char* fractionEnd = p;
    if (p < end && *p == '.')
    {
        fraction = p + 1;
        fractionEnd = SkipDigits(fraction, end);
        p = fractionEnd;
    }
    if (integerEnd == integer && fractionEnd == fraction)
        return 0;
    // An exponent without digits is no part of the number ("2e" is 2 and a letter).
    const char* exponent = end;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        const char* sign = p + 1;
        const char* digits = sign < end && (*sign == '+' || *sign == '-') ? sign + 1 : sign;
        const char* digitsEnd = SkipDigits(digits, end);
        if (digitsEnd != digits)
        {
            exponent = p + 1;
            p = digitsEnd;
        }
    }

    double read = 0.0;
    const std::from_chars_result result =
        std::from_chars(number, p, read, std::chars_format::general);
    if (result.ptr != p)
        return 0;
    if (result.ec != std::errc())
    {
        // Out of the double's range: a number when it is too small (it reads as 0), not when it
        // is too large.
        const long power = FirstDigitPower(integer, integerEnd, fraction, fractionEnd) +
                           (exponent < end ? ExponentValue(exponent, p) : 0);
        if (power >= 0)
            return 0;
        read = *number == '-' ? -0.0 : 0.0;
    }
    value = read;
    return size_t(p - text);
}

} // namespace Serialization
} // namespace Orvex
