#include "core/System/CThread.h"

#include <errno.h>

#include <new>

namespace Orvex
{
namespace System
{

CThread::CThread(TThreadFunction function, void* userData, bool start)
    : handle(), userData(userData), function(function), hasThread(false),
      shared(std::make_shared<CShared>())
{
    if (start)
    {
        Start();
    }
}

CThread::~CThread()
{
    EndBeforeDestruction();
}

void CThread::EndBeforeDestruction()
{
    if (IsCurrentThread())
    {
        std::lock_guard<std::mutex> state(stateLock);
        pthread_detach(handle);
        hasThread = false;
        return;
    }
    Join(-1);
}

int CThread::Start()
{
    // The new thread's function may destroy this object: it starts only once Start has
    // released everything of the object (the locks below are released first).
    const std::shared_ptr<CShared> kept = shared;
    std::lock_guard<std::mutex> gate(kept->gate);
    std::lock_guard<std::mutex> joining(joinLock);
    pthread_t previous;
    bool reclaim;
    {
        std::lock_guard<std::mutex> state(stateLock);
        if (hasThread && shared->running.load())
        {
            return EBUSY;
        }
        previous = handle;
        reclaim = hasThread;
    }
    if (reclaim)
    {
        // The previous thread has left its function: reclaim it before replacing the handle.
        pthread_join(previous, nullptr);
        std::lock_guard<std::mutex> state(stateLock);
        hasThread = false;
    }
    // The new thread may ask IsCurrentThread at once; it waits on the state lock until the
    // handle has been stored.
    std::lock_guard<std::mutex> state(stateLock);
    CStart* start = new (std::nothrow) CStart{function, userData, shared};
    if (start == nullptr)
    {
        return ENOMEM;
    }
    shared->running.store(true);
    int result = pthread_create(&handle, nullptr, &CThread::Entry, start);
    if (result != 0)
    {
        shared->running.store(false);
        delete start;
        return result;
    }
    hasThread = true;
    return 0;
}

int CThread::Cancel()
{
    std::lock_guard<std::mutex> state(stateLock);
    if (!hasThread)
    {
        return ESRCH;
    }
    return pthread_cancel(handle);
}

bool CThread::IsCurrentThread() const
{
    std::lock_guard<std::mutex> state(stateLock);
    return hasThread && pthread_equal(pthread_self(), handle) != 0;
}

void CThread::Join(int timeoutMs)
{
    if (timeoutMs != -1)
    {
        return;
    }
    std::lock_guard<std::mutex> joining(joinLock);
    pthread_t target;
    {
        std::lock_guard<std::mutex> state(stateLock);
        if (!hasThread || pthread_equal(pthread_self(), handle) != 0)
        {
            return;
        }
        target = handle;
    }
    pthread_join(target, nullptr);
    std::lock_guard<std::mutex> state(stateLock);
    hasThread = false;
}

void* CThread::Entry(void* argument)
{
    // The thread keeps its own copy of what it needs: the function may destroy the object.
    std::unique_ptr<CStart> start(static_cast<CStart*>(argument));
    {
        std::lock_guard<std::mutex> passing(start->shared->gate);
    }
    if (start->function != nullptr)
    {
        start->function(start->userData);
    }
    start->shared->running.store(false);
    return nullptr;
}

} // namespace System
} // namespace Orvex
