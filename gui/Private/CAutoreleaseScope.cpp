/*
 * Brackets a native operation with an autorelease pool; nested scopes must end innermost first,
 * because releasing an outer pool also drains those above it.
 */
#include "gui/Private/CAutoreleaseScope.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

CAutoreleaseScope::CAutoreleaseScope() : pool(nullptr)
{
    NSApplicationLoad();
    pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
}

CAutoreleaseScope::~CAutoreleaseScope()
{
    if (pool != nullptr)
    {
        pool->release();
    }
}

} // namespace Private
} // namespace GUI
} // namespace Orvex
