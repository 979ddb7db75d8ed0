#include "tools/host/ErrorLines.h"

#include "tools/host/CSignalCleanup.h"
#include "tools/host/MessageText.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The sanitizers' own, where the program is built with them.
extern "C" void __sanitizer_set_report_fd(void* descriptor) __attribute__((weak));

namespace PhaserHost
{

namespace
{

const char kPrefix[] = "phaser-host: ";

// A line is held whole up to this size (the tool's own lines name long paths, escaped), so that
// it can be told the tool's own; the rest of a longer one is left out.
const size_t kHeldLineBytes = 64 * 1024;

std::atomic<bool> captured{false};
std::atomic<int> original{STDERR_FILENO};
int readEnd = -1;
int stopRead = -1;
int stopWrite = -1;
std::thread forwarder;

// Under lock: what the forwarder and the settling threads share.
std::mutex lock;
std::string pending;
bool discarding = false;
bool atEnd = false;
std::vector<std::string> shown;
bool keptBack = false;

void WriteAll(const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t written = write(original.load(), bytes + done, size - done);
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            return; // standard error is gone; what goes there is lost, as it would be
        }
        done += size_t(written);
    }
}

void WriteOut(const std::string& text)
{
    // A progress line left open on the terminal is ended first: this line is one of its own.
    if (CSignalCleanup::TakeLineOpen())
    {
        WriteAll("\n", 1);
    }
    WriteAll(text.data(), text.size());
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// A line in the tool's form: its prefix (or, for the plug-in, the program's name) and nothing
// that escaping would change but its backslashes, which the tool's own lines hold doubled.
bool IsToolLine(const std::string& line)
{
    const char* program = program_invocation_short_name;
    if (!StartsWith(line, kPrefix) &&
        (program == nullptr || *program == '\0' || !StartsWith(line, std::string(program) + ": ")))
    {
        return false;
    }
    std::string doubled;
    doubled.reserve(line.size() + 16);
    for (const char byte : line)
    {
        doubled += byte;
        if (byte == '\\')
        {
            doubled += '\\';
        }
    }
    return PrintableText(line) == doubled;
}

void ShowLine(std::string line, bool cut)
{
    while (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
    if (line.empty())
    {
        return;
    }
    if (!cut && IsToolLine(line))
    {
        WriteOut(line + "\n");
        return;
    }
    if (line.size() > kMaxLineBytes)
    {
        line.resize(kMaxLineBytes);
        cut = true;
    }
    // A library that repeats itself (once per frame, once per glyph) is shown once.
    if (std::find(shown.begin(), shown.end(), line) != shown.end())
    {
        return;
    }
    if (shown.size() >= kMaxLines)
    {
        if (!keptBack)
        {
            keptBack = true;
            WriteOut(std::string(kPrefix) + "the libraries said more; further lines are kept back\n");
        }
        return;
    }
    shown.push_back(line);
    WriteOut(kPrefix + PrintableText(line) + (cut ? " [cut]" : "") + "\n");
}

// Under lock.
void Forward(const char* bytes, size_t size)
{
    while (size > 0)
    {
        const char* newline = static_cast<const char*>(memchr(bytes, '\n', size));
        const size_t taken = newline != nullptr ? size_t(newline - bytes) : size;
        if (!discarding)
        {
            const size_t room = kHeldLineBytes - pending.size();
            pending.append(bytes, std::min(taken, room));
            if (taken > room)
            {
                ShowLine(pending, true);
                pending.clear();
                discarding = true;
            }
        }
        if (newline == nullptr)
        {
            return;
        }
        if (!discarding)
        {
            ShowLine(pending, false);
        }
        pending.clear();
        discarding = false;
        bytes += taken + 1;
        size -= taken + 1;
    }
}

// Under lock: forwards what the pipe holds now.
void Drain()
{
    char bytes[16 * 1024];
    while (!atEnd)
    {
        const ssize_t got = read(readEnd, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got == 0)
        {
            atEnd = true; // every writer closed it
        }
        if (got <= 0)
        {
            return;
        }
        try
        {
            Forward(bytes, size_t(got));
        }
        catch (...)
        {
            // Out of memory: this line is lost, the next ones are not.
            pending.clear();
            discarding = true;
        }
    }
}

// Set by the forwarder once it is ready to read: from then on it calls nothing new.
std::mutex readyLock;
std::condition_variable readyChanged;
bool ready = false;

void Watch()
{
    // The signals are the main thread's to take.
    const CSignalCleanup::CBlockSignals blocked;
    pollfd watched[2] = {{stopRead, POLLIN, 0}, {readEnd, POLLIN, 0}};
    poll(watched, 2, 0);
    {
        const std::lock_guard<std::mutex> guard(readyLock);
        ready = true;
    }
    readyChanged.notify_all();
    for (;;)
    {
        bool ended = false;
        {
            const std::lock_guard<std::mutex> guard(lock);
            ended = atEnd;
        }
        if (poll(watched, ended ? 1 : 2, -1) < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0)
        {
            return;
        }
        const std::lock_guard<std::mutex> guard(lock);
        Drain();
    }
}

// A program the run starts (a browser for a link) writes to standard error itself: it may
// outlive the pipe, and its lines are none of the run's libraries'.
void GiveChildItsStandardError()
{
    if (captured.load())
    {
        dup2(original.load(), STDERR_FILENO);
    }
}

// The forwarder must never write to descriptor 2 itself: with the pipe full it would wait on
// itself. The dynamic loader does so when it binds a function on its first call (LD_DEBUG), so
// every path of the forwarding is taken once before the pipe is put in place, into /dev/null.
void BindForwarding()
{
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
    {
        return;
    }
    const int kept = original.exchange(null);
    {
        const std::lock_guard<std::mutex> guard(lock);
        try
        {
            const std::string tool = std::string(kPrefix) + "a\\b\n";
            Forward(tool.data(), tool.size());
            for (size_t line = 0; line <= kMaxLines; ++line)
            {
                const std::string text = "\x1B\\" + std::to_string(line) + "\r\n";
                Forward(text.data(), text.size());
            }
            const std::string longLine(kHeldLineBytes + 1, 'x');
            Forward(longLine.data(), longLine.size());
            Forward("\n", 1);
        }
        catch (...)
        {
        }
        Drain();
        pending.clear();
        discarding = false;
        shown.clear();
        keptBack = false;
    }
    original.store(kept);
    close(null);
}

void CloseAll(std::initializer_list<int> descriptors)
{
    for (const int descriptor : descriptors)
    {
        if (descriptor >= 0)
        {
            close(descriptor);
        }
    }
}

} // namespace

void CaptureStandardError()
{
    if (captured.load())
    {
        return;
    }
    int data[2] = {-1, -1};
    int stop[2] = {-1, -1};
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved < 0 || pipe2(data, O_CLOEXEC) != 0 || pipe2(stop, O_CLOEXEC) != 0 ||
        fcntl(data[0], F_SETFL, O_NONBLOCK) != 0)
    {
        CloseAll({saved, data[0], data[1], stop[0], stop[1]});
        return;
    }
    readEnd = data[0];
    stopRead = stop[0];
    stopWrite = stop[1];
    original.store(saved);
    BindForwarding();
    try
    {
        forwarder = std::thread(&Watch);
    }
    catch (...)
    {
        CloseAll({saved, data[0], data[1], stop[0], stop[1]});
        original.store(STDERR_FILENO);
        return;
    }
    {
        std::unique_lock<std::mutex> guard(readyLock);
        readyChanged.wait(guard, [] { return ready; });
    }
    pthread_atfork(nullptr, nullptr, &GiveChildItsStandardError);
    // The write end stays blocking: a library's line waits for room, it is never dropped.
    fflush(stderr);
    dup2(data[1], STDERR_FILENO);
    close(data[1]);
    CSignalCleanup::SetMessageDescriptor(saved);
    // A sanitizer's report ends the process as soon as it is written: straight to standard
    // error, so that none of it is lost in the pipe.
    if (&__sanitizer_set_report_fd != nullptr)
    {
        __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(saved)));
    }
    captured.store(true);
}

bool IsStandardErrorCaptured()
{
    return captured.load();
}

int OriginalStandardError()
{
    return original.load();
}

void SettleStandardError()
{
    if (captured.load())
    {
        fflush(stderr);
        const std::lock_guard<std::mutex> guard(lock);
        Drain();
    }
}

void WriteStandardErrorDirectly(const char* bytes, size_t size, bool lineOpen)
{
    fflush(stderr);
    const std::lock_guard<std::mutex> guard(lock);
    if (captured.load())
    {
        Drain();
    }
    // Set before the write, so that a signal's handler never finds the line open unsaid.
    if (lineOpen)
    {
        CSignalCleanup::SetLineOpen(true);
    }
    WriteAll(bytes, size);
    if (!lineOpen)
    {
        CSignalCleanup::SetLineOpen(false);
    }
}

void EndOpenLine()
{
    fflush(stderr);
    const std::lock_guard<std::mutex> guard(lock);
    if (captured.load())
    {
        Drain();
    }
    if (CSignalCleanup::TakeLineOpen())
    {
        WriteAll("\n", 1);
    }
}

void EndStandardErrorCapture()
{
    if (!captured.exchange(false))
    {
        return;
    }
    fflush(stderr);
    // From here a line goes to standard error itself; the pipe closes (unless a child the run
    // started still holds it), and what it holds is forwarded below.
    dup2(original.load(), STDERR_FILENO);
    CSignalCleanup::SetMessageDescriptor(-1);
    const ssize_t written = write(stopWrite, "", 1);
    (void)written;
    if (forwarder.joinable() && forwarder.get_id() != std::this_thread::get_id())
    {
        forwarder.join();
    }
    {
        const std::lock_guard<std::mutex> guard(lock);
        Drain();
        if (!pending.empty() && !discarding)
        {
            try
            {
                ShowLine(pending, false);
            }
            catch (...)
            {
            }
        }
        pending.clear();
        CloseAll({readEnd, stopRead, stopWrite});
        readEnd = stopRead = stopWrite = -1;
    }
    // Written to by now only under the lock above; the copy stays open for the rest of the run.
    original.store(STDERR_FILENO);
}

} // namespace PhaserHost
