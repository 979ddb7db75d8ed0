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

// Looks at the prolog of the file's text, decoded to UTF-8 as the reader reads it
// (DecodeSkinText). characters receives the subset's length for Bounded.
EInternalSubset CheckInternalSubset(const char* data, std::size_t size, long long& characters);

// The XML reader builds a start tag whole (every attribute, every namespace binding, checked
// against each other) before any callback sees it, so these are counted from the text first:
// counts that may be higher than the truth, never lower.
struct CMarkupCounts
{
    // Attributes of the start tag that has the most.
    long long attributesInOneTag = 0;
    // Namespace bindings in the whole text.
    long long namespaceBindings = 0;
};

// Attributes one start tag may have, and namespace bindings one file may make: a skin needs a
// few dozen of the first and none of the second; the reader's cost grows with their product.
constexpr long long MaxAttributesPerTag = 512;
constexpr long long MaxNamespaceBindings = 64;

// Counts the file's text, decoded to UTF-8 as the reader reads it (DecodeSkinText).
void MeasureMarkup(const char* data, std::size_t size, CMarkupCounts& counts);
// Counts text the reader has already decoded (an entity's value), adding to counts.
void MeasureMarkup(const char16_t* text, std::size_t count, CMarkupCounts& counts);

} // namespace Orvex::SkinEngine
