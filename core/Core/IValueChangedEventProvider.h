#pragma once

namespace Orvex
{
namespace Core
{

class IEventProvider;

// Anything whose value can change: its listeners run, on the thread that changed the value,
// each time the value changes. The provider belongs to the object and lives as long as it.
class IValueChangedEventProvider
{
public:
    virtual IEventProvider& GetValueChangedEventProvider() = 0;
    virtual ~IValueChangedEventProvider() {}
};

} // namespace Core
} // namespace Orvex
