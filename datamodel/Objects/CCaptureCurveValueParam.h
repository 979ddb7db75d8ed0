#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Objects/CCaptureFunctionValueParam.h"
#include "datamodel/Objects/IConstCurveInfo.h"
#include "math/IFunction.h"

namespace Orvex::DataModel::Objects
{

// A read-only float parameter equal to a curve's value at another parameter's value, computed
// at each read (no clamping). It forwards its sources' value changes, takes the curve's y
// description as its own, and is captured from the moment the first source begins a capture
// until the last one ends it. Sources are borrowed; used on the thread that owns them.
class CCaptureCurveValueParam : public CCaptureFunctionValueParam
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo> TCurveSource;
    typedef TIConstCaptureObject<float, IConstParamInfo> TParamSource;

    CCaptureCurveValueParam(TCurveSource* curve, TParamSource* x);
    ~CCaptureCurveValueParam() override;

    CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
    CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;

    // Detaches from both sources.
    void Disconnect() override;
    // The description's default while the curve or the x source is missing.
    float GetValue() const override;
    bool IsCaptured() const override;

    // Neither notifies value-changed. A source's captured flag stays as it was when the source
    // is detached.
    void SetCurve(TCurveSource* curve);
    void SetXParam(TParamSource* x);

private:
    void OnDescriptionChanged() override;
    void OnXBeginCapture();
    void OnXEndCapture();
    void OnCurveBeginCapture();
    void OnCurveEndCapture();

    TCurveSource* curve;
    TParamSource* x;
    bool xCaptured;
    bool curveCaptured;
    Core::ICommand* xBeginListener;
    Core::ICommand* xEndListener;
    Core::ICommand* curveBeginListener;
    Core::ICommand* curveEndListener;
};

} // namespace Orvex::DataModel::Objects
