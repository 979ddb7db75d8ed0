#include "tools/host/CSignalCleanup.h"

#include "tools/host/ErrorLines.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace PhaserHost
{

struct CSignalCleanup::CRegistration
{
    // Free (0), being filled (1) or naming a file the handler may remove (2). The handler reads
    // only registrations in state 2, whose fields are complete.
    std::atomic<int> state{0};
    int folder = -1;
    char name[kMaxNameBytes + 1] = {};
    // Set before the registration is published, never changed after.
    CRegistration* next = nullptr;
};

namespace
{

// Registrations are never freed: one that is given back is used again, so the list is as long
// as the most files registered at once, and the handler can walk it at any moment.
std::atomic<CSignalCleanup::CRegistration*> registrations{nullptr};
std::atomic<bool> lineOpen{false};

// The thread that handles the signals, and what came.
std::atomic<pid_t> mainThreadId{0};
std::atomic<pthread_t> mainThread{};
std::atomic<int> received{0};
std::atomic<int> firstSignal{0};
std::atomic<bool> graceful{false};
// Told on the watcher's thread when the first signal asks a graceful run to end.
std::atomic<void (*)()> signalNotice{nullptr};
// A CSignalCleanup exists: without one, holding the signals is no business of the files.
std::atomic<bool> active{false};
// Which of the signals have the handler (a signal ignored at start has not), by number.
std::atomic<uint64_t> handledMask{0};
// Wakes the watchdog from the handler (sem_post is async-signal-safe). Made once, never
// destroyed: a handler may still be posting on another thread as a run ends.
sem_t wake;
std::once_flag wakeMade;

// Main thread only.
bool holding = false;
sigset_t beforeHold;

pid_t CurrentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

// The signals whose default action ends the process and that come from outside it: a user, a
// timer, a resource limit (SIGPIPE and SIGXFSZ are ignored by the tool: the write fails and is
// reported). The faults (FaultName) are handled apart: the run cannot go on after one.
bool EndsTheProcess(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGTERM:
    case SIGUSR1:
    case SIGUSR2:
    case SIGALRM:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGIO:
    case SIGPWR:
    case SIGSTKFLT:
        return true;
    default:
        return signalNumber >= SIGRTMIN && signalNumber <= SIGRTMAX;
    }
}

// The signals of a fault, in the program or sent as one (kill -SEGV, abort()): the process ends
// by them whatever the handler does.
const char* FaultName(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    case SIGSYS:
        return "SIGSYS";
    default:
        return nullptr;
    }
}

// What the faults did before the handler: the default, or a handler of the sanitizers, which
// takes the fault once the temporary files are removed. Written before the handlers are
// installed, read by them.
struct sigaction beforeFault[CSignalCleanup::kSignalLimit];
// The stack the handlers run on, so that a fault of a stack that has overflowed is handled too.
// Made once, for the main thread, never freed.
const size_t kSignalStackBytes = 256 * 1024;
void* signalStack = nullptr;

// Where the handlers write: standard error, as it was before a library's lines were caught.
std::atomic<int> messageDescriptor{STDERR_FILENO};

void WriteText(const char* text)
{
    const ssize_t written = write(messageDescriptor.load(), text, strlen(text));
    (void)written;
}

// Async-signal-safe: the temporary files go, then the fault is answered as it would have been
// without the tool's handler, with its own signal (the exit status and any core dump tell it).
void OnFault(int signalNumber, siginfo_t*, void*)
{
    CSignalCleanup::RemoveTemporaryFiles();
    if (lineOpen.exchange(false))
    {
        WriteText("\n");
    }
    WriteText("phaser-host: ended by ");
    WriteText(FaultName(signalNumber));
    WriteText("\n");
    sigaction(signalNumber, &beforeFault[signalNumber], nullptr);
    // Delivered once the handler returns: a fault of an instruction would also come again there.
    raise(signalNumber);
}

void UseSignalStack()
{
    stack_t current{};
    if (sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0)
    {
        return; // the thread has one (the sanitizers make one)
    }
    if (signalStack == nullptr)
    {
        void* made = mmap(nullptr, kSignalStackBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        signalStack = made == MAP_FAILED ? nullptr : made;
    }
    if (signalStack != nullptr)
    {
        stack_t stack{};
        stack.ss_sp = signalStack;
        stack.ss_size = kSignalStackBytes;
        sigaltstack(&stack, nullptr);
    }
}

// A CPU-time limit whose soft and hard values are equal (ulimit -t) ends the process by SIGKILL
// with no SIGXCPU first: the soft limit is lowered, so that SIGXCPU comes first and the run ends
// by it, removing its temporary files. Two seconds where the limit allows: the system repeats
// SIGXCPU each second, and the second one ends an editor that is too busy to close on the first.
void LowerEqualCpuLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_CPU, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur == limit.rlim_max && limit.rlim_max >= 2)
    {
        limit.rlim_cur = limit.rlim_max - (limit.rlim_max >= 3 ? 2 : 1);
        setrlimit(RLIMIT_CPU, &limit);
    }
    else if (getrlimit(RLIMIT_CPU, &limit) == 0 && limit.rlim_max != RLIM_INFINITY &&
             limit.rlim_max <= 1 && limit.rlim_cur == limit.rlim_max)
    {
        // No soft limit below it is left to give SIGXCPU first: say so while it can be said.
        // (The temporary files have no name until the commit where the file system allows it:
        // the kill leaves none of them.)
        WriteText("phaser-host: warning: a processor-time limit of one second (ulimit -t 1) ends "
                  "the run by SIGKILL, which ends it without a word\n");
    }
}

sigset_t SignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber = 1; signalNumber < CSignalCleanup::kSignalLimit; ++signalNumber)
    {
        if (EndsTheProcess(signalNumber))
        {
            sigaddset(&set, signalNumber);
        }
    }
    return set;
}

uint64_t MaskBit(int signalNumber)
{
    return uint64_t(1) << unsigned(signalNumber - 1);
}

// Async-signal-safe.
[[noreturn]] void EndNow(int signalNumber)
{
    CSignalCleanup::RemoveTemporaryFiles();
    if (lineOpen.exchange(false))
    {
        WriteText("\n");
    }
    // The one signal of these that the user did not send: the run says why it ends.
    if (signalNumber == SIGXCPU)
    {
        WriteText("phaser-host: ended by SIGXCPU: the processor time limit is reached\n");
    }
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

void OnSignal(int signalNumber)
{
    const int saved = errno;
    // Only the main thread registers files and blocks the signals around its steps: a signal
    // that reached another thread is handled there, when the main thread lets it in.
    if (CurrentThreadId() != mainThreadId.load())
    {
        pthread_kill(mainThread.load(), signalNumber);
        errno = saved;
        return;
    }
    const int count = received.fetch_add(1) + 1;
    int none = 0;
    firstSignal.compare_exchange_strong(none, signalNumber);
    if (count == 1 && graceful.load())
    {
        sem_post(&wake);
        errno = saved;
        return;
    }
    EndNow(signalNumber);
}

} // namespace

// Ends the run when the main thread has not ended it within the grace period after the first
// signal: it sends the signal again, as a second one from the user would.
struct CSignalCleanup::CWatchdog
{
    explicit CWatchdog(double seconds) : grace(seconds), thread([this] { Watch(); }) {}
    ~CWatchdog()
    {
        {
            const std::lock_guard<std::mutex> guard(lock);
            quitting = true;
        }
        ended.notify_all();
        sem_post(&wake);
        thread.join();
    }
    void Watch()
    {
        const sigset_t set = SignalSet();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        while (sem_wait(&wake) != 0 && errno == EINTR)
        {
        }
        if (void (*notice)() = signalNotice.load())
        {
            notice();
        }
        std::unique_lock<std::mutex> guard(lock);
        if (!ended.wait_for(guard, std::chrono::duration<double>(grace),
                            [this] { return quitting; }))
        {
            pthread_kill(mainThread.load(), firstSignal.load());
        }
    }

    double grace;
    std::mutex lock;
    std::condition_variable ended;
    bool quitting = false; // under lock
    std::thread thread;
};

CSignalCleanup::CSignalCleanup(double graceSeconds)
{
    mainThreadId.store(CurrentThreadId());
    mainThread.store(pthread_self());
    received.store(0);
    firstSignal.store(0);
    graceful.store(graceSeconds > 0.0);
    if (graceSeconds > 0.0)
    {
        std::call_once(wakeMade, [] { sem_init(&wake, 0, 0); });
        // Posts left from an earlier run would wake the watchdog at once.
        while (sem_trywait(&wake) == 0)
        {
        }
        watchdog = std::make_unique<CWatchdog>(graceSeconds);
    }
    struct sigaction action
    {
    };
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    // Not restarted: a wait in progress comes back, so that the run sees the request.
    action.sa_flags = SA_NODEFER;
    uint64_t handled = 0;
    for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber)
    {
        if (!EndsTheProcess(signalNumber))
        {
            continue;
        }
        sigaction(signalNumber, nullptr, &previous[signalNumber]);
        if (previous[signalNumber].sa_handler != SIG_IGN)
        {
            sigaction(signalNumber, &action, nullptr);
            handled |= MaskBit(signalNumber);
        }
    }
    handledMask.store(handled);
    if ((handled & MaskBit(SIGXCPU)) != 0)
    {
        LowerEqualCpuLimit();
    }
    UseSignalStack();
    struct sigaction fault
    {
    };
    fault.sa_sigaction = &OnFault;
    sigemptyset(&fault.sa_mask);
    fault.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber)
    {
        if (FaultName(signalNumber) != nullptr)
        {
            sigaction(signalNumber, nullptr, &beforeFault[signalNumber]);
            // One ignored from the start stays so (a fault of an instruction ends the process
            // all the same).
            if (beforeFault[signalNumber].sa_handler != SIG_IGN)
            {
                sigaction(signalNumber, &fault, nullptr);
            }
        }
    }
    active.store(true);
}

CSignalCleanup::~CSignalCleanup()
{
    if (holding)
    {
        TakeHeldSignal();
    }
    if (holding && keepHeld)
    {
        // The run is complete: a signal from now to the exit is held, and the handler stays to
        // pass one that reaches another thread on to this one.
        graceful.store(false);
        watchdog.reset();
        return;
    }
    for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber)
    {
        if (EndsTheProcess(signalNumber))
        {
            sigaction(signalNumber, &previous[signalNumber], nullptr);
        }
        else if (FaultName(signalNumber) != nullptr)
        {
            sigaction(signalNumber, &beforeFault[signalNumber], nullptr);
        }
    }
    handledMask.store(0);
    active.store(false);
    if (holding)
    {
        pthread_sigmask(SIG_SETMASK, &beforeHold, nullptr);
        holding = false;
    }
    graceful.store(false);
    watchdog.reset();
}

void CSignalCleanup::SetSignalNotice(void (*notice)())
{
    signalNotice.store(notice);
}

int CSignalCleanup::GetSignal()
{
    return firstSignal.load();
}

CSignalCleanup::CRegistration* CSignalCleanup::RegisterTemporaryFile(int folder,
                                                                     const std::string& name)
{
    if (folder < 0 || name.empty() || name.size() > kMaxNameBytes)
    {
        return nullptr;
    }
    CRegistration* registration = nullptr;
    for (CRegistration* r = registrations.load(); r != nullptr && registration == nullptr;
         r = r->next)
    {
        int expected = 0;
        if (r->state.compare_exchange_strong(expected, 1))
        {
            registration = r;
        }
    }
    const bool fresh = registration == nullptr;
    if (fresh)
    {
        registration = new CRegistration;
        registration->state.store(1);
    }
    registration->folder = folder;
    memcpy(registration->name, name.c_str(), name.size() + 1);
    registration->state.store(2);
    if (fresh)
    {
        registration->next = registrations.load();
        while (!registrations.compare_exchange_weak(registration->next, registration))
        {
        }
    }
    return registration;
}

void CSignalCleanup::UnregisterTemporaryFile(CRegistration* registration)
{
    if (registration != nullptr)
    {
        registration->state.store(0);
    }
}

void CSignalCleanup::RemoveTemporaryFiles()
{
    for (CRegistration* r = registrations.load(); r != nullptr; r = r->next)
    {
        if (r->state.load() == 2)
        {
            unlinkat(r->folder, r->name, 0);
        }
    }
}

CSignalCleanup::CBlockSignals::CBlockSignals()
{
    const sigset_t set = SignalSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous);
}

CSignalCleanup::CBlockSignals::~CBlockSignals()
{
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void CSignalCleanup::HoldSignals()
{
    if (!holding && active.load())
    {
        const sigset_t set = SignalSet();
        pthread_sigmask(SIG_BLOCK, &set, &beforeHold);
        holding = true;
    }
}

int CSignalCleanup::TakeHeldSignal()
{
    int first = 0;
    sigset_t pending;
    sigemptyset(&pending);
    if (!holding || sigpending(&pending) != 0)
    {
        return 0;
    }
    for (int signalNumber = 1; signalNumber < kSignalLimit; ++signalNumber)
    {
        // A signal ignored from the start is kept pending while blocked; it stays ignored.
        if (sigismember(&pending, signalNumber) && (handledMask.load() & MaskBit(signalNumber)))
        {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, signalNumber);
            const timespec now = {0, 0};
            if (sigtimedwait(&only, nullptr, &now) == signalNumber && first == 0)
            {
                first = signalNumber;
            }
        }
    }
    return first;
}

void CSignalCleanup::EndBySignal(int signalNumber)
{
    // Not from a handler: the libraries' last lines can still be shown.
    EndStandardErrorCapture();
    EndNow(signalNumber);
}

void CSignalCleanup::KeepHeldUntilExit()
{
    keepHeld = true;
}

bool CSignalCleanup::IsHandled(int signalNumber)
{
    return EndsTheProcess(signalNumber);
}

void CSignalCleanup::SetLineOpen(bool open)
{
    lineOpen.store(open);
}

bool CSignalCleanup::TakeLineOpen()
{
    return lineOpen.exchange(false);
}

void CSignalCleanup::SetMessageDescriptor(int descriptor)
{
    messageDescriptor.store(descriptor >= 0 ? descriptor : STDERR_FILENO);
}

int CSignalCleanup::GetMessageDescriptor()
{
    return messageDescriptor.load();
}

} // namespace PhaserHost
