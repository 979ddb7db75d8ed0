#pragma once

#include "core/Core/IConstCapture.h"
#include "datamodel/Objects/IConstSurfaceInfo.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::Math
{
class IBinaryFunction;
}

namespace Orvex::DataModel::Controls
{

class CParamViewerConfig;
class IParamViewerConfig;

// The model of a widget that draws a surface z = f(x, y) over a grid of positions: one
// value-to-position mapping per axis and the z position at any x, y position. The surface is
// borrowed. Used on the widget's thread.
class ISurfaceViewer : public virtual Core::IConstCapture
{
public:
    typedef TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo> TSurface;

    // Each pair gives the same axis mapping, as the object and as its interface.
    virtual CParamViewerConfig& GetXConfig() = 0;
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual CParamViewerConfig& GetYConfig() = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual CParamViewerConfig& GetZConfig() = 0;
    virtual IParamViewerConfig& GetZViewerConfig() = 0;
    virtual float GetZPositionAt(float xPosition, float yPosition, bool clip) const = 0;
    virtual void ResetPositionsCounts() = 0;
    // The surface's value changed, or a mapping changed.
    virtual Core::IEventProvider& GetSurfaceChangedEventProvider() = 0;
    // A mapping changed.
    virtual Core::IEventProvider& GetDisplayChangedEventProvider() = 0;
    // The zoom of an axis changed.
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
    virtual TSurface* GetSurface() const = 0;
};

} // namespace Orvex::DataModel::Controls
