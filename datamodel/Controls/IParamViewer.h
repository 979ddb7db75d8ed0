#pragma once

#include "core/Core/IConstCapture.h"
#include "datamodel/Controls/IParamViewerConfig.h"
#include "datamodel/TIConstCaptureObject.h"

namespace Orvex::Core
{
class ICapture;
}

namespace Orvex::DataModel::Controls
{

// A viewer of one float parameter: its value-to-position mapping and its current position, kept
// in step with the parameter. The parameter is borrowed. Used on the thread of the widget.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig
{
public:
    virtual TIConstCaptureObject<float, Objects::IConstParamInfo>* GetParam() const = 0;
    // The parameter's value as a position, clipped to [0, 1].
    virtual float GetPosition() const = 0;
    // Mirrors the viewed parameter's capture state (begun and ended with it).
    virtual Core::ICapture& GetCapture() = 0;
    virtual Core::IEventProvider& GetPositionChangedEventProvider() = 0;
};

} // namespace Orvex::DataModel::Controls
