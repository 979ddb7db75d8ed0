#include "core/Core/CEventProvider.h"

#include "core/Core/ICommand.h"

namespace Orvex
{
namespace Core
{

CEventProvider::CEventProvider()
    : first(nullptr), last(nullptr), notifyDepth(0), hasRemovedEntries(false)
{
}

CEventProvider::~CEventProvider()
{
    CEntry* entry = first;
    while (entry)
    {
        CEntry* next = entry->next;
        delete entry;
        entry = next;
    }
}

void CEventProvider::AddListener(ICommand* listener)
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
}

void CEventProvider::AddListenerRef(ICommand* listener)
{
    AddListener(listener);
}

void CEventProvider::RemoveAndDeleteListener(ICommand*& listener, bool deleteIt)
{
    if (!listener)
        return;
    RemoveListener(listener);
    if (deleteIt)
    {
        delete listener;
        listener = nullptr;
    }
}

void CEventProvider::RemoveListener(ICommand* listener)
{
    if (!listener)
        return;
    CEntry* entry = first;
    while (entry)
    {
        CEntry* next = entry->next;
        if (entry->listener == listener)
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
        entry = next;
    }
}

void CEventProvider::Notify()
{
    ++notifyDepth;
    for (CEntry* entry = first; entry; entry = entry->next)
    {
        if (entry->busy || !entry->listener)
            continue;
        entry->busy = true;
        entry->listener->Execute();
        entry->busy = false;
    }
    --notifyDepth;
    if (notifyDepth == 0 && hasRemovedEntries)
        FreeRemovedEntries();
}

void CEventProvider::Unlink(CEntry* entry)
{
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        first = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        last = entry->previous;
}

void CEventProvider::FreeRemovedEntries()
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

} // namespace Core
} // namespace Orvex
