#pragma once

namespace Orvex
{
namespace Core
{

// Something that can be told to run its listeners.
class INotify
{
public:
    virtual void Notify() = 0;
    virtual ~INotify() {}
};

} // namespace Core
} // namespace Orvex
