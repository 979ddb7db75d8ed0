#pragma once

#include "core/Containers/INamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharEquals.h"

#include <array>
#include <cstddef>
#include <unordered_map>

namespace Orvex
{
namespace Containers
{

// An attribute set held in a hash map from a copy of each name to its value. Iteration follows
// the map (hash order, not insertion order). Besides the interface it offers typed getters and
// the '$name$' substitution of skin definitions and templates. Belongs to the thread that parses
// or builds the skin.
class CNamedAttributes : public virtual INamedAttributes
{
public:
    CNamedAttributes();
    // Empty, then CopyFrom(source).
    explicit CNamedAttributes(const IConstNamedAttributes& source);
    CNamedAttributes(const CNamedAttributes& other);
    CNamedAttributes& operator=(const CNamedAttributes& other);
    ~CNamedAttributes() override;

    const char* GetAttribute(const char* name) const override;
    IConstValueIterator<const char*>* CreateNamesIterator() const override;
    IConstValueIterator<const char*>* CreateValuesIterator() const override;
    void SetAttribute(const char* name, const char* value) override;
    void RemoveAttribute(const char* name) override;
    void RemoveAllAttributes() override;

    // Sets every attribute of source on this set (existing names take source's value).
    void CopyFrom(const IConstNamedAttributes& source);

    // The value read as a base-10 integer the way strtol reads it (white space, sign, leading
    // digits; clamped to the int range); defaultValue when absent or when no character is read.
    int GetIntAttribute(const char* name, int defaultValue) const;
    // The value read as a decimal number in the classic notation and narrowed to float (values
    // beyond the float range give an infinity); defaultValue when absent or not a number.
    float GetFloatAttribute(const char* name, float defaultValue) const;
    // The attribute exists and its value equals text exactly.
    bool IsAttributeEqual(const char* name, const char* text) const;
    // For a value starting with '#': the hexadecimal number after it (strtoul base 16, up to the
    // first non-hexadecimal character, so "#GG" gives black) as R = bits 16-23, G = bits 8-15,
    // B = bits 0-7. Otherwise, and when absent, defaultColor.
    std::array<unsigned char, 3> GetColorAttribute(const char* name,
                                                   const unsigned char defaultColor[3]) const;

    // basePath with the value appended as a path component, normalized; a new[] text the caller
    // frees, or null when the name is absent.
    char* GetPathAttribute(const char* name, const char* basePath) const;

    // Replaces every delimiter-name-delimiter whose name is an attribute of this set by its value;
    // see SubstituteNames. False, with text unchanged, when nothing was replaced.
    bool ReplaceVariables(Core::CCharString& text, char delimiter) const;
    // ReplaceVariables on every value of target, storing the changed ones; true when one changed.
    bool ReplaceVariablesInValues(INamedAttributes& target, char delimiter) const;

private:
    struct CNameHash
    {
        std::size_t operator()(const char* name) const;
    };

    // Keys are new[] copies of the names, owned by the set.
    using CMap =
        std::unordered_map<const char*, Core::CCharString, CNameHash, CoreUtilities::CCharEquals>;
    CMap attributes;
};

// Replaces, in text, every "d name d" for which values holds the name, by the value: from the
// first delimiter on, each following delimiter closes a name and opens the next one; a name
// without a value keeps its delimiters, and a delimiter already consumed by a replacement opens
// no name. Inserted values are not scanned again. With the attribute a = "5": "x$a$y" gives
// "x5y", "$a$$a$" gives "55", "$b$a$" gives "$b5". False, with text unchanged, when nothing was
// replaced (or the delimiter is NUL).
bool SubstituteNames(const IConstNamedAttributes& values, Core::CCharString& text, char delimiter);
// The same with a bound on the result: once it would pass maxLength bytes the text is left as it
// was, tooLong is set and the answer is false (values from outside can multiply a text).
bool SubstituteNames(const IConstNamedAttributes& values, Core::CCharString& text, char delimiter,
                     std::size_t maxLength, bool& tooLong);

// SubstituteNames on a copy of every value of attributes; the changed values are set back under
// their names once the walk is over. True when any value changed.
bool SubstituteNamesInAttributes(const IConstNamedAttributes& values, INamedAttributes& attributes,
                                 char delimiter);
// The same with a bound on every value; a value that would pass it is left as it was and sets
// tooLong.
bool SubstituteNamesInAttributes(const IConstNamedAttributes& values, INamedAttributes& attributes,
                                 char delimiter, std::size_t maxLength, bool& tooLong);

} // namespace Containers
} // namespace Orvex
