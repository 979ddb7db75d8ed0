#pragma once

namespace Orvex
{
namespace Core
{

// An abstract lock, held through CAutoLock. Implementations say whether they may be entered
// again by the thread that holds them; Lock and Unlock are called in pairs on one thread.
class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() {}
};

} // namespace Core
} // namespace Orvex
