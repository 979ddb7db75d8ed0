#pragma once

// The thread invoker of every native widget and window: runs commands on the thread that owns
// the native object (the main thread), through that thread's run loop
// (performSelector:onThread:withObject:waitUntilDone:). Any thread may invoke; a call aimed at
// the target thread from the target thread itself with InvokeSync runs at once. Commands run
// under the execution lock, so CancelPendingCalls waits for a running command and no cancelled
// command ever starts. Lock order: execution lock, then set lock.

#include "core/Core/TOwnership.h"
#include "core/System/CCriticalSection.h"
#include "core/System/IThreadInvoker.h"

#include <Foundation/NSThread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace GUI
{

class COSXThreadInvoker : public System::IThreadInvoker
{
public:
    // The pending calls and the locks, shared with the callback objects still on their way, so
    // that a callback that arrives after the invoker is gone finds them and does nothing.
    struct CShared;

    // One per call.
    struct CallbackStruct
    {
        Core::TOwnership<Core::ICommand> command; // owned when the caller asked for deletion
        id callback; // the Cocoa callback object of this call, held until the record is done
        std::shared_ptr<CShared> invoker;
        uint64_t serial; // tells a record from a later one at the same address
        // Set once the command has run; shared with a caller that waits, which outlives the
        // record when the call is cancelled.
        std::shared_ptr<std::atomic<bool>> ran;
    };

    explicit COSXThreadInvoker(NSThread* thread = nullptr);
    ~COSXThreadInvoker() override;

    COSXThreadInvoker(const COSXThreadInvoker&) = delete;
    COSXThreadInvoker& operator=(const COSXThreadInvoker&) = delete;

    // The thread that runs the calls; null while the native object does not exist.
    void SetThread(NSThread* thread);

    // False, with an owned command deleted unrun, also when the target thread ended before it
    // could run the call or the call was cancelled while the caller waited.
    bool InvokeSync(Core::ICommand* command, bool deleteAfter) override;
    bool InvokeAsync(Core::ICommand* command, bool deleteAfter) override;

    // Forgets every call not yet run; owned commands of those calls are deleted unrun.
    void CancelPendingCalls();

    // Ours, for tests: the number of calls not yet run.
    int GetPendingCount() const;

private:
    bool Invoke(Core::ICommand* command, bool deleteAfter, bool wait);

    std::shared_ptr<CShared> shared;
};

struct COSXThreadInvoker::CShared
{
    std::set<CallbackStruct*> pending;
    System::CCriticalSection setLock;       // guards pending and thread
    System::CCriticalSection executionLock; // held while a call runs or calls are cancelled
    NSThread* thread = nullptr;             // retained
    uint64_t nextSerial = 1;
    // The thread running calls and how deeply (a call may wait for another on its own thread);
    // guarded by setLock.
    std::thread::id runningOn;
    int runningDepth = 0;

    // On the target thread, for the callback object of the record.
    void RunCallback(CallbackStruct* record, uint64_t serial);
    // Forgets every pending call; waits first for a call running on another thread.
    void CancelAll();
    void ClearPending(); // under setLock
    // Removes and frees the record when it is still pending; whether it was.
    bool ForgetUnrun(CallbackStruct* record, uint64_t serial);
};

} // namespace GUI
} // namespace Orvex
