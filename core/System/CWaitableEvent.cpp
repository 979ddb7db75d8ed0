#include "core/System/CWaitableEvent.h"

#include "core/System/WaitDeadline.h"

#include <errno.h>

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
    else if (timeoutMs < 0)
    {
        // The pthread signal may wake more than one waiter: only the first to get the mutex
        // finds the flag set, the others wait again.
        while (!signalled && result == 0)
            result = pthread_cond_wait(&condition, &mutex);
        if (result == 0)
            signalled = false;
    }
    else
    {
        // A Set that ends a timed wait is left pending: the next wait of any kind returns at
        // once and takes it, so a waiter that loops on timed waits never misses a signal.
        const timespec deadline = WaitDeadline(MonotonicNow(), timeoutMs);
        while (!signalled && result == 0)
            result = pthread_cond_timedwait(&condition, &mutex, &deadline);
        if (result == ETIMEDOUT)
            result = 0;
    }
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

} // namespace System
} // namespace Orvex
