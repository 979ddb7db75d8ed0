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

private:
    pthread_mutex_t mutex;
};

} // namespace System
} // namespace Orvex
