#pragma once

#include <pthread.h>

namespace Orvex
{
namespace System
{

// An automatic-reset event: a Set wakes one waiter, and a wait that finds the event set
// consumes the signal. Two Sets before a wait count as one. Any thread may call Set and Wait
// while the event exists; the event must outlive every thread that can still set it.
class CWaitableEvent
{
public:
    explicit CWaitableEvent(bool signalled);
    virtual ~CWaitableEvent();

    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;

    // Sets the flag and wakes one waiter; true when the wake-up call succeeded.
    bool Set();
    // Waits until the flag is set; timeoutMs < 0 waits without limit. A timed wait that runs out
    // of time also answers true. The flag is consumed when it was already set on entry or by an
    // unlimited wait; a Set that ends a timed wait stays pending for the next wait.
    bool Wait(int timeoutMs);

private:
    pthread_cond_t condition;
    pthread_mutex_t mutex;
    bool signalled; // guarded by mutex
};

} // namespace System
} // namespace Orvex
