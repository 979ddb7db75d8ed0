/*
 * Stores messages in a vector up to a limit and keeps only per-type counters beyond it. AddMessage
 * filters by level, then either appends an entry or hands the type to Drop. The counters,
 * errorsKept and the summary entry have to agree with the vector, so Clear and RemoveMessages
 * adjust them together. Readers see the summary as one extra entry behind the stored ones.
 */
#include "core/CoreUtilities/CMemMessageLog.h"

#include <cstdint>

namespace Orvex
{
namespace CoreUtilities
{

CMemMessageLog::CMemMessageLog() : threshold(UINT32_MAX) {}

CMemMessageLog::~CMemMessageLog() {}

void CMemMessageLog::AddMessage(int type, const char* text, unsigned level)
{
    if (!Passes(level))
        return;
    // Errors have room of their own: the one that says why a skin was refused comes after any
    // number of notes, and must reach the user.
    const bool error = type <= 0;
    // With 1000 notes and 3 errors stored, 1003 - 3 = 1000 refuses another note, while errors
    // still have 997 places.
    if (error ? errorsKept >= MaxEntries : messages.count - errorsKept >= MaxEntries)
    {
        Drop(type);
        return;
    }
    if (error)
        ++errorsKept;
    messages.SetSize(messages.count + 1, false);
    CEntry& entry = messages.data[messages.count - 1];
    entry.type = type;
    entry.text.SetString(text ? text : "");
    entry.level = level;
}

void CMemMessageLog::Clear()
{
    // Has to run before SetSize, because ReleaseEntries stops at the current count.
    ReleaseEntries(0);
    messages.SetSize(0, false);
    errorsKept = 0;
    dropped.clear();
    droppedEntry = CEntry();
}

void CMemMessageLog::RemoveMessages(int type)
{
    // Compacts in place: removing type 2 from the types 0, 2, 0, 2 copies index 2 to index 1 and
    // ends with kept at 2.
    int kept = 0;
    for (int i = 0; i < messages.count; ++i)
    {
        if (messages.data[i].type == type)
        {
            if (type <= 0)
                --errorsKept;
            continue;
        }
        if (kept != i)
            messages.data[kept] = messages.data[i];
        ++kept;
    }
    ReleaseEntries(kept);
    messages.SetSize(kept, false);
    for (auto it = dropped.begin(); it != dropped.end(); ++it)
    {
        if (it->type == type)
        {
            // Drop keeps one record per type, so the search can end here; the erase has also
            // invalidated the iterator.
            dropped.erase(it);
            break;
        }
    }
    UpdateDroppedEntry();
}

int CMemMessageLog::GetMessagesCount() const
{
    int result = 0;
    for (int i = 0; i < messages.count; ++i)
    {
        if (Passes(messages.data[i].level))
            ++result;
    }
    // Only messages that passed the level test reach Drop, so their counters are added without
    // testing again.
    for (const CDropped& d : dropped)
        result += d.count;
    return result;
}

int CMemMessageLog::GetMessagesCountOfType(int type) const
{
    int result = 0;
    for (int i = 0; i < messages.count; ++i)
    {
        if (messages.data[i].type == type && Passes(messages.data[i].level))
            ++result;
    }
    for (const CDropped& d : dropped)
    {
        if (d.type == type)
            result += d.count;
    }
    return result;
}

const CMemMessageLog::CEntry* CMemMessageLog::GetEntry(int index) const
{
    if (index == messages.count && !dropped.empty())
        return &droppedEntry;
    if (index < 0 || index >= messages.count)
        return nullptr;
    return &messages.data[index];
}

void CMemMessageLog::Drop(int type)
{
    for (CDropped& d : dropped)
    {
        if (d.type == type)
        {
            // The counter stops at INT32_MAX instead of overflowing.
            if (d.count < INT32_MAX)
                ++d.count;
            UpdateDroppedEntry();
            return;
        }
    }
    dropped.push_back(CDropped{type, 1});
    UpdateDroppedEntry();
}

void CMemMessageLog::UpdateDroppedEntry()
{
    if (dropped.empty())
    {
        droppedEntry = CEntry();
        return;
    }
    // Summed in 64 bits, since several counters may each stand at INT32_MAX.
    int64_t total = 0;
    int type = dropped.front().type;
    for (const CDropped& d : dropped)
    {
        total += d.count;
        if (d.type < type)
            type = d.type;
    }
    droppedEntry.type = type;
    droppedEntry.level = 0;
    droppedEntry.text.Format("%lld more messages were not kept", static_cast<long long>(total));
}

void CMemMessageLog::ReleaseEntries(int first)
{
    // Entries past the count stay allocated with the storage: give their texts back now.
    for (int i = first; i < messages.count; ++i)
        messages.data[i] = CEntry();
}

} // namespace CoreUtilities
} // namespace Orvex
