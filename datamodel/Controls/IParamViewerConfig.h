#pragma once

#include "datamodel/IReverse.h"

namespace Orvex::Math
{
class IFunction;
}

namespace Orvex::DataModel::Objects
{
class IConstParamInfo;
}

namespace Orvex::DataModel::Controls
{

// The mapping between a parameter's value and a normalised display position from 0 to 1 (a knob's
// angle, a slider's travel, an axis of a plot): linear or logarithmic, reversible, shaped by a
// response curve, snapped to a number of positions, zoomed and offset. The description it is built
// on is borrowed. Used on the thread that owns the widget.
class IParamViewerConfig : public virtual IReverse
{
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;
    // The response-curve pair of a type number (6 is the identity).
    virtual void SetResponseCurve(int type) = 0;
    // Both curves are borrowed: the caller keeps them alive as long as the mapping uses them.
    virtual void SetResponseCurveFunctions(const Math::IFunction* positionToValue,
                                           const Math::IFunction* valueToPosition) = 0;
    virtual void SetLog(bool log) = 0;
    // Zooms below 1 are stored as 1.
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    virtual void SetOffset(float offset) = 0;
    virtual float GetOffset() const = 0;
    // Whether the number of positions scales with the zoom.
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool GetZoomPositions() const = 0;
    // -1 means continuous; a count of 0 is stored as 1; integer and boolean descriptions cap it.
    virtual void SetPositionsCount(int count) = 0;
    virtual int GetPositionsCount() const = 0;
    // -1 when continuous.
    virtual float GetVisiblePositionsCount() const = 0;
    // Back to the count the description's type gives.
    virtual void ResetPositionsCount() = 0;
    virtual float GetDefaultPosition(bool clip) const = 0;
    virtual float GetLowPosition(bool clip) const = 0;
    virtual float GetHighPosition(bool clip) const = 0;
    virtual float ValueToPosition(float value, bool clip) const = 0;
    virtual float PositionToValue(float position) const = 0;
    // Every change of the mapping, and every change of the description.
    virtual Core::IEventProvider& GetConfigChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetZoomChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetOffsetChangedEventProvider() = 0;
    // Notified each time the mapping is put on a description (the same one included).
    virtual Core::IEventProvider& GetExtraEventProvider() = 0;
};

} // namespace Orvex::DataModel::Controls
