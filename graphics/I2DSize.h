#pragma once

#include "core/Core/C2DPoint.h"

namespace Orvex::Core
{
class IEventProvider;
}

namespace Orvex::Graphics
{

// The size of a drawable, read side: width and height carried as a point. The size-changed
// provider belongs to the object and is notified after the size changed. Main thread.
class IConst2DSize
{
public:
    virtual Core::C2DPoint GetSize() const = 0;
    virtual Core::IEventProvider& GetSizeChangedEventProvider() = 0;
    virtual ~IConst2DSize() {}
};

// The size of a drawable, set by its owner (a widget or a skin builder).
class I2DSize : public virtual IConst2DSize
{
public:
    virtual void SetSize(const Core::C2DPoint& size) = 0;
};

} // namespace Orvex::Graphics
