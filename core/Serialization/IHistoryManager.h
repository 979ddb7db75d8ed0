#pragma once

namespace Orvex
{
namespace Core
{
class IEventProvider;
}

namespace Serialization
{

// An undo history: snapshots of one object's state and moves between them. Called from one
// thread at a time, chosen by the owner; listeners run on the calling thread.
class IHistoryManager
{
public:
    // A snapshot follows the current one.
    virtual bool CanRedo() const = 0;
    // There is a current snapshot and it is not the oldest.
    virtual bool CanUndo() const = 0;
    // Move one snapshot forward or back and load it into the object.
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // Takes a snapshot of the object after the current one (dropped when nothing changed).
    virtual void SaveState() = 0;
    // Rewrites the current snapshot from the object in place.
    virtual void UpdateCurrentState() = 0;
    // Deletes every snapshot.
    virtual void ClearHistory() = 0;
    // Notified when CanRedo, respectively CanUndo, may have changed.
    virtual Core::IEventProvider& GetRedoChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetUndoChangedEventProvider() = 0;
    virtual ~IHistoryManager() {}
};

} // namespace Serialization
} // namespace Orvex
