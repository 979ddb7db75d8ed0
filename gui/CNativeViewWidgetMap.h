#pragma once

// The process-wide map from adopted views to their adapters, keyed by the view's address.
// Every lookup, insertion and removal is under the map's own recursive lock.

#include "core/System/CCriticalSection.h"

#include <unordered_map>

struct NSView;

namespace Orvex
{
namespace GUI
{

class CWidgetAdapter;

class CNativeViewWidgetMap
{
public:
    static CNativeViewWidgetMap& GetInstance();

    CNativeViewWidgetMap();
    CNativeViewWidgetMap(const CNativeViewWidgetMap&) = delete;
    CNativeViewWidgetMap& operator=(const CNativeViewWidgetMap&) = delete;

    CWidgetAdapter* Find(NSView* view);
    // An existing entry for the view stays.
    void Insert(NSView* view, CWidgetAdapter* adapter);
    void Remove(NSView* view);

private:
    System::CCriticalSection lock;
    std::unordered_map<NSView*, CWidgetAdapter*> map;
};

} // namespace GUI
} // namespace Orvex
