#pragma once

namespace Orvex
{
namespace Core
{

class IEventProvider;

// Something that can be enabled or disabled, read-only. The enable-changed provider is notified
// only when the state actually changes, on the thread that changed it; it belongs to the object.
class IConstEnable
{
public:
    virtual bool IsEnabled() const = 0;
    virtual IEventProvider& GetEnableChangedEventProvider() = 0;
    virtual ~IConstEnable() {}
};

} // namespace Core
} // namespace Orvex
