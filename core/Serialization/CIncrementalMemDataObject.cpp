/*
 * Keeps named values for a chain of snapshots, so that a value equal to the one in the previous
 * snapshot is counted once more rather than stored again. A write first drops this snapshot's own
 * entry for the name, then looks the name up in the previous snapshot and either shares the entry
 * found there or makes a new one. The reference count owns the entries jointly, so they outlive
 * the snapshot that made them while another holds them. The previous pointer is only borrowed and
 * must be valid during writes, the one place where it is followed.
 */
#include "core/Serialization/CIncrementalMemDataObject.h"

#include "core/Core/CEventProvider.h"
#include "core/Serialization/CIncrementalDataBuffer.h"

#include <memory>

namespace Orvex
{
namespace Serialization
{

// Starts with one reference, that of the snapshot creating it, so a new entry goes into the map
// without a call to Share.
struct CIncrementalMemDataObject::CEntry
{
    CEntry() : buffer(0), references(1) {}

    CIncrementalDataBuffer buffer;
    int references; // snapshot streams holding this value
    Core::CEventProvider referencesChanged; // notified at each change of references
};

namespace
{
const int kInitialBuckets = 100;
}

CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* previous)
    : previous(previous), unchanged(previous != nullptr)
{
    items.reserve(kInitialBuckets);
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
    for (auto& item : items)
        Release(item.second);
}

void CIncrementalMemDataObject::Share(CEntry* entry)
{
    ++entry->references;
    entry->referencesChanged.Notify();
}

// Listeners are told before the delete because the provider is a member of the entry. The count is
// already lowered when they run, so at the last release it stands at 0.
void CIncrementalMemDataObject::Release(CEntry* entry)
{
    --entry->references;
    entry->referencesChanged.Notify();
    if (entry->references == 0)
        delete entry;
}

// The provider belongs to the entry, not to the name: after a write that stores a different value,
// the name leads to another provider and a listener has to be attached again.
Core::IEventProvider*
CIncrementalMemDataObject::GetShareCountChangedEventProvider(const char* name) const
{
    if (CEntry* entry = Find(name))
        return &entry->referencesChanged;
    return nullptr;
}

CIncrementalMemDataObject::CEntry* CIncrementalMemDataObject::Find(const char* name) const
{
    // The map key is a std::string, which must not be built from a null pointer.
    if (name == nullptr)
        return nullptr;
    const auto found = items.find(name);
    return found != items.end() ? found->second : nullptr;
}

const CIncrementalDataBuffer* CIncrementalMemDataObject::FindBuffer(const char* name) const
{
    const CEntry* entry = Find(name);
    return entry != nullptr ? &entry->buffer : nullptr;
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetBool(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetInt(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetString(text);
}

bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CIncrementalDataBuffer* buffer = FindBuffer(name);
    return buffer != nullptr && buffer->GetObject(object);
}

bool CIncrementalMemDataObject::HasItem(const char* name) const
{
    return Find(name) != nullptr;
}

// Say snapshots A, B and C, each built on the one before, all write 5 under one name: A makes the
// entry with count 1, B shares it for 2, and C finds the same entry through B for 3. If C then
// writes 6, the count falls back to 2 and C gets an entry of its own.
template <class TIsEqual, class TSet>
bool CIncrementalMemDataObject::WriteValue(const char* name, TIsEqual isEqual, TSet set)
{
    if (name == nullptr)
        return false;
    // Gives back this snapshot's reference first; overwriting the map slot alone would lose the
    // old pointer and leave its count one too high.
    RemoveItem(name);
    CEntry* old = previous != nullptr ? previous->Find(name) : nullptr;
    if (old != nullptr && isEqual(old->buffer))
    {
        Share(old);
        items[name] = old;
        return true;
    }
    unchanged = false;
    CEntry* entry = new CEntry();
    const bool stored = set(entry->buffer);
    items[name] = entry;
    return stored;
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualBool(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetBool(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualInt(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualFloat(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualDouble(value); },
        [&](CIncrementalDataBuffer& b) { return b.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualString(text); },
        [&](CIncrementalDataBuffer& b) { return b.SetString(text); });
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, int size)
{
    return WriteValue(
        name, [&](const CIncrementalDataBuffer& b) { return b.IsEqualData(data, size); },
        [&](CIncrementalDataBuffer& b) { return b.SetData(data, size); });
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (name == nullptr)
        return false;
    RemoveItem(name);
    CEntry* old = previous != nullptr ? previous->Find(name) : nullptr;
    // The object has to be serialized before it can be compared, so a new entry is filled first;
    // the unique_ptr discards it on failure or when the previous entry is shared instead.
    std::unique_ptr<CEntry> entry(new CEntry());
    bool nestedUnchanged = false;
    const bool serialized =
        entry->buffer.SetObject(object, old != nullptr ? &old->buffer : nullptr, nestedUnchanged);
    unchanged = unchanged && nestedUnchanged;
    if (!serialized)
        return false;
    if (nestedUnchanged && old != nullptr)
    {
        Share(old);
        items[name] = old;
        return true;
    }
    items[name] = entry.release();
    return true;
}

void CIncrementalMemDataObject::Clear()
{
    for (auto& item : items)
        Release(item.second);
    items.clear();
    // The link to the previous snapshot stays, so later writes still share; ResetUnchanged has to
    // be called before they can count as unchanged.
    unchanged = false;
}

bool CIncrementalMemDataObject::RemoveItem(const char* name)
{
    if (name == nullptr)
        return true;
    const auto found = items.find(name);
    if (found != items.end())
    {
        Release(found->second);
        items.erase(found);
    }
    return true;
}

void CIncrementalMemDataObject::SetPrevious(CIncrementalMemDataObject* newPrevious)
{
    previous = newPrevious;
    unchanged = false;
}

void CIncrementalMemDataObject::ResetUnchanged()
{
    unchanged = previous != nullptr;
}

int CIncrementalMemDataObject::GetShareCount(const char* name) const
{
    const CEntry* entry = Find(name);
    return entry != nullptr ? entry->references : 0;
}

} // namespace Serialization
} // namespace Orvex
