#pragma once

namespace Orvex
{
namespace Core
{

// The period, in milliseconds, of an object that polls or steps on timer ticks.
class IRefreshTime
{
public:
    virtual void SetRefreshTime(int periodMs) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() {}
};

} // namespace Core
} // namespace Orvex
