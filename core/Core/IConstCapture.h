#pragma once

namespace Orvex
{
namespace Core
{

class IEventProvider;

// The capture state of an interactive value, read side: whether a user gesture on it is under
// way, with events when one begins and ends. The providers belong to the object.
class IConstCapture
{
public:
    virtual IEventProvider& GetBeginCaptureEventProvider() = 0;
    virtual IEventProvider& GetEndCaptureEventProvider() = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() {}
};

} // namespace Core
} // namespace Orvex
