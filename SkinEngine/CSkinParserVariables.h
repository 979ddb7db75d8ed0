#pragma once

#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

// The skin's variables (VARIABLE, LOCAL_VARIABLE and those the caller sets) by name, and the
// local ones with the element depth they are removed below.
class CSkinParserVariables
{
public:
    // The variable's text, or null.
    const char* Get(const char* name) const { return variables.GetAttribute(name); }
    void Set(const char* name, const char* value) { variables.SetAttribute(name, value); }
    // name is removed once the element depth falls below depth.
    void AddLocal(int depth, const Core::CCharString& name) { locals.emplace_back(depth, name); }
    void PopLocals(int elementDepth);
    void ClearLocals() { locals.clear(); }
    void Clear() { variables.RemoveAllAttributes(); }
    // '$name' in the attributes' values replaced by the variable's text; tooLong when a value
    // would pass maxLength.
    void Substitute(Containers::CNamedAttributes& attributes, std::size_t maxLength,
                    bool& tooLong) const;

private:
    Containers::CNamedAttributes variables;
    std::vector<std::pair<int, Core::CCharString>> locals;
};

} // namespace SkinEngine
} // namespace Orvex
