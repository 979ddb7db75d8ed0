#pragma once

#include "datamodel/IConstObjectInfo.h"

namespace Orvex::Graphics
{
class I2DGraphics;
}

namespace Orvex::DataModel::Objects
{

// Read-only description of an action: its name, its comment and its picture. The picture stays
// with the description. Used on the thread that owns the action.
class IConstActionInfo : public virtual IConstObjectInfo
{
public:
    // Null when the action has no picture.
    virtual const Graphics::I2DGraphics* GetGraphics() const = 0;
};

} // namespace Orvex::DataModel::Objects
