#pragma once

#include "core/Core/ILock.h"

#include <pthread.h>

namespace Orvex
{
namespace System
{

// A recursive mutex: the thread that holds it may lock it again, and every Lock needs its own
// Unlock before another thread can enter. Usable from any thread.
class CCriticalSection : public virtual Core::ILock
{
public:
    CCriticalSection();
    ~CCriticalSection() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock() override;
    void Unlock() override;
    // Locks without waiting: false, and nothing held, when another thread holds it. Where no
    // wait is allowed (the audio thread), the caller does its work later instead.
    bool TryLock();

private:
    pthread_mutex_t mutex;
};

} // namespace System
} // namespace Orvex
