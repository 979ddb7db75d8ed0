/*
 * Keeps an undo history as a list of snapshots with an iterator, current, at the state the target
 * is in. SaveState cuts off what lies after current and appends a snapshot, while Undo and Redo
 * move current one step and load that snapshot into the target. Listeners are notified after the
 * change, when the ability to undo or redo has switched.
 */
#include "core/Serialization/CIncrementalHistoryManager.h"

#include "core/Serialization/CIncrementalMemDataObject.h"
#include "core/Serialization/ISerializable.h"

#include <iterator>

namespace Orvex
{
namespace Serialization
{

// current is initialised from snapshots, so snapshots must stay declared before it.
CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* target)
    : target(target), current(snapshots.end()), count(0), maxCount(-1)
{
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    ClearHistory();
}

const CIncrementalMemDataObject* CIncrementalHistoryManager::GetCurrentSnapshot() const
{
    return current != snapshots.end() ? current->get() : nullptr;
}

bool CIncrementalHistoryManager::CanRedo() const
{
    return current != snapshots.end() && std::next(current) != snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const
{
    return current != snapshots.end() && current != snapshots.begin();
}

void CIncrementalHistoryManager::Redo()
{
    if (!CanRedo() || target == nullptr)
        return;
    // Must be read before the move, as undo is always possible afterwards. With snapshots A and B
    // and current at A, Redo reaches B and notifies both providers; from B to C in A, B, C it
    // notifies redo alone.
    const bool couldUndo = CanUndo();
    ++current;
    target->DeSerialize(**current);
    if (!CanRedo())
        redoChanged.Notify();
    if (!couldUndo)
        undoChanged.Notify();
}

void CIncrementalHistoryManager::Undo()
{
    if (!CanUndo() || target == nullptr)
        return;
    const bool couldRedo = CanRedo();
    --current;
    target->DeSerialize(**current);
    if (!CanUndo())
        undoChanged.Notify();
    if (!couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::SaveState()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    if (target == nullptr)
        return;
    const bool empty = current == snapshots.end();
    std::unique_ptr<CIncrementalMemDataObject> snapshot(
        new CIncrementalMemDataObject(empty ? nullptr : current->get()));
    target->Serialize(*snapshot);
    // Returning here also keeps the redo branch, since nothing has been removed yet.
    if (snapshot->IsUnchanged())
        return;

    if (!empty)
    {
        // With A, B, C, D and current at B, the branch is C and D: count goes from 4 to 2, and to
        // 3 once the new snapshot is added. The distance must be taken before the erase.
        const TSnapshots::iterator redoBranch = std::next(current);
        count -= static_cast<int>(std::distance(redoBranch, snapshots.end()));
        snapshots.erase(redoBranch, snapshots.end());
    }
    snapshots.push_back(std::move(snapshot));
    current = std::prev(snapshots.end());
    ++count;
    if (maxCount != -1 && count > maxCount)
        DropOldest();

    // Undo can only become possible here, never impossible: if it was possible, at least three
    // snapshots exist after the append and at most one is dropped.
    if (!couldUndo && CanUndo())
        undoChanged.Notify();
    if (couldRedo)
        redoChanged.Notify();
}

void CIncrementalHistoryManager::DropOldest()
{
    // Asked before pop_front, which invalidates an iterator to the first element. With a maximum
    // of 0 the new snapshot itself is dropped, and begin() of the empty list equals end(), the
    // mark of an empty history.
    const bool droppingCurrent = current == snapshots.begin();
    snapshots.pop_front();
    --count;
    if (!snapshots.empty())
        snapshots.front()->SetPrevious(nullptr);
    if (droppingCurrent)
        current = snapshots.begin();
}

void CIncrementalHistoryManager::UpdateCurrentState()
{
    if (target == nullptr)
        return;
    if (current == snapshots.end())
    {
        SaveState();
        return;
    }
    // Rewritten in place, so count, current and any redo branch stay as they are and no listener
    // is notified.
    CIncrementalMemDataObject& snapshot = **current;
    snapshot.Clear();
    snapshot.ResetUnchanged();
    target->Serialize(snapshot);
}

void CIncrementalHistoryManager::ClearHistory()
{
    // Read first, because both answers are false once the list is empty.
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    snapshots.clear();
    count = 0;
    current = snapshots.end();
    if (couldRedo)
        redoChanged.Notify();
    if (couldUndo)
        undoChanged.Notify();
}

Core::IEventProvider& CIncrementalHistoryManager::GetRedoChangedEventProvider()
{
    return redoChanged;
}

Core::IEventProvider& CIncrementalHistoryManager::GetUndoChangedEventProvider()
{
    return undoChanged;
}

} // namespace Serialization
} // namespace Orvex
