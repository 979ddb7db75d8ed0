#include "datamodel/CCancellableCommand.h"

#include "core/Core/CAutoLock.h"
#include "core/System/IThreadInvoker.h"

#include <mutex>
#include <unordered_set>

namespace Orvex::DataModel
{

namespace
{

// Cancelled commands whose posts have not all run yet. A queue that is dropped unrun leaves
// them here, still reachable, rather than lost; they are never freed then, as an invoker that
// kept them may still run them.
struct CCancelledCommands
{
    std::mutex lock;
    std::unordered_set<const CCancellableCommand*> commands;
};

CCancelledCommands& GetCancelledCommands()
{
    // Never destroyed: a late run at process exit may still look for its command here.
    static CCancelledCommands* cancelled = new CCancelledCommands();
    return *cancelled;
}

} // namespace

CCancellableCommand::CCancellableCommand(Core::ICommand& target) : target(&target), references(1) {}

CCancellableCommand::~CCancellableCommand() {}

bool CCancellableCommand::PostTo(System::IThreadInvoker& invoker)
{
    ++references;
    if (!invoker.InvokeAsync(this, false))
    {
        Release();
        return false;
    }
    return true;
}

void CCancellableCommand::Execute()
{
    {
        Core::CAutoLock guard(lock);
        if (target != nullptr)
        {
            target->Execute();
        }
    }
    Release();
}

void CCancellableCommand::Cancel()
{
    {
        Core::CAutoLock guard(lock);
        target = nullptr;
    }
    {
        CCancelledCommands& cancelled = GetCancelledCommands();
        std::lock_guard<std::mutex> guard(cancelled.lock);
        cancelled.commands.insert(this);
    }
    Release();
}

void CCancellableCommand::Release()
{
    if (--references != 0)
    {
        return;
    }
    // Only a cancelled command reaches 0: the owner's reference goes last in Cancel or earlier.
    {
        CCancelledCommands& cancelled = GetCancelledCommands();
        std::lock_guard<std::mutex> guard(cancelled.lock);
        cancelled.commands.erase(this);
    }
    delete this;
}

} // namespace Orvex::DataModel
