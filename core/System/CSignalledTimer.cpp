#include "core/System/CSignalledTimer.h"

#include "core/System/ITimerProvider.h"

#include <mutex>

namespace Orvex
{
namespace System
{

namespace
{

std::atomic<void (*)()> waker{nullptr};
// Something was signalled since the last ArmSignalled; everyone: for every timer.
std::atomic<bool> anyNews{false};
std::atomic<bool> everyone{false};

std::mutex& ListLock()
{
    static std::mutex lock;
    return lock;
}

CSignalledTimer*& ListHead()
{
    static CSignalledTimer* head = nullptr;
    return head;
}

} // namespace

CSignalledTimer::CSignalledTimer(ITimerProvider* provider, Core::ICommand* command, int periodMs)
    : provider(provider), command(command), period(periodMs), started(false), onProvider(false),
      news(false), previous(nullptr), next(nullptr)
{
    std::lock_guard<std::mutex> guard(ListLock());
    next = ListHead();
    if (next != nullptr)
    {
        next->previous = this;
    }
    ListHead() = this;
}

CSignalledTimer::~CSignalledTimer()
{
    Stop();
    std::lock_guard<std::mutex> guard(ListLock());
    (previous != nullptr ? previous->next : ListHead()) = next;
    if (next != nullptr)
    {
        next->previous = previous;
    }
}

void CSignalledTimer::Start()
{
    if (!started.exchange(true))
    {
        Arm();
    }
}

void CSignalledTimer::Stop()
{
    started = false;
    onProvider.store(false);
    if (provider != nullptr)
    {
        Core::ICommand* self = this;
        provider->RemoveTimer(self, false);
    }
}

bool CSignalledTimer::IsStarted() const
{
    return started;
}

void CSignalledTimer::SetPeriod(int periodMs)
{
    period = periodMs;
    if (started && onProvider.load() && provider != nullptr)
    {
        Core::ICommand* self = this;
        provider->RemoveTimer(self, false);
        provider->AddTimer(period.load(), this);
    }
}

int CSignalledTimer::GetPeriod() const
{
    return period;
}

void CSignalledTimer::Signal()
{
    // Off the provider, the tick that took it off saw no news: this is the first since.
    if (!news.exchange(true) && !onProvider.load())
    {
        NoteNews();
    }
}

void CSignalledTimer::SignalAll()
{
    everyone.store(true);
    NoteNews();
}

void CSignalledTimer::NoteNews()
{
    // Without a waker no timer comes off, and nothing is noted for a later one.
    void (*wake)() = waker.load();
    if (wake != nullptr && !anyNews.exchange(true))
    {
        wake();
    }
}

void CSignalledTimer::SetWaker(void (*wake)())
{
    waker.store(wake);
    if (wake == nullptr)
    {
        // Timers that came off go back: nobody would put them back any more.
        SignalAll();
        ArmSignalled();
    }
}

void CSignalledTimer::ArmSignalled()
{
    if (!anyNews.exchange(false))
    {
        return;
    }
    const bool all = everyone.exchange(false);
    std::lock_guard<std::mutex> guard(ListLock());
    for (CSignalledTimer* timer = ListHead(); timer != nullptr; timer = timer->next)
    {
        if (timer->started && !timer->onProvider.load() && (all || timer->news.load()))
        {
            timer->Arm();
        }
    }
}

void CSignalledTimer::Arm()
{
    onProvider.store(true);
    if (provider != nullptr)
    {
        provider->AddTimer(period.load(), this);
    }
}

void CSignalledTimer::Execute()
{
    news.store(false);
    if (command != nullptr)
    {
        command->Execute();
    }
    if (!started || waker.load() == nullptr)
    {
        return;
    }
    // Taken off first, then news looked for: a Signal meanwhile either sees it off (and has it
    // put back) or is seen here.
    onProvider.store(false);
    if (news.load())
    {
        onProvider.store(true);
        return;
    }
    Core::ICommand* self = this;
    provider->RemoveTimer(self, false);
}

} // namespace System
} // namespace Orvex
