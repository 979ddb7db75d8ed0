#pragma once

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace System
{

// Calls commands periodically on the provider's thread. A timer is identified by its command,
// which the provider never owns: it must stay valid until its timer is removed.
class ITimerProvider
{
public:
    // From now on calls command->Execute() every periodMs milliseconds.
    virtual void AddTimer(int periodMs, Core::ICommand* command) = 0;
    // Stops the command's timer; with deleteCommand also deletes the command and nulls the
    // caller's pointer. A command without a timer changes nothing but the deletion.
    virtual void RemoveTimer(Core::ICommand*& command, bool deleteCommand) = 0;
    virtual ~ITimerProvider() {}
};

} // namespace System
} // namespace Orvex
