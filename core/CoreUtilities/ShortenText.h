#pragma once

#include "core/Core/CCharString.h"

namespace Orvex
{
namespace SkinEngine
{

// A copy of text shortened to at most maxLength characters for display (the effect names handed
// to the host): spaces go first, then, word by word from the end of each word, punctuation other
// than parentheses, inner lowercase vowels, doubled characters and inner lowercase letters; what
// is still too long is cut at the end. A text that fits comes back unchanged. Character classes
// are plain ASCII, whatever the locale: bytes of 128 or more are removed only as doubled
// characters or by the final cut.
Core::CCharString ShortenText(const Core::CCharString& text, int maxLength);

} // namespace SkinEngine
} // namespace Orvex
