#pragma once

namespace Orvex
{
namespace Core
{

// What links, connections, wrappers and computed objects offer their owner: Disconnect drops
// every connection the object made to its sources and targets (listeners it registered,
// pointers it kept). Calling it again changes nothing.
class IDisconnect
{
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() {}
};

} // namespace Core
} // namespace Orvex
