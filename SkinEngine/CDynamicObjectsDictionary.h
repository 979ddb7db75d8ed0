#pragma once

#include "SkinEngine/ISkinDynamicObjectsDictionary.h"
#include "core/Core/CCharString.h"
#include "core/Core/TArgEventProvider.h"
#include "core/Core/TOwnership.h"
#include "core/CoreUtilities/CCharStringHash.h"
#include "core/Runtime/IDynamicObject.h"

#include <memory>
#include <unordered_map>

namespace Orvex::SkinEngine
{

// The dictionary of dynamic objects. Each entry is a holder of its object with the entry's
// ownership flag, under the table's own copy of the identifier; a null identifier is the empty
// one. Added and removed entries are announced to listeners, in registration order, with the
// identifier text and the object. One thread at a time; no lock.
class CDynamicObjectsDictionary : public virtual ISkinDynamicObjectsDictionary
{
public:
    explicit CDynamicObjectsDictionary(Core::IMessageLog* log = nullptr);
    // Clear (owned objects deleted, no event), then the events and the table go.
    ~CDynamicObjectsDictionary() override;

    CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
    CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;

    void Clear() override;
    // A refused identifier is logged as an error when a log is set.
    bool Add(const char* id, Runtime::IDynamicObject* object, int ownership) override;
    Runtime::IDynamicObject* Detach(const char* id, int* ownership) override;
    void Remove(const char* id) override;
    Runtime::IDynamicObject* Find(const char* id) const override;
    Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() override;
    Containers::IIterator<const Runtime::IDynamicObject>* CreateConstIterator() const override;
    Containers::IConstValueIterator<const char*>* CreateIdsIterator() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override;
    Core::TIArgEventProvider<Entry&>& GetEntryAddedEventProvider() override;
    Core::TIArgEventProvider<Entry&>& GetEntryRemovedEventProvider() override;

    int GetCount() const { return static_cast<int>(entries.size()); }

private:
    typedef Core::TOwnership<Runtime::IDynamicObject> THolder;
    typedef std::unordered_map<Core::CCharString, std::unique_ptr<THolder>,
                               CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals>
        TEntries;

    // Turn an entry of the table into the object it holds.
    struct CDicoConverter
    {
        static Runtime::IDynamicObject* Convert(const TEntries::value_type& entry)
        {
            return entry.second->Get();
        }
    };
    struct CDicoConstConverter
    {
        static const Runtime::IDynamicObject* Convert(const TEntries::value_type& entry)
        {
            return entry.second->Get();
        }
    };

    // Announces the removal of the entry under id, then takes its holder out of the table; null
    // when a listener already removed or replaced the entry.
    std::unique_ptr<THolder> TakeOut(const char* id);

    TEntries entries;
    Core::IMessageLog* log;
    Core::TArgEventProvider<Entry&> entryAdded;
    Core::TArgEventProvider<Entry&> entryRemoved;
};

} // namespace Orvex::SkinEngine
