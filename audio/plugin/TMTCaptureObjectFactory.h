#pragma once

#include "datamodel/TICaptureObjectFactory.h"
#include "core/Core/TValueFactory.h"
#include "core/Core/CEventProvider.h"
#include "core/Core/ILock.h"
#include "core/System/CMTEventProvider.h"

#include <atomic>

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// The published copy of one filter output (a curve, a surface or a text), shared between the
// publisher (the audio thread) and its readers (editor timers, the main thread). The held value
// is guarded by a lock that all factories of one instance share with the publisher (the
// instance's output lock, borrowed; none means no locking). Readers never touch the held value:
// CreateValue gives each one a copy of its own, taken under the lock. The value-changed event is
// a locked provider, notified by SetValue outside the lock and by the publisher while it holds
// the lock; its listeners should only record that a new value exists.
template <class T, class Info>
class TMTCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, Info>,
                                public virtual Core::ILock
{
public:
    typedef typename Core::TIConstValueFactory<T>::TCopy TCopy;

    TMTCaptureObjectFactory() : lock(nullptr), info(nullptr), captured(false) {}

    // Used only when a vector of factories reallocates: takes the other's description, a copy of
    // its value and its lock; the capture state and the listeners stay.
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory& other)
    {
        if (this != &other)
        {
            info = other.info;
            held.CopyFrom(other.held);
            lock = other.lock;
        }
        return *this;
    }
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() override { return valueChanged; }

    TCopy CreateValue() const override
    {
        CScopeLock guard(lock);
        return held.CreateValue();
    }

    // The description given by the collection; callers ask only once it is set.
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return *info; }
    const Info& GetInfo() const override { return *info; }

    void Lock() override
    {
        if (lock != nullptr)
            lock->Lock();
    }
    void Unlock() override
    {
        if (lock != nullptr)
            lock->Unlock();
    }

    void SetValue(T value) override
    {
        {
            CScopeLock guard(lock);
            held.SetValue(value);
        }
        valueChanged.Notify();
    }

    void BeginCapture() override
    {
        if (captured.exchange(true))
            return;
        beginCapture.Notify();
    }
    void EndCapture() override
    {
        if (!captured.exchange(false))
            return;
        endCapture.Notify();
    }
    bool IsCaptured() const override { return captured.load(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return endCapture; }

    // For the collection that builds the factory.
    void SetInfo(const Info& newInfo) { info = &newInfo; }
    void SetLock(Core::ILock* newLock) { lock = newLock; }

    // For the publisher, which holds the shared lock while it uses them: the held value and its
    // own (inner) event, and the reader-side event to notify afterwards.
    Core::TValueFactory<T, Core::CEventProvider>& GetHeld() { return held; }
    System::CMTEventProvider& GetValueChangedProvider() { return valueChanged; }

private:
    // Holds the shared lock, when there is one, for a scope.
    class CScopeLock
    {
    public:
        explicit CScopeLock(Core::ILock* lock) : lock(lock)
        {
            if (lock != nullptr)
                lock->Lock();
        }
        ~CScopeLock()
        {
            if (lock != nullptr)
                lock->Unlock();
        }
        CScopeLock(const CScopeLock&) = delete;
        CScopeLock& operator=(const CScopeLock&) = delete;

    private:
        Core::ILock* lock;
    };

    Core::TValueFactory<T, Core::CEventProvider> held;
    Core::ILock* lock;
    const Info* info;
    System::CMTEventProvider valueChanged;
    System::CMTEventProvider beginCapture;
    System::CMTEventProvider endCapture;
    std::atomic<bool> captured;
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
