#pragma once

#include <atomic>

namespace Orvex
{
namespace Core
{

// One holder's handle on a process-wide instance of T shared by reference count: the first
// holder that acquires creates the instance, the last holder destroyed deletes it, and a later
// acquisition creates a new one. Each holder keeps its own lock; the count and the instance
// pointer are changed under one process-wide lock as well, so that holders of different owners
// acquiring or releasing at the same moment on different threads keep them consistent.
// Any thread may acquire; the holder's destructor must not run on a thread of the instance.
template <class T, class TLock> class TSingletonInstance
{
public:
    TSingletonInstance() : acquired(false) {}
    virtual ~TSingletonInstance() { Release(); }

    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // Acquires on the first call of this holder; answers the process-wide instance.
    T* GetInstance()
    {
        if (!acquired.load())
        {
            lock.Lock();
            if (!acquired.load())
            {
                TLock& shared = ProcessLock();
                shared.Lock();
                if (count++ == 0)
                    instance.store(CreateInstance());
                shared.Unlock();
                acquired.store(true);
            }
            lock.Unlock();
        }
        return instance.load();
    }

    bool IsAcquired() const { return acquired.load(); }

    // The number of holders that have acquired, and the instance (null when none): for checks.
    static int GetHoldersCount()
    {
        TLock& shared = ProcessLock();
        shared.Lock();
        const int result = count;
        shared.Unlock();
        return result;
    }
    static T* PeekInstance() { return instance.load(); }

protected:
    // Creates the process-wide instance (T::CreateInstance unless overridden).
    virtual T* CreateInstance() { return T::CreateInstance(); }

private:
    void Release()
    {
        lock.Lock();
        if (acquired.load())
        {
            acquired.store(false);
            T* dead = nullptr;
            TLock& shared = ProcessLock();
            shared.Lock();
            if (--count == 0)
                dead = instance.exchange(nullptr);
            shared.Unlock();
            // Deleted outside the process-wide lock: the instance may wait for its own thread.
            delete dead;
        }
        lock.Unlock();
    }

    static TLock& ProcessLock()
    {
        static TLock processLock;
        return processLock;
    }

    std::atomic<bool> acquired;
    TLock lock;

    static inline int count = 0;
    static inline std::atomic<T*> instance{nullptr};
};

} // namespace Core
} // namespace Orvex
