#pragma once

#include <pthread.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace Orvex
{
namespace System
{

// A POSIX thread that runs a plain function once with a user pointer. One thread at a time:
// starting while the previous thread still runs is refused. Started, joined and destroyed by its
// owner; IsCurrentThread may be called from any thread.
class CThread
{
public:
    typedef int (*TThreadFunction)(void* userData);

    // With start, creates the thread at once as Start does. A null function gives a thread that
    // ends at once.
    CThread(TThreadFunction function, void* userData, bool start);

    // Creates the thread with default attributes; 0 on success, otherwise the error (EBUSY while
    // the previous thread still runs). A previous thread that has ended is joined first.
    virtual int Start();
    // Asks the thread to stop at its next cancellation point; ESRCH when there is none.
    virtual int Cancel();
    // True on the thread this object started, while that thread has not been joined.
    virtual bool IsCurrentThread() const;
    // With -1 waits until the thread has ended; any other timeout returns at once (timed joins
    // are not offered). Joining from the thread itself returns at once.
    virtual void Join(int timeoutMs);
    // Waits for a thread that still runs (unless called on it), so that it never outlives the
    // object; the owner normally stops and joins it first.
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

protected:
    // Waits for the thread unless called on it, where the thread is detached instead. For
    // destructors of derived classes, whose members the thread may still use.
    void EndBeforeDestruction();

private:
    // What the object shares with its thread, which may outlive the object when the function
    // destroys it: the running flag (the thread has not yet left its function), and the gate the
    // thread passes before its function runs, held by Start until it has let go of the object.
    struct CShared
    {
        std::atomic<bool> running{false};
        std::mutex gate;
    };
    // What a started thread is given: the function, its pointer and the shared state.
    struct CStart
    {
        TThreadFunction function;
        void* userData;
        std::shared_ptr<CShared> shared;
    };

    static void* Entry(void* argument);

    pthread_t handle;
    void* userData;
    TThreadFunction function;

    mutable std::mutex stateLock; // guards handle and hasThread
    std::mutex joinLock;          // one join (or start) at a time
    bool hasThread;               // a thread was created and has not been joined or detached
    std::shared_ptr<CShared> shared;
};

} // namespace System
} // namespace Orvex
