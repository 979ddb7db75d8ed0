/*
 * Stores dynamic objects by identifier, each inside a holder that knows whether it owns the
 * object. Add inserts first and announces afterwards, while Remove and Detach go through TakeOut,
 * which announces first and removes afterwards, so listeners see the object in the table in both
 * cases. Remove lets the holder go together with an owned object, whereas Detach hands the object
 * back to the caller. Clear empties the table without telling the listeners.
 */
#include "SkinEngine/CDynamicObjectsDictionary.h"

#include "core/Containers/TStdConstValueIterator.h"
#include "core/Containers/TStdIterator.h"
#include "core/Core/IMessageLog.h"

namespace Orvex::SkinEngine
{

namespace
{
// A skin publishes in the order of a hundred objects.
constexpr std::size_t InitialEntryBuckets = 100;
} // namespace

CDynamicObjectsDictionary::CDynamicObjectsDictionary(Core::IMessageLog* log)
    : entries(InitialEntryBuckets), log(log)
{
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    Clear();
}

void CDynamicObjectsDictionary::Clear()
{
    // Emptied first, so an owned object that looks into the dictionary while it is deleted finds
    // nothing half-removed.
    TEntries removed;
    removed.swap(entries);
    for (auto& entry : removed)
    {
        entry.second.reset();
    }
}

// The holder is made before the lookup, so the ownership flag applies from the moment of the call:
// an object passed as owned is deleted even when its identifier is refused.
bool CDynamicObjectsDictionary::Add(const char* id, Runtime::IDynamicObject* object, int ownership)
{
    std::unique_ptr<THolder> holder(new THolder(object, ownership));
    // try_emplace leaves its argument unmoved when the key exists; with a plain emplace the holder
    // could be consumed by a failed insertion.
    const auto inserted = entries.try_emplace(Core::CCharString(id), std::move(holder));
    if (!inserted.second)
    {
        if (log != nullptr)
        {
            Core::CCharString text("'");
            text.Append(id);
            text.Append("' : this object identifier already exists, use another identifier.");
            log->AddMessage(0, text.GetString(), 0);
        }
        // Nothing was inserted, so the holder is still ours: it deletes an owned object here.
        return false;
    }
    // Listeners get the text of the table's own key, which stays in place when the table rehashes,
    // and not the caller's pointer.
    Entry entry = {inserted.first->first.GetString(), object};
    entryAdded.Notify(entry);
    return true;
}

std::unique_ptr<CDynamicObjectsDictionary::THolder>
CDynamicObjectsDictionary::TakeOut(const char* id)
{
    // This copy serves both lookups, so the second one does not depend on the caller's text
    // outliving the listeners.
    const Core::CCharString key(id);
    auto found = entries.find(key);
    if (found == entries.end())
    {
        return nullptr;
    }
    // Remembered only to compare addresses after the event. A listener may have deleted the
    // holder, so it must not be dereferenced from then on.
    THolder* announced = found->second.get();
    Entry entry = {id, announced->Get()};
    entryRemoved.Notify(entry);
    // A listener may have changed the table meanwhile: look again.
    found = entries.find(key);
    if (found == entries.end() || found->second.get() != announced)
    {
        return nullptr;
    }
    // The holder is moved out before the erase, so the object survives the entry and an owned one
    // is deleted only after the table has let go of it.
    std::unique_ptr<THolder> holder = std::move(found->second);
    entries.erase(found);
    return holder;
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Detach(const char* id, int* ownership)
{
    if (id == nullptr)
    {
        return nullptr;
    }
    std::unique_ptr<THolder> holder = TakeOut(id);
    if (!holder)
    {
        return nullptr;
    }
    // The flag is read while the holder still has the object. When nothing was found, the caller's
    // variable is left unwritten.
    if (ownership != nullptr)
    {
        *ownership = holder->GetOwned();
    }
    return holder->Detach();
}

void CDynamicObjectsDictionary::Remove(const char* id)
{
    if (id == nullptr)
    {
        return;
    }
    // The holder deletes an owned object as it goes.
    TakeOut(id);
}

Runtime::IDynamicObject* CDynamicObjectsDictionary::Find(const char* id) const
{
    if (id == nullptr)
    {
        return nullptr;
    }
    const auto found = entries.find(Core::CCharString(id));
    return found != entries.end() ? found->second->Get() : nullptr;
}

Containers::IIterator<Runtime::IDynamicObject>* CDynamicObjectsDictionary::CreateIterator()
{
    // Allocated for the caller, who has to delete it; the same goes for the two iterators below.
    return new Containers::TStdIterator<Runtime::IDynamicObject, TEntries, CDicoConverter>(entries);
}

Containers::IIterator<const Runtime::IDynamicObject>*
CDynamicObjectsDictionary::CreateConstIterator() const
{
    return new Containers::TStdIterator<const Runtime::IDynamicObject, const TEntries,
                                        CDicoConstConverter>(entries);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdsIterator() const
{
    return new Containers::TStdConstValueIterator<
        const char*, TEntries,
        Containers::TStdPairFirstValueAccess<const char*, TEntries::value_type>>(entries);
}

// Answers the previous log so that a caller can install its own for a while and put the old one
// back.
Core::IMessageLog* CDynamicObjectsDictionary::SetMessageLog(Core::IMessageLog* newLog)
{
    Core::IMessageLog* previous = log;
    log = newLog;
    return previous;
}

Core::IMessageLog* CDynamicObjectsDictionary::GetMessageLog() const
{
    return log;
}

Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>&
CDynamicObjectsDictionary::GetEntryAddedEventProvider()
{
    return entryAdded;
}

Core::TIArgEventProvider<ISkinDynamicObjectsDictionary::Entry&>&
CDynamicObjectsDictionary::GetEntryRemovedEventProvider()
{
    return entryRemoved;
}

} // namespace Orvex::SkinEngine
