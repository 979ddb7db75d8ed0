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
    messages.SetSize(messages.count + 1, false);
    CEntry& entry = messages.data[messages.count - 1];
    entry.type = type;
    entry.text.SetString(text ? text : "");
    entry.level = level;
}

void CMemMessageLog::Clear()
{
    ReleaseEntries(0);
    messages.SetSize(0, false);
}

void CMemMessageLog::RemoveMessages(int type)
{
    int kept = 0;
    for (int i = 0; i < messages.count; ++i)
    {
        if (messages.data[i].type == type)
            continue;
        if (kept != i)
            messages.data[kept] = messages.data[i];
        ++kept;
    }
    ReleaseEntries(kept);
    messages.SetSize(kept, false);
}

int CMemMessageLog::GetMessagesCount() const
{
    int result = 0;
    for (int i = 0; i < messages.count; ++i)
    {
        if (Passes(messages.data[i].level))
            ++result;
    }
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
    return result;
}

const CMemMessageLog::CEntry* CMemMessageLog::GetEntry(int index) const
{
    if (index < 0 || index >= messages.count)
        return nullptr;
    return &messages.data[index];
}

void CMemMessageLog::ReleaseEntries(int first)
{
    // Entries past the count stay allocated with the storage: give their texts back now.
    for (int i = first; i < messages.count; ++i)
        messages.data[i] = CEntry();
}

} // namespace CoreUtilities
} // namespace Orvex
