#pragma once

// A plain event over a native message, where no specific event applies. It lives on the stack
// of the handler that makes it, for one call; the native event is borrowed.

#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class CEvent : public virtual IEvent
{
public:
    explicit CEvent(INativeEvent& nativeEvent) : nativeEvent(nativeEvent) {}
    ~CEvent() override {}

    INativeEvent& GetNativeEvent() const override { return nativeEvent; }

private:
    INativeEvent& nativeEvent;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
