#pragma once

#include "core/Core/IDirty.h"

#include <atomic>

namespace Orvex::Core
{

// A change flag, clean at construction. The flag is atomic so that a reader on another thread
// never sees a torn or stale write; copies take the flag's current state.
class CDirty : public virtual IDirty
{
public:
    CDirty() : dirty(false) {}
    CDirty(const CDirty& other) : IDirty(), dirty(other.IsDirty()) {}
    CDirty& operator=(const CDirty& other)
    {
        dirty.store(other.IsDirty(), std::memory_order_relaxed);
        return *this;
    }

    bool IsDirty() const override { return dirty.load(std::memory_order_relaxed); }
    void ClearDirty() override { dirty.store(false, std::memory_order_relaxed); }
    virtual void SetDirty() { dirty.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> dirty;
};

} // namespace Orvex::Core
