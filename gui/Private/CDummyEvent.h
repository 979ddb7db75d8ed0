#pragma once

// An event that carries nothing: its own native event, whose CallSuper does nothing and whose
// getters answer null. The native event of synthetic events (size, position, creation) and of
// notifications that no native message caused.

#include "gui/IEvent.h"
#include "gui/INativeEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class CDummyEvent : public virtual IEvent, public virtual INativeEvent
{
public:
    CDummyEvent() {}
    ~CDummyEvent() override {}

    INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }
    void CallSuper(Class) override {}
    id GetReceiver() const override { return nullptr; }
    SEL GetSelector() const override { return nullptr; }
    NSEvent* GetNSEvent() const override { return nullptr; }
    void* GetArgument() const override { return nullptr; }
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
