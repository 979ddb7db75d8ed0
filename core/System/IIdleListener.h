#pragma once

namespace Orvex
{
namespace System
{

// An object that the host's idle time is handed to, on the main thread.
class IIdleListener
{
public:
    virtual void OnIdle() = 0;
    virtual ~IIdleListener() {}
};

} // namespace System
} // namespace Orvex
