#pragma once

#include "datamodel/IObjectInfo.h"
#include "datamodel/Objects/IConstActionInfo.h"

namespace Orvex::DataModel::Objects
{

// Editable description of an action.
class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo
{
public:
    // Replaces the picture; with owned 1 the description deletes it when it is replaced or when
    // the description goes. Changing the picture notifies nothing.
    virtual void SetGraphics(const Graphics::I2DGraphics* graphics, int owned) = 0;
};

} // namespace Orvex::DataModel::Objects
