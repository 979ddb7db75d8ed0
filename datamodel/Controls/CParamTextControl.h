#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseParamTextViewer.h"
#include "datamodel/Controls/IParamTextControl.h"

namespace Orvex::DataModel::Controls
{

// A parameter text that the user may type into. A typed text that starts with a number sets the
// parameter, clamped to the description's range (NaN counts as above it); any typed text is
// replaced at once by the text of the parameter's resulting value. Captures are the parameter's.
class CParamTextControl
    : public CBaseParamTextViewer,
      public virtual IParamTextControl,
      public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    typedef TICaptureObject<float, Objects::IConstParamInfo> TControlledParam;

    explicit CParamTextControl(TControlledParam& param);
    ~CParamTextControl() override;

    void Connect(TControlledParam& param) override;
    void BeginCapture() override;
    void SetValue(const char* text) override;
    void EndCapture() override;
    TControlledParam* GetControlledParam() const override;

private:
    TControlledParam* controlled;
};

} // namespace Orvex::DataModel::Controls
