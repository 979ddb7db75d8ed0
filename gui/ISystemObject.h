#pragma once

// The native side of a widget or window: its native object, its client area, and the timer
// provider and thread invoker bound to the thread that runs it. The providers and the invoker
// belong to the object. Main (GUI) thread, except the invoker, which any thread may use.

#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"

namespace Orvex
{
namespace Core
{
class IEventProvider;
}
namespace System
{
class ITimerProvider;
class IThreadInvoker;
} // namespace System

namespace GUI
{

class ISystemObject
{
public:
    // Ends the native object; the stored state stays and a new native object can be made.
    virtual void DestroySystemObject() = 0;
    virtual Core::IEventProvider& GetSystemObjectDestroyedEventProvider() = 0;
    virtual bool HasSystemObject() const = 0;
    virtual Core::C2DSize GetClientSize() const = 0;
    virtual Core::C2DRectangle GetClientRect() const = 0;
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() {}
};

} // namespace GUI
} // namespace Orvex
