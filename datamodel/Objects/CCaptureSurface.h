#pragma once

#include "datamodel/Objects/CConstCaptureSurface.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Objects
{

// The writable surface capture object. SetValue keeps an owned clone of the surface given and
// notifies value-changed on every call, also for an equal surface.
class CCaptureSurface
    : public CConstCaptureSurface,
      public virtual TICaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>
{
public:
    // Starts with an owned average surface.
    CCaptureSurface();
    ~CCaptureSurface() override;

    void SetValue(const Math::IBinaryFunction& value) override;
    void BeginCapture() override;
    void EndCapture() override;
};

} // namespace Orvex::DataModel::Objects
