/*
 * Holds one surface and its description for readers, the surface being settled in the constructor.
 * GetValue dereferences the holder without a test, so a derived class that replaces the surface
 * must put in another one, not null.
 */
#include "datamodel/Objects/CConstCaptureSurface.h"

#include "math/TBinaryFunction.h"

namespace Orvex::DataModel::Objects
{

CConstCaptureSurface::CConstCaptureSurface(const Math::IBinaryFunction* function, int owned)
    : info("", ""), captured(false)
{
    if (function == nullptr)
    {
        // The library's instance is reached through GetInstance and is not this object's to
        // delete, so a clone goes into the holder with the owned flag 1.
        surface.Set(Math::TBinaryFunction<&Math::FunctionsLibrary::Average>::GetInstance()->Clone(),
                    1);
    }
    else
    {
        surface.Set(function, owned);
    }
}

CConstCaptureSurface::~CConstCaptureSurface() {}

Core::IEventProvider& CConstCaptureSurface::GetValueChangedEventProvider()
{
    return valueChanged;
}

const Math::IBinaryFunction& CConstCaptureSurface::GetValue() const
{
    return *surface.Get();
}

const IConstObjectInfo& CConstCaptureSurface::GetObjectInfo() const
{
    return info;
}

const IConstSurfaceInfo& CConstCaptureSurface::GetInfo() const
{
    return info;
}

CSurfaceInfo& CConstCaptureSurface::GetInfo()
{
    return info;
}

Core::IEventProvider& CConstCaptureSurface::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CConstCaptureSurface::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CConstCaptureSurface::IsCaptured() const
{
    return captured;
}

} // namespace Orvex::DataModel::Objects
