#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TIConnect.h"

namespace Orvex
{
namespace Core
{

// A borrowed pointer that a deferred connect command can re-point: the before-change event fires
// while the old object is still held, the after-change event once the new one is. It owns neither
// the object nor its listeners. One thread at a time.
template <class T> class TConnectablePointer : public virtual TIConnect<T>
{
public:
    explicit TConnectablePointer(T& initial) : pointer(&initial) {}
    ~TConnectablePointer() override {}

    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;

    void Connect(T& source) override
    {
        beforeChange.Notify();
        pointer = &source;
        afterChange.Notify();
    }

    T& Get() const { return *pointer; }
    IEventProvider& GetBeforeChangeEventProvider() { return beforeChange; }
    IEventProvider& GetAfterChangeEventProvider() { return afterChange; }

private:
    T* pointer;
    CEventProvider beforeChange;
    CEventProvider afterChange;
};

} // namespace Core
} // namespace Orvex
