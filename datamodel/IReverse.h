#pragma once

namespace Orvex::Core
{
class IEventProvider;
}

namespace Orvex::DataModel
{

// A direction switch: viewers map their low position to the high end of the range, links invert
// what they pass on. The reverse-changed provider is notified only when the flag changes; it
// belongs to the object. Used on the thread that owns the object.
class IReverse
{
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider& GetReverseChangedEventProvider() = 0;
    virtual ~IReverse() {}
};

} // namespace Orvex::DataModel
