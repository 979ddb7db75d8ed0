#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Serialization/IHistoryManager.h"

#include <list>
#include <memory>

namespace Orvex
{
namespace Serialization
{

class CIncrementalMemDataObject;
class ISerializable;

// The undo history over incremental snapshots (CIncrementalMemDataObject): each snapshot shares
// the values that equal the previous snapshot's, and a snapshot equal to the current one is
// dropped. The target is borrowed (null makes SaveState, UpdateCurrentState, Undo and Redo do
// nothing); what its Serialize and DeSerialize answer is ignored. At most the maximum number of
// snapshots are kept (-1: no limit). One thread at a time, chosen by the owner; listeners run on
// that thread. Destroying the manager clears the history as ClearHistory does, notifications
// included.
class CIncrementalHistoryManager : public virtual IHistoryManager
{
public:
    explicit CIncrementalHistoryManager(ISerializable* target);
    ~CIncrementalHistoryManager() override;
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;

    // Takes effect at the next SaveState, which drops at most one oldest snapshot.
    void SetMaxCount(int maximum) { maxCount = maximum; }
    int GetMaxCount() const { return maxCount; }
    int GetCount() const { return count; }
    // The current snapshot, or null when the history is empty.
    const CIncrementalMemDataObject* GetCurrentSnapshot() const;

    bool CanRedo() const override;
    bool CanUndo() const override;
    void Redo() override;
    void Undo() override;
    void SaveState() override;
    void UpdateCurrentState() override;
    void ClearHistory() override;
    Core::IEventProvider& GetRedoChangedEventProvider() override;
    Core::IEventProvider& GetUndoChangedEventProvider() override;

private:
    typedef std::list<std::unique_ptr<CIncrementalMemDataObject>> TSnapshots;

    void DropOldest();

    ISerializable* target;
    TSnapshots snapshots;         // oldest first
    TSnapshots::iterator current; // snapshots.end() while empty
    int count;
    int maxCount;
    Core::CEventProvider undoChanged;
    Core::CEventProvider redoChanged;
};

} // namespace Serialization
} // namespace Orvex
