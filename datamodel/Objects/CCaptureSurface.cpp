#include "datamodel/Objects/CCaptureSurface.h"

namespace Orvex::DataModel::Objects
{

CCaptureSurface::CCaptureSurface() : CConstCaptureSurface(nullptr, 1) {}

CCaptureSurface::~CCaptureSurface() {}

void CCaptureSurface::SetValue(const Math::IBinaryFunction& value)
{
    // Cloned before the held surface goes, so the held surface itself may be passed in.
    const Math::IBinaryFunction* copy = value.Clone();
    surface.Set(copy, 1);
    valueChanged.Notify();
}

void CCaptureSurface::BeginCapture()
{
    if (!captured)
    {
        captured = true;
        beginCapture.Notify();
    }
}

void CCaptureSurface::EndCapture()
{
    if (captured)
    {
        captured = false;
        endCapture.Notify();
    }
}

} // namespace Orvex::DataModel::Objects
