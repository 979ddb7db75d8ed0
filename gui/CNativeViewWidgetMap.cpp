/*
 * Finds the adapter registered for a native view; entries are bare pointers, so one must be
 * removed before its adapter dies.
 */
#include "gui/CNativeViewWidgetMap.h"

#include "core/Core/CAutoLock.h"

namespace Orvex
{
namespace GUI
{

CNativeViewWidgetMap::CNativeViewWidgetMap()
{
    map.reserve(100);
}

CWidgetAdapter* CNativeViewWidgetMap::Find(NSView* view)
{
    // The lock ends with the lookup; it does not keep the returned adapter alive.
    Core::CAutoLock guard(lock);
    auto found = map.find(view);
    return found != map.end() ? found->second : nullptr;
}

void CNativeViewWidgetMap::Insert(NSView* view, CWidgetAdapter* adapter)
{
    Core::CAutoLock guard(lock);
    map.reserve(map.size() + 1);
    map.emplace(view, adapter);
}

void CNativeViewWidgetMap::Remove(NSView* view)
{
    Core::CAutoLock guard(lock);
    map.erase(view);
}

} // namespace GUI
} // namespace Orvex
