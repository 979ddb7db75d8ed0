#pragma once

#include "core/Serialization/IReadWriteDataStream.h"

#include <string>
#include <unordered_map>

namespace Orvex
{
namespace Core
{
class IEventProvider;
}

namespace Serialization
{

class CIncrementalDataBuffer;

// One snapshot of the undo history: a typed memory stream whose writes are compared, item by
// item, with the same item of the previous snapshot. An equal value is shared with it (one
// reference-counted entry, stored once however many consecutive snapshots hold it) instead of
// copied; a nested object whose items all match is shared whole. The snapshot is unchanged when
// it has a previous snapshot and everything written into it matched. Reads are typed. No lock:
// one thread at a time.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream
{
public:
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* previous);
    ~CIncrementalMemDataObject() override;
    CIncrementalMemDataObject(const CIncrementalMemDataObject&) = delete;
    CIncrementalMemDataObject& operator=(const CIncrementalMemDataObject&) = delete;

    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    bool ReadString(const char* name, char*& text) const override;
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    virtual bool HasItem(const char* name) const;

    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    // Answers the object's Serialize; nothing is recorded when it fails.
    bool WriteObject(const char* name, const ISerialize& object) override;

    // Releases every entry, empties the snapshot and clears the unchanged flag.
    virtual void Clear();
    // Releases the item's entry; true whether or not it existed.
    virtual bool RemoveItem(const char* name);

    bool IsUnchanged() const { return unchanged; }
    // Compares later writes with previous (none allowed); clears the unchanged flag.
    void SetPrevious(CIncrementalMemDataObject* newPrevious);
    // The unchanged flag becomes true with a previous snapshot, false without.
    void ResetUnchanged();
    // Drops the link to the previous snapshot and keeps the unchanged flag. Nested snapshots do
    // it once written, since only writing compares.
    void ForgetPrevious() { previous = nullptr; }

    int GetCount() const { return static_cast<int>(items.size()); }
    // How many snapshot streams hold the item's value (0 when there is no such item).
    int GetShareCount(const char* name) const;
    // The provider of the item's shared entry, notified each time the number of snapshot
    // streams holding it changes (the last time as it drops to 0, just before the entry goes);
    // null when there is no such item. Valid while the entry lives.
    Core::IEventProvider* GetShareCountChangedEventProvider(const char* name) const;

private:
    struct CEntry;
    typedef std::unordered_map<std::string, CEntry*> TItems;

    CEntry* Find(const char* name) const;
    const CIncrementalDataBuffer* FindBuffer(const char* name) const;
    static void Share(CEntry* entry);
    static void Release(CEntry* entry);
    // Steps of every value write: the previous snapshot's equal entry is shared, else a new entry
    // is made and filled.
    template <class TIsEqual, class TSet>
    bool WriteValue(const char* name, TIsEqual isEqual, TSet set);

    const CIncrementalMemDataObject* previous;
    bool unchanged;
    TItems items;
};

} // namespace Serialization
} // namespace Orvex
