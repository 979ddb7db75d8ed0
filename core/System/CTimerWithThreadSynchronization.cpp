#include "core/System/CTimerWithThreadSynchronization.h"

#include "core/Core/CAutoLock.h"

namespace Orvex
{
namespace System
{

using Core::CAutoLock;
using Core::ICommand;

// A tick handed to the invoker; owned by the invoker once posted.
class CTimerWithThreadSynchronization::CPostedTick : public virtual ICommand
{
public:
    CPostedTick(const std::shared_ptr<CLink>& link, ICommand* command)
        : link(link), command(command)
    {
    }

    void Execute() override
    {
        // Held while the tick runs, so that the owner cannot go away under it.
        std::lock_guard<std::recursive_mutex> lock(link->lock);
        if (link->owner != nullptr)
        {
            link->owner->RunTimerCommand(command);
        }
    }

private:
    std::shared_ptr<CLink> link;
    ICommand* command;
};

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::CThreadSyncCommandAdapter(
    ICommand* command, CTimerWithThreadSynchronization* owner)
    : command(command), owner(owner), ready(true), skipped(0)
{
}

CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::~CThreadSyncCommandAdapter() {}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::Execute()
{
    {
        CAutoLock guard(lock);
        if (!ready && skipped < kMaxSkippedTicks)
        {
            ++skipped;
            return;
        }
        ready = false;
        skipped = 0;
    }
    owner->Post(command);
}

void CTimerWithThreadSynchronization::CThreadSyncCommandAdapter::SetReady()
{
    CAutoLock guard(lock);
    ready = true;
}

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* provider,
                                                                 IThreadInvoker* invoker)
    : provider(provider), invoker(invoker), link(std::make_shared<CLink>())
{
    link->owner = this;
    adapters.reserve(100);
}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization()
{
    {
        // Waits for a posted tick that is running on another thread.
        std::lock_guard<std::recursive_mutex> lock(link->lock);
        link->owner = nullptr;
    }
    for (auto& item : adapters)
    {
        ICommand* adapter = item.second;
        if (provider != nullptr)
        {
            // Waits for a tick of the adapter that is running on the timing thread.
            provider->RemoveTimer(adapter, true);
        }
        else
        {
            delete adapter;
        }
    }
    adapters.clear();
}

void CTimerWithThreadSynchronization::AddTimer(int periodMs, ICommand* command)
{
    if (command == nullptr || periodMs < 0 || provider == nullptr)
    {
        return;
    }
    CThreadSyncCommandAdapter*& adapter = adapters[command];
    if (adapter == nullptr)
    {
        adapter = new CThreadSyncCommandAdapter(command, this);
    }
    provider->AddTimer(periodMs, adapter);
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand*& command, bool deleteCommand)
{
    auto found = adapters.find(command);
    if (found != adapters.end())
    {
        ICommand* adapter = found->second;
        adapters.erase(found);
        if (provider != nullptr)
        {
            provider->RemoveTimer(adapter, true);
        }
        else
        {
            delete adapter;
        }
    }
    if (deleteCommand && command != nullptr)
    {
        delete command;
        command = nullptr;
    }
}

void CTimerWithThreadSynchronization::RunTimerCommand(ICommand* command)
{
    if (command == nullptr)
    {
        return;
    }
    auto found = adapters.find(command);
    if (found == adapters.end())
    {
        return;
    }
    // Ready before the command runs: the next tick may post while this one is still running.
    found->second->SetReady();
    command->Execute();
}

void CTimerWithThreadSynchronization::Post(ICommand* command)
{
    if (invoker != nullptr)
    {
        invoker->InvokeAsync(new CPostedTick(link, command), true);
    }
}

} // namespace System
} // namespace Orvex
