#pragma once

#include "core/Core/CEnable.h"
#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CBaseParamViewer.h"
#include "datamodel/Controls/IParamControl.h"

namespace Orvex::DataModel::Controls
{

// The control of one writable float parameter, which it views and changes. The parameter is
// borrowed and must outlive the control or be replaced first (Connect). The control never ends a
// capture by itself: its owner pairs BeginCapture and EndCapture.
class CParamControl
    : public CBaseParamViewer,
      public virtual IParamControl,
      public virtual Core::TIConnect<TICaptureObject<float, Objects::IConstParamInfo>>
{
public:
    typedef TICaptureObject<float, Objects::IConstParamInfo> TControlledParam;

    explicit CParamControl(TControlledParam& param);
    ~CParamControl() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;
    Core::IEventProvider& GetEnableChangedEventProvider() override;
    void Connect(TControlledParam& param) override;
    void BeginCapture() override;
    void SetPosition(float position) override;
    void ResetToDefault() override;
    void EndCapture() override;
    TControlledParam* GetControlledParam() const override;
    float GetControlFactor() const override;
    void SetFineMode(bool on) override;
    bool IsFineMode() const override;
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override;
    void BeginViewerCapture() override;
    void EndViewerCapture() override;

private:
    Core::CEnable enable;
    TControlledParam* controlled;
    float controlFactor;
    int fineRatio;
    bool fineMode;
};

} // namespace Orvex::DataModel::Controls
