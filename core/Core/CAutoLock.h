#pragma once

#include "core/Core/ILock.h"

namespace Orvex
{
namespace Core
{

// Holds a lock for the lifetime of a scope. The lock is borrowed and must outlive the guard.
class CAutoLock
{
public:
    explicit CAutoLock(ILock& lock) : lock(lock) { lock.Lock(); }
    virtual ~CAutoLock() { lock.Unlock(); }

    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;

private:
    ILock& lock;
};

} // namespace Core
} // namespace Orvex
