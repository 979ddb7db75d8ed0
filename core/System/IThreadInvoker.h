#pragma once

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace System
{

// Runs commands on one given thread (a message loop, the main thread). Any thread may call it.
// With deleteAfter the invoker owns the command and deletes it once it has run or has been
// dropped; otherwise the caller keeps the command alive until it has run.
class IThreadInvoker
{
public:
    // Runs the command on the invoker's thread and returns once it has run: true when it ran,
    // false when the invoker could not run it (it is then deleted when deleteAfter is set).
    virtual bool InvokeSync(Core::ICommand* command, bool deleteAfter) = 0;
    // Hands the command over and returns at once; commands run in the order of handing over.
    virtual bool InvokeAsync(Core::ICommand* command, bool deleteAfter) = 0;
    virtual ~IThreadInvoker() {}
};

} // namespace System
} // namespace Orvex
