#pragma once

#include "core/Core/ICapture.h"
#include "core/Core/IEnable.h"
#include "datamodel/Controls/IParamViewer.h"
#include "datamodel/TICaptureObject.h"

namespace Orvex::DataModel::Controls
{

// The model behind a widget that changes a float parameter: a viewer of the parameter that also
// captures it (the touch and release of a gesture), sets it from a position, returns it to its
// default, can be disabled, and has a fine mode multiplying its number of positions. Used on the
// thread of the widget.
class IParamControl : public virtual IParamViewer,
                      public virtual Core::ICapture,
                      public virtual Core::IEnable
{
public:
    // Captures do not nest; each begins or ends the parameter's capture once.
    void BeginCapture() override = 0;
    void EndCapture() override = 0;
    // Sets the value of the position, clipped to [0, 1]; nothing while disabled.
    virtual void SetPosition(float position) = 0;
    // Sets the description's default; nothing while disabled.
    virtual void ResetToDefault() = 0;
    // Act on the viewer's capture member only, not on the parameter.
    virtual void BeginViewerCapture() = 0;
    virtual void EndViewerCapture() = 0;
    virtual void SetFineMode(bool on) = 0;
    virtual bool IsFineMode() const = 0;
    // Ratios below 1 are stored as 1.
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    virtual TICaptureObject<float, Objects::IConstParamInfo>* GetControlledParam() const = 0;
    // The step multiplier of the keyboard controllers.
    virtual float GetControlFactor() const = 0;
};

} // namespace Orvex::DataModel::Controls
