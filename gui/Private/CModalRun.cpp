#include "gui/Private/CModalRun.h"

#include "gui/PlatformServices.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSMenu.h>
#include <AppKit/NSWindow.h>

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

bool HangsOn(NSWindow* window, NSWindow* gone)
{
    for (NSWindow* at = window; at != nullptr; at = at->parentWindow())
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
    : owner(owner != nullptr ? owner : (NSApp != nullptr ? NSApp->keyWindow() : nullptr)),
      menu(menu), ending(!Runs().empty() && Runs().back()->ending)
{
    // Kept while the run lasts: a host may release the window from a call inside the run.
    if (this->owner != nullptr)
    {
        this->owner->retain();
    }
    Runs().push_back(this);
}

CModalRun::~CModalRun()
{
    std::vector<CModalRun*>& runs = Runs();
    runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
    if (owner != nullptr)
    {
        owner->release();
    }
    if (!runs.empty() && runs.back()->ending)
    {
        runs.back()->End();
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
    while (first < runs.size() && !HangsOn(runs[first]->owner, window))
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

} // namespace Private

void EndModalRunsOver(NSWindow* window)
{
    Private::CModalRun::EndRunsOver(window);
}

} // namespace GUI
} // namespace Orvex
