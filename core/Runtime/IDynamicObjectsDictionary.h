#pragma once

#include "core/Containers/I2WaysIterator.h"
#include "core/Containers/IConstValueIterator.h"

namespace Orvex
{
namespace Runtime
{

class IDynamicObject;

// A table from identifier (exact, case-sensitive text) to dynamic object. Each entry owns its
// object (ownership 1: deleted with the entry) or borrows it (any other value). An identifier
// names at most one entry. Iterators are new objects that the caller deletes; they stand before
// the first entry until First, and walk the entries in the table's order (no particular one,
// but the same for the object and the identifier iterators of an unchanged dictionary). Used on
// one thread at a time, the one that owns the dictionary.
class IDynamicObjectsDictionary
{
public:
    // Removes every entry (owned objects are deleted).
    virtual void Clear() = 0;
    // Adds the entry; false when the identifier is already present, the new object then being
    // deleted when it was given with ownership 1.
    virtual bool Add(const char* id, IDynamicObject* object, int ownership) = 0;
    // Removes the entry without deleting its object, which is returned with its ownership flag
    // written to *ownership; null for a null or absent identifier.
    virtual IDynamicObject* Detach(const char* id, int* ownership) = 0;
    // Removes the entry, deleting an owned object; nothing for a null or absent identifier.
    virtual void Remove(const char* id) = 0;
    // The object under the identifier, or null.
    virtual IDynamicObject* Find(const char* id) const = 0;
    virtual Containers::IIterator<IDynamicObject>* CreateIterator() = 0;
    virtual Containers::IIterator<const IDynamicObject>* CreateConstIterator() const = 0;
    // Walks the identifiers' texts, valid while their entries stay.
    virtual Containers::IConstValueIterator<const char*>* CreateIdsIterator() const = 0;
    virtual ~IDynamicObjectsDictionary() {}
};

} // namespace Runtime
} // namespace Orvex
