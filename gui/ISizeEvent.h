#pragma once

#include "core/Core/C2DSize.h"
#include "gui/IEvent.h"

namespace Orvex
{
namespace GUI
{

// The native object's size changed.
class ISizeEvent : public virtual IEvent
{
public:
    ~ISizeEvent() override {}
    virtual Core::C2DSize GetSize() const = 0;
};

} // namespace GUI
} // namespace Orvex
