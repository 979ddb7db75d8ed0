#pragma once

// What a signal that would end the process (an interrupt, a termination request, a hang-up, a
// quit, a timer, a CPU limit, a user's or a real-time signal: IsHandled) does to a run, and the
// temporary files that must not outlive it. While a CSignalCleanup exists:
// - a render ends at once: every registered temporary file is removed and the process ends as
//   the signal itself would end it (the shell sees 128 + the signal's number);
// - a run given a grace period (the editor) is asked to end by the first signal (GetSignal),
//   and ends as above when it has not done so within the grace period (long work that does not
//   look at the request), or at once on a second signal;
// - from HoldSignals on (the outputs being renamed into place) the signals wait: the run
//   completes, and TakeHeldSignal tells what came meanwhile.
// A fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS: in the program, or sent as
// one) removes every registered temporary file, says so in one line, and ends the process as it
// would have ended without the handler (by the signal, or by the sanitizers' report): the handler
// runs on a stack of its own on the main thread, so that a stack overflow is handled too. A
// CPU-time limit whose soft and hard values are equal is lowered (by two seconds where it allows,
// else one), so that SIGXCPU comes before the SIGKILL of the hard limit.
// A signal the process was started ignoring (nohup, a background job) stays ignored. A signal
// that reaches another thread is passed on to the thread that made the CSignalCleanup (the main
// thread), which does all of the above. Register and unregister on the main thread; the removal
// is async-signal-safe.

#include <signal.h>

#include <memory>
#include <string>

namespace PhaserHost
{

class CSignalCleanup
{
public:
    // Installs the handlers; the previous ones come back with the destructor. graceSeconds 0:
    // the first signal ends the run at once.
    explicit CSignalCleanup(double graceSeconds = 0.0);
    ~CSignalCleanup();
    CSignalCleanup(const CSignalCleanup&) = delete;
    CSignalCleanup& operator=(const CSignalCleanup&) = delete;

    // The signal that asked the run to end; 0 while none has.
    static int GetSignal();
    // Called on another thread (not in the handler) once the first signal has asked a run given
    // a grace period to end: a run that sleeps until something happens is woken by it.
    static void SetSignalNotice(void (*notice)());

    // A registered temporary file: the name of a file in a folder open as a descriptor.
    struct CRegistration;
    // Registers name (short: at most kMaxNameBytes) in the folder; null for a longer name.
    // There is no limit on how many are registered at once. Call with the signals blocked
    // (CBlockSignals) from before the file is made, so that no signal falls between the two.
    static CRegistration* RegisterTemporaryFile(int folder, const std::string& name);
    static void UnregisterTemporaryFile(CRegistration* registration);
    static const size_t kMaxNameBytes = 63;
    // Removes every registered file. Async-signal-safe.
    static void RemoveTemporaryFiles();

    // Blocks the signals on the calling thread for its lifetime: a signal that comes meanwhile
    // is handled when it ends.
    class CBlockSignals
    {
    public:
        CBlockSignals();
        ~CBlockSignals();
        CBlockSignals(const CBlockSignals&) = delete;
        CBlockSignals& operator=(const CBlockSignals&) = delete;

    private:
        sigset_t previous;
    };

    // Blocks the signals on the calling thread until TakeHeldSignal (or the destructor): from
    // the first rename of the outputs to the end of the run.
    static void HoldSignals();
    // Takes the signals held since HoldSignals and answers the first; 0 when none came. The
    // signals stay blocked until the destructor: the run is complete, and ends as it would have.
    static int TakeHeldSignal();
    // Removes every registered file and ends the process by the signal. Main thread.
    [[noreturn]] static void EndBySignal(int signalNumber);
    // For a run that held the signals and is complete: the destructor leaves them held, so that
    // one that comes between the report and the exit cannot end the process by its default.
    // Only for the process's last CSignalCleanup, which ends with the process.
    void KeepHeldUntilExit();
    // Whether the signal is one a CSignalCleanup handles.
    static bool IsHandled(int signalNumber);

    // A line left open on the terminal (a progress line) is ended by the signal's handler, so
    // that the shell's prompt starts on a line of its own.
    static void SetLineOpen(bool open);
    // Whether a line was left open; it is not any more (the caller ends it).
    static bool TakeLineOpen();

    // The descriptor the handlers' lines go to (standard error as it was while a library's
    // lines are caught; -1: standard error again). Async-signal-safe to read.
    static void SetMessageDescriptor(int descriptor);
    static int GetMessageDescriptor();

    static const int kSignalLimit = 65;

private:
    struct sigaction previous[kSignalLimit] = {};
    bool keepHeld = false;
    struct CWatchdog;
    std::unique_ptr<CWatchdog> watchdog;
};

} // namespace PhaserHost
