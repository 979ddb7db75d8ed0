#pragma once

#include <pthread.h>

namespace Orvex
{
namespace System
{

// A manual-reset event: once set it satisfies every wait, and wakes every waiter, until Reset.
// Set, Reset and Wait may be called from any thread while the event exists; the event must
// outlive every thread that can still set it.
class CEvent
{
public:
    explicit CEvent(bool signalled);
    virtual ~CEvent();

    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Sets the flag and wakes every waiter; true when the wake-up call succeeded.
    bool Set();
    // Clears the flag; always true.
    bool Reset();
    // Waits until the flag is set; timeoutMs < 0 waits without limit. A timed wait that runs out
    // of time also answers true; false only when the system's wait call fails. Never clears the
    // flag.
    bool Wait(int timeoutMs);

private:
    pthread_cond_t condition;
    pthread_mutex_t mutex;
    bool signalled; // guarded by mutex
};

} // namespace System
} // namespace Orvex
