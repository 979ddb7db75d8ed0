#pragma once

// setEnabled: as an IEnableEvent. The native event is borrowed.

#include "gui/IEnableEvent.h"
#include "gui/Private/COSXNativeEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXEnableEvent : public virtual IEnableEvent
{
public:
    explicit COSXEnableEvent(COSXNativeBoolEvent& nativeEvent) : nativeEvent(nativeEvent) {}
    ~COSXEnableEvent() override {}

    INativeEvent& GetNativeEvent() const override { return nativeEvent; }
    bool IsEnabled() const override { return nativeEvent.GetValue() != NO; }

private:
    COSXNativeBoolEvent& nativeEvent;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
