/*
 * Keeps a flag under a mutex and pairs it with a condition variable, so that Set releases current
 * waiters and later ones find the flag still up.
 */
#include "core/System/CEvent.h"

#include "core/System/WaitDeadline.h"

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
    // Changing the flag under the mutex keeps a wake-up from falling between a waiter's check and
    // its sleep.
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
    const int result = WaitForFlag(condition, mutex, signalled, timeoutMs);
    pthread_mutex_unlock(&mutex);
    return result == 0;
}

} // namespace System
} // namespace Orvex
