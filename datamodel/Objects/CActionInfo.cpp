#include "datamodel/Objects/CActionInfo.h"

namespace Orvex::DataModel::Objects
{

CActionInfo::CActionInfo(const char* name, const char* comment,
                         const Graphics::I2DGraphics* picture, int owned)
    : CObjectInfo(name, comment), graphics(picture, owned)
{
}

// The owned picture goes first (the holder's destructor), then the name and comment.
CActionInfo::~CActionInfo() {}

const Graphics::I2DGraphics* CActionInfo::GetGraphics() const
{
    return graphics.Get();
}

void CActionInfo::SetGraphics(const Graphics::I2DGraphics* picture, int owned)
{
    // Handing in the picture already held keeps it alive: only a different one replaces it.
    graphics.Set(picture, owned);
}

} // namespace Orvex::DataModel::Objects
