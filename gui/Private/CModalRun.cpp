#include "gui/Private/CModalRun.h"

#include "gui/PlatformServices.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSMenu.h>
#include <AppKit/NSWindow.h>
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSArray.h>

#include <algorithm>
#include <vector>

namespace Orvex
{
namespace GUI
{
namespace Private
{

namespace
{

// Outermost first.
std::vector<CModalRun*>& Runs()
{
    static std::vector<CModalRun*> runs;
    return runs;
}

// The window of the number, null when none is open (a window the host released meanwhile).
NSWindow* WindowWithNumber(NSInteger number)
{
    NSArray* windows = NSApp != nullptr && number != 0 ? NSApp->windows() : nullptr;
    const NSUInteger count = windows != nullptr ? windows->count() : 0;
    for (NSUInteger i = 0; i < count; ++i)
    {
        NSWindow* window = static_cast<NSWindow*>(windows->objectAtIndex(i));
        if (window->windowNumber() == number)
        {
            return window;
        }
    }
    return nullptr;
}

struct SAfterRuns
{
    void (*call)(void*);
    void* data;
};

std::vector<SAfterRuns>& Waiting()
{
    static std::vector<SAfterRuns> waiting;
    return waiting;
}

// The calls that waited, once no run is open. A run's mode is never the default one, and the
// frames that started the runs have returned before the loop runs that mode again.
void RunWaiting()
{
    if (!Runs().empty())
    {
        return; // a later run's end posts this again
    }
    std::vector<SAfterRuns> due;
    due.swap(Waiting());
    for (const SAfterRuns& after : due)
    {
        after.call(after.data);
    }
}

bool HangsOn(NSInteger number, NSWindow* gone)
{
    for (NSWindow* at = WindowWithNumber(number); at != nullptr; at = at->parentWindow())
    {
        if (at == gone)
        {
            return true;
        }
    }
    return false;
}

} // namespace

CModalRun::CModalRun(NSWindow* owner, NSMenu* menu)
    : ownerNumber(0), menu(menu), ending(!Runs().empty() && Runs().back()->ending)
{
    if (owner == nullptr && NSApp != nullptr)
    {
        owner = NSApp->keyWindow();
    }
    // By its number: a host may release the window from a call inside the run, and a window
    // made later at its address is another one.
    ownerNumber = owner != nullptr ? owner->windowNumber() : 0;
    Runs().push_back(this);
}

CModalRun::~CModalRun()
{
    std::vector<CModalRun*>& runs = Runs();
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
    if (!runs.empty() && runs.back()->ending)
    {
        runs.back()->End();
    }
    if (runs.empty() && !Waiting().empty())
    {
        CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopDefaultMode, [] { RunWaiting(); });
        CFRunLoopWakeUp(CFRunLoopGetMain());
    }
}

void CModalRun::End()
{
    if (menu != nullptr)
    {
        menu->cancelTracking();
    }
    else if (NSApp != nullptr)
    {
        NSApp->abortModal();
    }
}

void CModalRun::EndRunsOver(NSWindow* window)
{
    std::vector<CModalRun*>& runs = Runs();
    size_t first = 0;
    while (first < runs.size() && !HangsOn(runs[first]->ownerNumber, window))
    {
        ++first;
    }
    if (first == runs.size() || window == nullptr)
    {
        return;
    }
    for (size_t i = first; i < runs.size(); ++i)
    {
        runs[i]->ending = true;
    }
    // The innermost ends now; each one round it as the one inside returns into it.
    runs.back()->End();
}

void CModalRun::After(void (*call)(void*), void* data)
{
    if (Runs().empty())
    {
        call(data);
        return;
    }
    Waiting().push_back({call, data});
}

} // namespace Private

void AfterModalRuns(void (*call)(void*), void* data)
{
    Private::CModalRun::After(call, data);
}

void EndModalRunsOver(NSWindow* window)
{
    Private::CModalRun::EndRunsOver(window);
}

} // namespace GUI
} // namespace Orvex
