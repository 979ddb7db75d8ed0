#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace Orvex
{
namespace Core
{

// The listener list behind the event providers: listeners (borrowed) in the order they were
// added, each called by Notify through the Call function given to it.
//
// A listener added during a notification runs in the same notification. A listener removed (or
// deleted) during a notification is never run or touched again, even when it removes itself
// while running; its entry is only freed once the outermost notification has ended. A listener
// that notifies the list again starts a nested notification that skips every listener still
// running. One thread at a time.
//
// A long list (thousands of widgets on one parameter) keeps an index of its entries by listener,
// so that each Remove costs what it removes, not a walk of the whole list.
template <class L> class TListenerList
{
public:
    TListenerList() : first(nullptr), last(nullptr), notifyDepth(0), hasRemovedEntries(false) {}

    ~TListenerList()
    {
        CEntry* entry = first;
        while (entry)
        {
            CEntry* next = entry->next;
            delete entry;
            entry = next;
        }
    }

    TListenerList(const TListenerList&) = delete;
    TListenerList& operator=(const TListenerList&) = delete;

    void Add(L* listener)
    {
        // A null entry would be called by the next notification.
        if (!listener)
            return;
        CEntry* entry = new CEntry{listener, false, last, nullptr};
        if (last)
            last->next = entry;
        else
            first = entry;
        last = entry;
        ++linked;
        if (index)
            index->emplace(listener, entry);
        else if (linked > IndexedFrom)
            BuildIndex();
    }

    void Remove(L* listener)
    {
        if (!listener)
            return;
        if (index)
        {
            const auto found = index->equal_range(listener);
            for (auto at = found.first; at != found.second; ++at)
                RemoveEntry(at->second);
            index->erase(found.first, found.second);
            return;
        }
        CEntry* entry = first;
        while (entry)
        {
            CEntry* next = entry->next;
            if (entry->listener == listener)
                RemoveEntry(entry);
            entry = next;
        }
    }

    // Removes the listener and, when deleteIt, deletes it and nulls the caller's pointer.
    void RemoveAndDelete(L*& listener, bool deleteIt)
    {
        if (!listener)
            return;
        Remove(listener);
        if (deleteIt)
        {
            delete listener;
            listener = nullptr;
        }
    }

    template <class Call> void Notify(const Call& call)
    {
        ++notifyDepth;
        for (CEntry* entry = first; entry; entry = entry->next)
        {
            if (entry->busy || !entry->listener)
                continue;
            entry->busy = true;
            call(*entry->listener);
            entry->busy = false;
        }
        --notifyDepth;
        if (notifyDepth == 0 && hasRemovedEntries)
            FreeRemovedEntries();
    }

private:
    struct CEntry
    {
        L* listener; // borrowed; null once the entry is removed
        bool busy;   // the listener is running
        CEntry* previous;
        CEntry* next;
    };

    // Below this many entries a walk is as quick as the index and costs no memory.
    static constexpr std::size_t IndexedFrom = 32;

    void BuildIndex()
    {
        index = std::make_unique<std::unordered_multimap<L*, CEntry*>>();
        for (CEntry* entry = first; entry; entry = entry->next)
            if (entry->listener)
                index->emplace(entry->listener, entry);
    }

    // The caller takes the entry out of the index.
    void RemoveEntry(CEntry* entry)
    {
        // A walk under way may stand on this entry or on its neighbours: keep it linked,
        // emptied, until the outermost walk has ended.
        if (notifyDepth > 0)
        {
            entry->listener = nullptr;
            hasRemovedEntries = true;
        }
        else
        {
            Unlink(entry);
            delete entry;
        }
    }

    void Unlink(CEntry* entry)
    {
        --linked;
        if (entry->previous)
            entry->previous->next = entry->next;
        else
            first = entry->next;
        if (entry->next)
            entry->next->previous = entry->previous;
        else
            last = entry->previous;
    }

    void FreeRemovedEntries()
    {
        hasRemovedEntries = false;
        CEntry* entry = first;
        while (entry)
        {
            CEntry* next = entry->next;
            if (!entry->listener)
            {
                Unlink(entry);
                delete entry;
            }
            entry = next;
        }
    }

    CEntry* first;
    CEntry* last;
    int notifyDepth;        // notifications under way (nested ones included)
    bool hasRemovedEntries; // entries removed during a notification wait to be freed
    std::size_t linked = 0; // entries in the list, emptied ones included
    // Entries by listener, once the list has grown long (emptied entries are not in it).
    std::unique_ptr<std::unordered_multimap<L*, CEntry*>> index;
};

} // namespace Core
} // namespace Orvex
