#pragma once

// The receiver of a native object's messages: handles one or leaves it to the platform
// (INativeEvent::CallSuper). Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class INativeEvent;

class IWindowProc
{
public:
    virtual void ProcessNativeEvent(INativeEvent& event) = 0;
    virtual ~IWindowProc() {}
};

} // namespace GUI
} // namespace Orvex
