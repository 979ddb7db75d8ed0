/*
 * Wraps a recursive pthread mutex; of its operations, only TryLock tells the caller how the call
 * went.
 */
#include "core/System/CCriticalSection.h"

namespace Orvex
{
namespace System
{

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // Relocking by the holder is defined only for this type, so it is chosen before the mutex is
    // made.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&mutex);
}

void CCriticalSection::Lock()
{
    pthread_mutex_lock(&mutex);
}

bool CCriticalSection::TryLock()
{
    return pthread_mutex_trylock(&mutex) == 0;
}

void CCriticalSection::Unlock()
{
    pthread_mutex_unlock(&mutex);
}

} // namespace System
} // namespace Orvex
