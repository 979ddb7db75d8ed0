#pragma once

#include "core/Core/ICommand.h"
#include "core/System/CCriticalSection.h"

#include <atomic>

namespace Orvex::System
{
class IThreadInvoker;
}

namespace Orvex::DataModel
{

// A command posted, over and over, to another thread's invoker on behalf of an owner that may go
// away while posts are still queued. Each run calls the owner's command unless the owner has
// cancelled; posting allocates nothing. The invoker never owns it: it deletes itself once it is
// cancelled and every queued post has run. A queue that is dropped without running its posts
// leaves it alive, kept in a list of cancelled commands: memory is held, but nothing ever calls
// into the destroyed owner.
class CCancellableCommand : public virtual Core::ICommand
{
public:
    // target is the owner's command, borrowed until Cancel.
    explicit CCancellableCommand(Core::ICommand& target);

    CCancellableCommand(const CCancellableCommand&) = delete;
    CCancellableCommand& operator=(const CCancellableCommand&) = delete;

    // Queues a run on the invoker; false when the invoker refused it.
    bool PostTo(System::IThreadInvoker& invoker);

    // Run by the invoker: calls the target unless cancelled.
    void Execute() override;

    // Called once by the owner in place of delete: after it returns the target is never called
    // again. A run under way on another thread is waited for, so the owner does not cancel from
    // a thread that such a run may be waiting for.
    void Cancel();

private:
    ~CCancellableCommand() override;
    void Release();

    System::CCriticalSection lock;
    Core::ICommand* target;
    // One for the owner, one per queued post.
    std::atomic<int> references;
};

} // namespace Orvex::DataModel
