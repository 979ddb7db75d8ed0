#include "core/Core/IntToString.h"

#include "core/Core/CCharString.h"

namespace Orvex
{
namespace Core
{

void IntToString(const int& value, CCharString& text, bool allowShrink)
{
    // Digits by hand: no locale can add a grouping or change a digit. Room for "-2147483648".
    char digits[16];
    char* p = digits + sizeof(digits);
    *--p = '\0';
    // Work on the magnitude as unsigned so that the most negative int has one.
    unsigned int magnitude =
        value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    do
    {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--p = '-';
    text.AssignWithShrink(p, allowShrink);
}

} // namespace Core
} // namespace Orvex
