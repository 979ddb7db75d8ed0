#pragma once

#include "core/Containers/IConstValueIterator.h"

namespace Orvex
{
namespace Containers
{

// The attributes of one XML element, read-only: unique, case-sensitive names, each with a text
// value. Element handlers receive an element's attributes through it. Used by the thread that
// parses or builds the skin.
class IConstNamedAttributes
{
public:
    // The value's text ("" for an empty value), owned by the set and valid while it is unchanged;
    // null when name is null or absent.
    virtual const char* GetAttribute(const char* name) const = 0;
    // New iterators, owned by the caller, over the names and over the values. Both walk the set in
    // the same order, so that two of them moved together give matching pairs.
    virtual IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
    virtual IConstValueIterator<const char*>* CreateValuesIterator() const = 0;
    virtual ~IConstNamedAttributes() = default;
};

} // namespace Containers
} // namespace Orvex
