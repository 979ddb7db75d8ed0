/*
 * Computes a float by evaluating a borrowed curve at a borrowed x parameter on each read, so no
 * result is stored that could go stale. SetCurve and SetXParam move the listeners from the old
 * source to the new one. Value changes of both sources reach one shared listener of the base
 * class, while captures use a separate listener per source and event, because each source has its
 * own flag.
 */
#include "datamodel/Objects/CCaptureCurveValueParam.h"

namespace Orvex::DataModel::Objects
{

namespace
{

typedef Core::TCommand<CCaptureCurveValueParam> TListener;

} // namespace

CCaptureCurveValueParam::CCaptureCurveValueParam(TCurveSource* curveSource, TParamSource* xSource)
    : curve(nullptr), x(nullptr), xCaptured(false), curveCaptured(false), xBeginListener(nullptr),
      xEndListener(nullptr), curveBeginListener(nullptr), curveEndListener(nullptr)
{
    // Both pointers are still null here, so these calls detach nothing and only attach.
    SetCurve(curveSource);
    SetXParam(xSource);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    // The borrowed sources hold pointers to listeners that are members of this object, so they
    // must be detached before those members are destroyed.
    Disconnect();
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetXParam(nullptr);
}

float CCaptureCurveValueParam::GetValue() const
{
    if (curve == nullptr || x == nullptr)
    {
        return info.GetDefault();
    }
    return curve->GetValue().Evaluate(x->GetValue());
}

bool CCaptureCurveValueParam::IsCaptured() const
{
    return xCaptured || curveCaptured;
}

void CCaptureCurveValueParam::SetCurve(TCurveSource* newCurve)
{
    if (curve != nullptr)
    {
        // The value and description listeners are members and are only removed; the two capture
        // listeners were created with new when this curve was attached, so they are deleted as
        // well.
        curve->GetValueChangedEventProvider().RemoveListener(&valueListener);
        curve->GetInfo().GetInfoChangedEventProvider().RemoveListener(&descriptionListener);
        curve->GetBeginCaptureEventProvider().RemoveAndDeleteListener(curveBeginListener, true);
        curve->GetEndCaptureEventProvider().RemoveAndDeleteListener(curveEndListener, true);
    }
    curve = newCurve;
    if (curve == nullptr)
    {
        return;
    }
    // Copied at once, because the description listener added below reports only later changes.
    info.CopyFrom(curve->GetInfo().GetYParamInfo());
    curve->GetValueChangedEventProvider().AddListener(&valueListener);
    curveBeginListener = new TListener(this, &CCaptureCurveValueParam::OnCurveBeginCapture);
    curveEndListener = new TListener(this, &CCaptureCurveValueParam::OnCurveEndCapture);
    curve->GetBeginCaptureEventProvider().AddListener(curveBeginListener);
    curve->GetEndCaptureEventProvider().AddListener(curveEndListener);
    curve->GetInfo().GetInfoChangedEventProvider().AddListener(&descriptionListener);
}

void CCaptureCurveValueParam::SetXParam(TParamSource* newX)
{
    if (x != nullptr)
    {
        // The same listener may still be registered with the curve; only its registration with x
        // ends here.
        x->GetValueChangedEventProvider().RemoveListener(&valueListener);
        x->GetBeginCaptureEventProvider().RemoveAndDeleteListener(xBeginListener, true);
        x->GetEndCaptureEventProvider().RemoveAndDeleteListener(xEndListener, true);
    }
    x = newX;
    if (x == nullptr)
    {
        return;
    }
    x->GetValueChangedEventProvider().AddListener(&valueListener);
    xBeginListener = new TListener(this, &CCaptureCurveValueParam::OnXBeginCapture);
    xEndListener = new TListener(this, &CCaptureCurveValueParam::OnXEndCapture);
    x->GetBeginCaptureEventProvider().AddListener(xBeginListener);
    x->GetEndCaptureEventProvider().AddListener(xEndListener);
}

void CCaptureCurveValueParam::OnDescriptionChanged()
{
    if (curve != nullptr)
    {
        info.CopyFrom(curve->GetInfo().GetYParamInfo());
    }
}

void CCaptureCurveValueParam::OnXBeginCapture()
{
    // The flag goes by reference: the base sets it and decides through IsCaptured whether this is
    // the first capture.
    BeginSourceCapture(xCaptured);
}

void CCaptureCurveValueParam::OnXEndCapture()
{
    EndSourceCapture(xCaptured);
}

void CCaptureCurveValueParam::OnCurveBeginCapture()
{
    BeginSourceCapture(curveCaptured);
}

void CCaptureCurveValueParam::OnCurveEndCapture()
{
    EndSourceCapture(curveCaptured);
}

} // namespace Orvex::DataModel::Objects
