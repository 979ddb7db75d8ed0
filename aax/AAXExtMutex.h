#pragma once

// The owner-thread lock of the packet dispatcher: a thread that already holds it passes through
// without locking again, so a dispatcher operation reached again on the same thread neither
// deadlocks nor releases the outer hold. Callers unlock only when their own Lock answered true.

#include <atomic>
#include <pthread.h>
#include <thread>

class AAXExtMutex
{
public:
    AAXExtMutex();
    ~AAXExtMutex();
    AAXExtMutex(const AAXExtMutex&) = delete;
    AAXExtMutex& operator=(const AAXExtMutex&) = delete;

    // True when this call took the lock; false when it is absent or the caller already owns it.
    bool Lock();
    // Unlocks only when the calling thread is the owner.
    void Unlock();

private:
    pthread_mutex_t mutex;
    bool created;
    // Read by every thread that asks for the lock, written by its holder.
    std::atomic<std::thread::id> owner;
};
