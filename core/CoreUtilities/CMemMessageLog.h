#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/IMessageLog.h"
#include "core/Core/TDynamicVector.h"

#include <vector>

namespace Orvex
{
namespace CoreUtilities
{

// A message log kept in memory, in arrival order. Every level passes its filter. Filled and read
// by the thread that loads a skin. A broken skin can log without end: past MaxEntries errors
// (type 0 or less) and MaxEntries other messages the messages are only counted (per type), and
// one last entry says how many were dropped.
class CMemMessageLog : public Core::IMessageLog
{
public:
    static constexpr int MaxEntries = 1000;

    struct CEntry
    {
        int type = 0;
        Core::CCharString text;
        unsigned level = 0;
    };

    CMemMessageLog();
    ~CMemMessageLog() override;

    // Appends {type, copy of text, level} when level passes the threshold; null gives ''.
    void AddMessage(int type, const char* text, unsigned level) override;

    // Destroys every entry (and forgets the dropped ones); the storage keeps its capacity.
    virtual void Clear();
    // Removes every entry of the type, and the dropped ones of it, keeping the order of the
    // others.
    virtual void RemoveMessages(int type);
    // Counts include the dropped messages (not the entry that reports them).
    virtual int GetMessagesCount() const;
    virtual int GetMessagesCountOfType(int type) const;

    // The entries in arrival order: index 0 .. count - 1; null outside. When messages were
    // dropped the last entry reports how many, with the most severe (lowest) type among them.
    int GetEntriesCount() const { return messages.count + (dropped.empty() ? 0 : 1); }
    const CEntry* GetEntry(int index) const;

private:
    struct CDropped
    {
        int type;
        int count;
    };

    bool Passes(unsigned level) const { return level <= threshold; }
    void ReleaseEntries(int first);
    void Drop(int type);
    void UpdateDroppedEntry();

    unsigned threshold;
    int errorsKept = 0; // entries of type 0 or less
    Core::TDynamicVector<CEntry, Core::CExpGrowthStrategy, Core::TEqualOperatorCopier> messages;
    // Dropped messages by type, in order of first appearance (a handful of types at most).
    std::vector<CDropped> dropped;
    CEntry droppedEntry;
};

} // namespace CoreUtilities
} // namespace Orvex
