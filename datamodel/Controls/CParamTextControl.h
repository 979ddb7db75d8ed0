#pragma once

#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseParamTextViewer.h"
#include "datamodel/Controls/IParamTextControl.h"

namespace Orvex::DataModel::Controls
{

// A parameter text that the user may type into. A typed value sets the parameter, clamped to the
// description's range; any typed text is replaced at once by the text of the parameter's
// resulting value. Captures are the parameter's.
//
// A value is a finite decimal number (a decimal comma is taken as a point; no hexadecimal, no
// infinity, no NaN) followed by nothing or by the parameter's unit, with or without a space, in
// any letter case; a unit other than "dB" and "%" also takes an SI prefix ("500 mHz", "2 kHz"). A
// stepped parameter also takes the text of one of its steps ("Triangle"). Anything else (another
// unit, trailing words, no number) is refused and leaves the parameter as it is.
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

    // Whether SetValue would take the text, and the value it reads (before clamping).
    bool ReadValue(const char* typed, double& value) const;

private:
    TControlledParam* controlled;
};

} // namespace Orvex::DataModel::Controls
