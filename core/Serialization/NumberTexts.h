#pragma once

#include <cstddef>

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

// The length of the decimal number that the text's first length characters begin with, and its
// value: an optional sign, decimal digits with an optional point, and an optional decimal
// exponent ("7", "-0.5", ".5", "2e3"). 0, with value untouched, when they begin with none or
// with one too large for a double; one too small for it reads as 0. Hexadecimal numbers,
// infinities and NaN are no decimal numbers ("0x10" begins with the number 0, "nan" with none),
// so that whatever a user types or a file holds, a number read this way is finite.
size_t ReadDecimalNumber(const char* text, size_t length, double& value);

} // namespace Serialization
} // namespace Orvex
