#pragma once

// A mouse cursor shown over a widget. Every widget keeps its own cursor object, a clone of the
// one it was given; clones share one native cursor. Main thread.

#include <objc/objc.h>

namespace Orvex
{
namespace GUI
{

class ICursor
{
public:
    // The native cursor (an NSCursor), or null; it belongs to the cursor object.
    virtual id GetSystemHandle() = 0;
    virtual id GetSystemHandle() const = 0;
    // A new cursor object sharing the same native cursor; the caller deletes it.
    virtual ICursor* Clone() = 0;
    virtual ICursor* Clone() const = 0;
    virtual ~ICursor() {}
};

} // namespace GUI
} // namespace Orvex
