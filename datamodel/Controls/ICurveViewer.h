#pragma once

#include "core/Core/IConstCapture.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Controls
{

class CParamViewerConfig;
class IParamViewerConfig;

// A curve connected to a display: one value-to-position mapping per axis, built on the curve
// description's axes, and the events that tell the widgets drawing it what to redraw. Its
// capture state is the viewed curve's. Used on the thread that owns the widget and the curve.
class ICurveViewer : public virtual Core::IConstCapture
{
public:
    // The widgets set it from their orientation attribute: when vertical, x runs up the display.
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    // Both getters of an axis give the same mapping.
    virtual CParamViewerConfig& GetXConfig() = 0;
    virtual IParamViewerConfig& GetXViewerConfig() = 0;
    virtual CParamViewerConfig& GetYConfig() = 0;
    virtual IParamViewerConfig& GetYViewerConfig() = 0;
    virtual TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>& GetCurve() = 0;
    // The display position of the curve's value at a display position of x.
    virtual float GetYPositionAt(float xPosition, bool clip) const = 0;
    // Both mappings back to the number of positions of their axis description's type.
    virtual void ResetPositionsCounts() = 0;
    // A value change of the curve, and everything that changes the display.
    virtual Core::IEventProvider& GetCurveChangedEventProvider() = 0;
    // The orientation or a mapping changed.
    virtual Core::IEventProvider& GetDisplayChangedEventProvider() = 0;
    // The zoom of either mapping changed.
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
};

} // namespace Orvex::DataModel::Controls
