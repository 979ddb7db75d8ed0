#pragma once

namespace Orvex::Core
{
class IEventProvider;
}

namespace Orvex::DataModel
{

// Something whose mapping can be turned around (links, connections, viewer mappings). The
// reverse-changed provider belongs to the object and is notified when the flag changes, on the
// thread that changed it.
class IReverse
{
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() const = 0;
    virtual Core::IEventProvider& GetReverseChangedEventProvider() = 0;
    virtual ~IReverse() {}
};

} // namespace Orvex::DataModel
