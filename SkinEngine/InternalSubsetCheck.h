#pragma once

#include <cstddef>

namespace Orvex::SkinEngine
{

// What a skin file's document type declaration may ask of the XML reader. The reader builds the
// text of an entity before any of the skin's bounds sees it, and expands parameter entities of
// the internal subset without counting them; so the subset is looked at before the reader runs:
// its length bounds the text one entity expansion can produce, and no parameter entity may be
// referenced (a skin never needs one, and nested ones cost millions of expansions in a few
// hundred bytes).
enum class EInternalSubset
{
    // No document type declaration, or one without an internal subset.
    None,
    // An internal subset within the bound: its length is given.
    Bounded,
    // More characters than MaxInternalSubsetCharacters.
    TooLarge,
    // A parameter entity is referenced.
    ParameterEntityReference
};

// Characters of one file's internal subset.
constexpr long long MaxInternalSubsetCharacters = 64 * 1024;

// Looks at the prolog of the file's bytes, decoded as the XML reader will decode them (its
// initialisation must be in force). characters receives the subset's length for Bounded.
EInternalSubset CheckInternalSubset(const char* data, std::size_t size, long long& characters);

} // namespace Orvex::SkinEngine
