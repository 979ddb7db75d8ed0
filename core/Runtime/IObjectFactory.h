#pragma once

namespace Orvex
{
namespace Runtime
{

// Creates objects from a class id and the id of the interface the caller wants (either an
// interface id or the class id itself, for the class). The caller owns a returned object and
// deletes it through the virtual destructor of the interface it asked for. Factories are only
// read after load, from any thread.
class IObjectFactory
{
public:
    // A new object as a pointer to the requested interface (or class), or null.
    virtual void* CreateObject(const char* classId, const char* interfaceId) = 0;
    // CreateObject(classId, classId): the object as its own class.
    virtual void* CreateClassObject(const char* classId) = 0;
    virtual ~IObjectFactory() = default;
};

} // namespace Runtime
} // namespace Orvex
