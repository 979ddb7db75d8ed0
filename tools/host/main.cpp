// phaser-host: describes the effect of a plug-in bundle, renders sound files through it and opens
// its editor, loading the bundle as a host does. Errors are one line on stderr and a non-zero exit
// status.

#include "tools/host/CCommandLine.h"
#include "tools/host/CEditorSession.h"
#include "tools/host/COutputFile.h"
#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/DescribeEffect.h"
#include "tools/host/ErrorLines.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/MessageText.h"
#include "tools/host/RunSteps.h"
#include "tools/host/SoundFormat.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace
{

// Every thread gets a stack of its own for the signal handlers: a thread whose stack overflows
// (a plug-in's, a library's) would otherwise fault again in the handler and end with no line.
// The program's pthread_create stands before the C library's for every library it loads, and
// starts each thread on one.
const size_t kThreadSignalStackBytes = 64 * 1024;

struct CThreadStart
{
    void* (*start)(void*);
    void* argument;
};

// Given back when the thread ends; it is switched off first, so that no signal finds it gone.
struct CThreadSignalStack
{
    void* memory = nullptr;
    ~CThreadSignalStack()
    {
        if (memory != nullptr)
        {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            sigaltstack(&off, nullptr);
            munmap(memory, kThreadSignalStackBytes);
        }
    }
};

thread_local CThreadSignalStack threadSignalStack;

void* StartWithSignalStack(void* given)
{
    const CThreadStart start = *static_cast<CThreadStart*>(given);
    delete static_cast<CThreadStart*>(given);
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
    {
        void* memory = mmap(nullptr, kThreadSignalStackBytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory != MAP_FAILED)
        {
            stack_t stack{};
            stack.ss_sp = memory;
            stack.ss_size = kThreadSignalStackBytes;
            if (sigaltstack(&stack, nullptr) == 0)
            {
                threadSignalStack.memory = memory;
            }
            else
            {
                munmap(memory, kThreadSignalStackBytes);
            }
        }
    }
    return start.start(start.argument);
}

// Standard input, output and error, where the tool was started with one closed (`2>&-`, some
// cron and service set-ups), are opened on /dev/null before anything else is opened: a file the
// run opens would otherwise become one of them, and a message or a library's line would be
// written into it. Run before main and the constructors of the program's own objects.
__attribute__((constructor(101))) void OpenClosedStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
    {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
        {
            // The lowest free descriptor: this one, since those below it are open.
            const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != descriptor)
            {
                close(opened);
            }
        }
    }
}

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument)
{
    using CCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const CCreate next = reinterpret_cast<CCreate>(dlsym(RTLD_NEXT, "pthread_create"));
    if (next == nullptr)
    {
        return EAGAIN;
    }
    auto* given = new (std::nothrow) CThreadStart{start, argument};
    if (given == nullptr)
    {
        return EAGAIN;
    }
    const int result = next(thread, attributes, &StartWithSignalStack, given);
    if (result != 0)
    {
        delete given;
    }
    return result;
}

namespace
{

// Every error, of the command line or of the run, exits with 1.
int Fail(const std::string& error)
{
    PhaserHost::PrintMessage(stderr, error);
    return 1;
}

// Writes text to standard output whole; a full disk or a closed pipe is an error, reported once.
int PrintOutput(const std::string& text)
{
    // What the libraries said before it comes first, as where both go to one file.
    PhaserHost::SettleStandardError();
    size_t done = 0;
    while (done < text.size())
    {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return Fail("cannot write the standard output: " +
                        PhaserHost::SystemText(written < 0 ? errno : EIO));
        }
        done += size_t(written);
    }
    return 0;
}

int Describe(const std::string& bundle)
{
    // Gathered first, so that a failed write is seen once, with its reason.
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr)
    {
        return Fail("cannot describe the bundle: " + PhaserHost::SystemText(errno));
    }
    std::string error;
    const bool described = PhaserHost::DescribeEffect(bundle, out, error);
    fclose(out);
    const std::string description(text, size);
    free(text);
    return described ? PrintOutput(description) : Fail(error);
}

} // namespace

namespace
{

const double kEditorGraceSeconds = 2.0;

std::string SignalName(int signalNumber)
{
    const char* name = sigabbrev_np(signalNumber);
    return name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signalNumber);
}

// What an exception that ended the run says, in one line.
std::string ExceptionText(std::exception_ptr thrown)
{
    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const std::bad_alloc&)
    {
        return "out of memory";
    }
    catch (const std::length_error&)
    {
        // A container asked for more than it can hold.
        return "out of memory";
    }
    catch (const std::system_error& failure)
    {
        const int code = failure.code().value();
        return code == EAGAIN || code == ENOMEM
                   ? "out of memory (" + failure.code().message() + ")"
                   : "the system refused: " + std::string(failure.what());
    }
    catch (const std::exception& failure)
    {
        return "internal error: " + std::string(failure.what());
    }
    catch (...)
    {
        // A library's own exception for memory it could not have (the skin reader's) is known
        // by the failed allocation before it.
        return PhaserHost::AllocationFailed() ? "out of memory"
                                              : "internal error: an exception of an unknown type";
    }
}

// Writes text to the descriptor the signal handlers write to, at once and without stdio, whose
// lock another thread may hold.
void WriteMessage(const char* text)
{
    const ssize_t written =
        write(PhaserHost::CSignalCleanup::GetMessageDescriptor(), text, strlen(text));
    (void)written;
}

// An exception that no catch takes (one thrown on another thread, or through a function that
// may throw none) ends the run as one that reaches main does: one line, the temporary files
// removed, status 1. Without one, terminate is a fault of the program: it ends by SIGABRT.
[[noreturn]] void OnTerminate()
{
    PhaserHost::CSignalCleanup::RemoveTemporaryFiles();
    // The libraries' lines before this one, and standard error itself again for what follows.
    PhaserHost::EndStandardErrorCapture();
    const std::exception_ptr thrown = std::current_exception();
    if (thrown == nullptr)
    {
        WriteMessage("phaser-host: internal error (terminate without an exception)\n");
        signal(SIGABRT, SIG_DFL);
        abort();
    }
    try
    {
        std::rethrow_exception(thrown);
    }
    catch (const std::bad_alloc&)
    {
        // Said without making a string: there may be no memory for one.
        WriteMessage("phaser-host: out of memory\n");
        _exit(1);
    }
    catch (...)
    {
    }
    try
    {
        WriteMessage(
            ("phaser-host: " + PhaserHost::PrintableText(ExceptionText(thrown)) + "\n").c_str());
    }
    catch (...)
    {
        WriteMessage("phaser-host: out of memory\n");
    }
    _exit(1);
}

#ifdef PHASER_HOST_TEST_HOOKS
// For tests: PHASER_HOST_TEST_FAIL="STEP:KIND" makes a failure of that kind at the first step of
// that name (RunSteps.h): an exception ("bad_alloc", "error"), one thrown on another thread
// ("thread"), a signal sent to the process ("SIGSEGV", "SIGABRT", ...), a fault of the program
// ("fault": a write to a page that may not be written, "overflow": a stack overflow, on a thread
// of its own: "thread-overflow") or work that
// never ends ("spin", for a CPU-time limit).
std::string failStep;
std::string failKind;

// Deeper without end, as far as the compiler can tell: the stack overflows.
volatile bool deeper = true;

int Deeper(int depth)
{
    volatile char room[4096];
    room[0] = char(depth);
    return deeper ? Deeper(depth + 1) + room[0] : room[0];
}

void FailAtStep(const char* step)
{
    if (failStep != step)
    {
        return;
    }
    failStep.clear();
    if (failKind == "bad_alloc")
    {
        throw std::bad_alloc();
    }
    if (failKind == "error")
    {
        throw std::runtime_error("a failure made for a test");
    }
    if (failKind == "thread")
    {
        std::thread([] { throw std::bad_alloc(); }).join();
    }
    if (failKind == "fault")
    {
        // A page that may not be written, as a stray pointer finds one.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile int*>(page) = 1;
    }
    if (failKind == "overflow")
    {
        Deeper(0);
    }
    if (failKind == "thread-overflow")
    {
        std::thread([] { Deeper(0); }).join();
    }
    if (failKind == "spin")
    {
        for (volatile unsigned long turn = 0;; turn = turn + 1)
        {
        }
    }
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
    {
        const char* name = sigabbrev_np(signalNumber);
        if (name != nullptr && failKind == "SIG" + std::string(name))
        {
            kill(getpid(), signalNumber);
        }
    }
}

void SetHooksForTests()
{
    const char* fail = getenv("PHASER_HOST_TEST_FAIL");
    const char* colon = fail != nullptr ? strchr(fail, ':') : nullptr;
    if (colon != nullptr)
    {
        failStep.assign(fail, colon);
        failKind = colon + 1;
        PhaserHost::SetStepHookForTests(&FailAtStep);
    }
    // PHASER_HOST_TEST_PLAIN_BYTES: the size a plain WAV or AIFF file may reach, in place of
    // 4 GiB.
    if (const char* bytes = getenv("PHASER_HOST_TEST_PLAIN_BYTES"))
    {
        PhaserHost::SetLargestPlainFileForTests(strtod(bytes, nullptr));
    }
}

// For tests: the run waits at its very end, after every message, until the FIFO named by
// PHASER_HOST_TEST_PAUSE is opened and closed, so that a test can send a signal at that moment.
void PauseForTests()
{
    const char* fifo = getenv("PHASER_HOST_TEST_PAUSE");
    if (fifo != nullptr)
    {
        const int descriptor = open(fifo, O_RDONLY | O_CLOEXEC);
        char byte = 0;
        while (descriptor >= 0 && read(descriptor, &byte, 1) > 0)
        {
        }
        close(descriptor);
    }
}

// For tests: between two renames of the outputs the run waits until the FIFO named by
// PHASER_HOST_TEST_RENAME_FIFO is opened and closed, so that a test can start another run then.
void PauseBetweenRenames()
{
    const char* fifo = getenv("PHASER_HOST_TEST_RENAME_FIFO");
    const int descriptor = fifo != nullptr ? open(fifo, O_RDONLY | O_CLOEXEC) : -1;
    char byte = 0;
    while (descriptor >= 0 && read(descriptor, &byte, 1) > 0)
    {
    }
    if (descriptor >= 0)
    {
        close(descriptor);
    }
}

void InstallTestHooks()
{
    if (getenv("PHASER_HOST_TEST_RENAME_FIFO") != nullptr)
    {
        PhaserHost::SetBetweenRenamesHookForTests(&PauseBetweenRenames);
    }
    // PHASER_HOST_TEST_PLACE_FAILURE="INDEX:ERRNO": placing that output (from 0) fails so;
    // PHASER_HOST_TEST_NO_EXCHANGE: the file systems swap no names.
    const char* place = getenv("PHASER_HOST_TEST_PLACE_FAILURE");
    const char* colon = place != nullptr ? strchr(place, ':') : nullptr;
    PhaserHost::SetPlaceFailureForTests(colon != nullptr ? atoi(place) : -1,
                                        colon != nullptr ? atoi(colon + 1) : 0,
                                        getenv("PHASER_HOST_TEST_NO_EXCHANGE") != nullptr);
}
#else
void SetHooksForTests() {}
void PauseForTests() {}
void InstallTestHooks() {}
#endif

// The exit status of a run that a CSignalCleanup watched: a run a signal asked to end changed no
// output and ends by the signal; a signal that came once the outputs were being replaced found
// them complete, and the run says so. From the first rename to the exit the signals stay held.
int EndRun(PhaserHost::CSignalCleanup& cleanup, bool done, const std::string& error)
{
    cleanup.KeepHeldUntilExit();
    const int asked = PhaserHost::CSignalCleanup::GetSignal();
    if (asked != 0)
    {
        PhaserHost::CSignalCleanup::EndBySignal(asked);
    }
    const int held = PhaserHost::CSignalCleanup::TakeHeldSignal();
    if (!done)
    {
        // What failed once memory had run out failed by it, whatever it says.
        PhaserHost::PrintMessage(stderr,
                                 PhaserHost::AllocationFailed() ? std::string("out of memory")
                                                                : error);
    }
    if (held != 0)
    {
        fprintf(stderr, "phaser-host: %s came while the outputs were being replaced; %s\n",
                SignalName(held).c_str(),
                done ? "every output is complete" : "the run had failed already");
    }
    return done ? 0 : 1;
}

int Run(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PhaserHost::CCommandLine line;
    std::string error;
    if (!line.Parse(arguments, error))
    {
        return Fail(error);
    }
    switch (line.command)
    {
    case PhaserHost::CCommandLine::Describe:
        return Describe(line.bundle);
    case PhaserHost::CCommandLine::Render:
    {
        int status = 0;
        {
            // An interrupted render leaves no temporary file behind.
            PhaserHost::CSignalCleanup cleanup;
            PhaserHost::CRenderSession session;
            const bool done = session.Run(line, error);
            status = EndRun(cleanup, done, error);
        }
        PauseForTests();
        return status;
    }
    case PhaserHost::CCommandLine::Editor:
    {
        int status = 0;
        {
            // The first signal asks the editor to close (or ends it after the grace period, if
            // long work keeps it from looking), a second ends it at once.
            PhaserHost::CSignalCleanup cleanup(kEditorGraceSeconds);
            const bool done = PhaserHost::RunEditor(line, error);
            status = EndRun(cleanup, done, error);
        }
        PauseForTests();
        return status;
    }
    case PhaserHost::CCommandLine::Version:
        return PrintOutput(PhaserHost::GetVersion());
    default:
        return PrintOutput(PhaserHost::GetUsage());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit fails with an error the tool reports and cleans up
    // after, instead of ending the process; so does a write into a closed pipe.
    signal(SIGXFSZ, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    // While the process has one thread: for systems where the mask cannot be read from /proc.
    PhaserHost::RecordFileCreationMask();
    // Before any library has a word to say; every way out of the run shows what they said.
    // Standard error's copy is counted as what the run was started with, as standard error is.
    PhaserHost::CaptureStandardError();
    atexit(&PhaserHost::EndStandardErrorCapture);
    PhaserHost::RecordInheritedDescriptors();
    PhaserHost::WatchAllocations();
    std::set_terminate(&OnTerminate);
    // A library that ends the process with exit() leaves no temporary file either.
    atexit([] { PhaserHost::CSignalCleanup::RemoveTemporaryFiles(); });
    SetHooksForTests();
    InstallTestHooks();
    // An exception ends the run as an error does: the sessions and their outputs are destroyed
    // on the way here, which removes the temporary files; then one line and status 1.
    try
    {
        return Run(argc, argv);
    }
    catch (const std::bad_alloc&)
    {
        // Said without making a string: there may be no memory for one.
        fputs("phaser-host: out of memory\n", stderr);
        return 1;
    }
    catch (...)
    {
        return Fail(ExceptionText(std::current_exception()));
    }
}
