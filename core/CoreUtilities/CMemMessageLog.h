#pragma once

#include "core/Core/CCharString.h"
#include "core/Core/IMessageLog.h"
#include "core/Core/TDynamicVector.h"

namespace Orvex
{
namespace CoreUtilities
{

// A message log kept in memory, in arrival order. Every level passes its filter. Filled and read
// by the thread that loads a skin.
class CMemMessageLog : public Core::IMessageLog
{
public:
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

    // Destroys every entry; the storage keeps its capacity.
    virtual void Clear();
    // Removes every entry of the type, keeping the order of the others.
    virtual void RemoveMessages(int type);
    virtual int GetMessagesCount() const;
    virtual int GetMessagesCountOfType(int type) const;

    // The entries in arrival order: index 0 .. count - 1; null outside.
    int GetEntriesCount() const { return messages.count; }
    const CEntry* GetEntry(int index) const;

private:
    bool Passes(unsigned level) const { return level <= threshold; }
    void ReleaseEntries(int first);

    unsigned threshold;
    Core::TDynamicVector<CEntry, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier> messages;
};

} // namespace CoreUtilities
} // namespace Orvex
