#pragma once

namespace Orvex
{
namespace Core
{

// A call without argument or result, usually bound to a member function (TCommand). Commands are
// the system's callbacks, event listeners, timer ticks and work posted to other threads; Execute
// runs on the caller's thread. Deleting a command never deletes the object it is bound to.
class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() {}
};

} // namespace Core
} // namespace Orvex
