#pragma once

#include "core/Core/TOwnership.h"
#include "datamodel/CObjectInfo.h"
#include "datamodel/Objects/IActionInfo.h"
#include "graphics/I2DGraphics.h"

namespace Orvex::DataModel::Objects
{

// The description of an action: the plain name and comment, and a picture that is owned
// (flag 1) or borrowed. Name and comment changes notify the info-changed provider; picture
// changes do not. Used on the thread that owns the action.
class CActionInfo : public CObjectInfo, public virtual IActionInfo
{
public:
    CActionInfo(const char* name, const char* comment, const Graphics::I2DGraphics* graphics,
                int owned);
    ~CActionInfo() override;

    CActionInfo(const CActionInfo&) = delete;
    CActionInfo& operator=(const CActionInfo&) = delete;

    const Graphics::I2DGraphics* GetGraphics() const override;
    void SetGraphics(const Graphics::I2DGraphics* graphics, int owned) override;

private:
    Core::TOwnership<const Graphics::I2DGraphics> graphics;
};

} // namespace Orvex::DataModel::Objects
