#include "core/System/CEvent.h"

#include "core/System/WaitDeadline.h"

#include <errno.h>

namespace Orvex
{
namespace System
{

CEvent::CEvent(bool signalled) : signalled(signalled)
{
    InitMonotonicCondition(condition);
    pthread_mutex_init(&mutex, nullptr);
}

CEvent::~CEvent()
{
    pthread_cond_destroy(&condition);
    pthread_mutex_destroy(&mutex);
}

bool CEvent::Set()
{
    pthread_mutex_lock(&mutex);
    signalled = true;
    const int result = pthread_cond_broadcast(&condition);
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

bool CEvent::Reset()
{
    pthread_mutex_lock(&mutex);
    signalled = false;
    pthread_mutex_unlock(&mutex);
    return true;
}

bool CEvent::Wait(int timeoutMs)
{
    pthread_mutex_lock(&mutex);
    int result = 0;
    if (!signalled)
    {
        if (timeoutMs < 0)
        {
            while (!signalled && result == 0)
                result = pthread_cond_wait(&condition, &mutex);
        }
        else
        {
            // A wake-up that finds the flag clear is spurious (or a Set undone by Reset):
            // keep waiting until the same deadline.
            const timespec deadline = WaitDeadline(MonotonicNow(), timeoutMs);
            while (!signalled && result == 0)
                result = pthread_cond_timedwait(&condition, &mutex, &deadline);
            if (result == ETIMEDOUT)
                result = 0;
        }
    }
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

} // namespace System
} // namespace Orvex
