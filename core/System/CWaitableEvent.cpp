#include "core/System/CWaitableEvent.h"

#include "core/System/WaitDeadline.h"

namespace Orvex
{
namespace System
{

CWaitableEvent::CWaitableEvent(bool signalled) : signalled(signalled)
{
    InitMonotonicCondition(condition);
    pthread_mutex_init(&mutex, nullptr);
}

CWaitableEvent::~CWaitableEvent()
{
    pthread_cond_destroy(&condition);
    pthread_mutex_destroy(&mutex);
}

bool CWaitableEvent::Set()
{
    pthread_mutex_lock(&mutex);
    signalled = true;
    const int result = pthread_cond_signal(&condition);
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

bool CWaitableEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(&mutex);
    int result = 0;
    if (signalled)
    {
        signalled = false;
    }
    else
    {
        result = WaitForFlag(condition, mutex, signalled, timeoutMs);
        // The pthread signal may wake more than one waiter: only the first to get the mutex
        // finds the flag set and takes it, the others wait again. A Set that ends a timed wait
        // is left pending instead: the next wait of any kind returns at once and takes it, so a
        // waiter that loops on timed waits never misses a signal.
        if (timeoutMs < 0 && result == 0)
            signalled = false;
    }
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

} // namespace System
} // namespace Orvex
