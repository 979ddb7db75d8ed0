#pragma once

// A size change, with the new size; its native event is an empty one.

#include "gui/ISizeEvent.h"
#include "gui/Private/CDummyEvent.h"

namespace Orvex
{
namespace GUI
{
namespace Private
{

class COSXSizeEvent : public virtual ISizeEvent
{
public:
    explicit COSXSizeEvent(const Core::C2DSize& size) : size(size) {}
    ~COSXSizeEvent() override {}

    INativeEvent& GetNativeEvent() const override { return emptyEvent.GetNativeEvent(); }
    Core::C2DSize GetSize() const override { return size; }

private:
    CDummyEvent emptyEvent;
    Core::C2DSize size;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
