#pragma once

#include <cstddef>

namespace Orvex
{
namespace Serialization
{

// Whether the elements of an XML text nest at most limit deep. The XML reader parses nested
// elements recursively, so an outside document nested deeper than any stored form is refused
// before it is parsed. The count errs only on the high side: comments, CDATA sections,
// declarations and other markup are skipped no further than the reader itself skips them.
bool IsXmlNestingWithin(const char* text, std::size_t length, int limit);

} // namespace Serialization
} // namespace Orvex
