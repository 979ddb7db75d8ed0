#pragma once

namespace Orvex
{
namespace Serialization
{

// The forms a number's text takes in a stored document.
enum ENumberForm
{
    eIntegerNumber, // a decimal integer within the int range
    eBoolNumber,    // 0 or 1
    eRealNumber     // a decimal number that a double holds
};

// Whether text is one number of the form over its whole length, white space around it aside: an
// optional sign, then decimal digits; a real may have a point and a decimal exponent. A real too
// small for a double is a number (it reads as 0); one too large for it, a hexadecimal number, a
// word such as "inf" or "nan", an empty text and a number with anything before or after it are
// not.
bool IsWellFormedNumber(const char* text, ENumberForm form);

} // namespace Serialization
} // namespace Orvex
