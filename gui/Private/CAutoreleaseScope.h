#pragma once

// A scope of autoreleased objects inside one native operation: makes sure Cocoa is loaded, then
// opens a pool that the destructor releases. Main (GUI) thread.

struct NSAutoreleasePool;

namespace Orvex
{
namespace GUI
{
namespace Private
{

class CAutoreleaseScope
{
public:
    CAutoreleaseScope();
    ~CAutoreleaseScope();
    CAutoreleaseScope(const CAutoreleaseScope&) = delete;
    CAutoreleaseScope& operator=(const CAutoreleaseScope&) = delete;

private:
    NSAutoreleasePool* pool;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
