#pragma once

namespace Orvex
{
namespace Core
{

class CCharString;

// Writes the decimal text of value into text, replacing its content: a "-" for negative values,
// then the digits, without leading zeros or grouping, whatever the process locale. The text's
// storage shrinks only when allowShrink is true. Builds the indexed item names of the streams.
void IntToString(const int& value, CCharString& text, bool allowShrink);

} // namespace Core
} // namespace Orvex
