#pragma once

namespace Orvex::Core
{
class IEventProvider;
}

namespace Orvex::DataModel
{

// Read-only description of a published object: its name, its comment and the event that
// announces every change of the description. The texts stay with the description. Used on the
// thread that owns the described object.
class IConstObjectInfo
{
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetComment() const = 0;
    // The provider belongs to the description; listeners may be added through a read-only view.
    virtual Core::IEventProvider& GetInfoChangedEventProvider() const = 0;
    virtual ~IConstObjectInfo() {}
};

} // namespace Orvex::DataModel
