/*
 * Joins a curve with an x and a y mapping and gives widgets one place to listen. Curve value
 * changes reach curveChanged through Update, mapping changes raise displayChanged and then
 * curveChanged, and zoom changes raise zoomChanged alone. The mapping listeners stay attached for
 * the viewer's whole life, while the three curve listeners are created anew by each Connect and
 * given up by RemoveCurveListeners.
 */
#include "datamodel/Controls/CCurveViewer.h"

#include "math/IFunction.h"

namespace Orvex::DataModel::Controls
{

CCurveViewer::CCurveViewer(TCurve& viewedCurve)
    : curve(&viewedCurve), xConfig(viewedCurve.GetInfo().GetXParamInfo()),
      yConfig(viewedCurve.GetInfo().GetYParamInfo()), valueListener(nullptr),
      beginListener(nullptr), endListener(nullptr),
      xConfigListener(this, &CCurveViewer::OnConfigChanged),
      xZoomListener(this, &CCurveViewer::OnZoomChanged),
      yConfigListener(this, &CCurveViewer::OnConfigChanged),
      yZoomListener(this, &CCurveViewer::OnZoomChanged), vertical(false)
{
    xConfig.GetConfigChangedEventProvider().AddListener(&xConfigListener);
    xConfig.GetZoomChangedEventProvider().AddListener(&xZoomListener);
    yConfig.GetConfigChangedEventProvider().AddListener(&yConfigListener);
    yConfig.GetZoomChangedEventProvider().AddListener(&yZoomListener);
    Connect(viewedCurve);
}

CCurveViewer::~CCurveViewer()
{
    RemoveCurveListeners();
    // The mappings are members destroyed after these listeners, so the listeners are taken off
    // first and no mapping keeps a pointer to a destroyed one.
    xConfig.GetConfigChangedEventProvider().RemoveListener(&xConfigListener);
    xConfig.GetZoomChangedEventProvider().RemoveListener(&xZoomListener);
    yConfig.GetConfigChangedEventProvider().RemoveListener(&yConfigListener);
    yConfig.GetZoomChangedEventProvider().RemoveListener(&yZoomListener);
}

Core::IEventProvider& CCurveViewer::GetBeginCaptureEventProvider()
{
    return beginCapture;
}

Core::IEventProvider& CCurveViewer::GetEndCaptureEventProvider()
{
    return endCapture;
}

bool CCurveViewer::IsCaptured() const
{
    return curve->IsCaptured();
}

// Repeating the current value is silent. The flag is only stored and announced; GetYPositionAt
// does not use it.
void CCurveViewer::SetVertical(bool newVertical)
{
    if (newVertical == vertical)
    {
        return;
    }
    vertical = newVertical;
    displayChanged.Notify();
    curveChanged.Notify();
}

bool CCurveViewer::IsVertical() const
{
    return vertical;
}

CParamViewerConfig& CCurveViewer::GetXConfig()
{
    return xConfig;
}

IParamViewerConfig& CCurveViewer::GetXViewerConfig()
{
    return xConfig;
}

CParamViewerConfig& CCurveViewer::GetYConfig()
{
    return yConfig;
}

IParamViewerConfig& CCurveViewer::GetYViewerConfig()
{
    return yConfig;
}

CCurveViewer::TCurve& CCurveViewer::GetCurve()
{
    return *curve;
}

// Goes from x position to x value, to curve value, to y position. With plain linear axes of 0 to
// 10 and 0 to 40, position 0.5 gives x = 5, and a curve value of 10 there gives y position 0.25.
float CCurveViewer::GetYPositionAt(float xPosition, bool clip) const
{
    const float x = xConfig.PositionToValue(xPosition);
    const float y = curve->GetValue().Evaluate(x);
    return yConfig.ValueToPosition(y, clip);
}

void CCurveViewer::ResetPositionsCounts()
{
    xConfig.ResetPositionsCount();
    yConfig.ResetPositionsCount();
}

Core::IEventProvider& CCurveViewer::GetCurveChangedEventProvider()
{
    return curveChanged;
}

Core::IEventProvider& CCurveViewer::GetDisplayChangedEventProvider()
{
    return displayChanged;
}

Core::IEventProvider& CCurveViewer::GetZoomChangedEventProvider()
{
    return zoomChanged;
}

void CCurveViewer::Connect(TCurve& newCurve)
{
    // Must come first: it needs the old curve and the old listener pointers, both overwritten
    // below.
    RemoveCurveListeners();
    curve = &newCurve;
    typedef Core::TCommand<CCurveViewer> TListener;
    valueListener = new TListener(this, &CCurveViewer::Update);
    beginListener = new TListener(this, &CCurveViewer::OnCurveBeginCapture);
    endListener = new TListener(this, &CCurveViewer::OnCurveEndCapture);
    curve->GetValueChangedEventProvider().AddListener(valueListener);
    curve->GetBeginCaptureEventProvider().AddListener(beginListener);
    curve->GetEndCaptureEventProvider().AddListener(endListener);
    xConfig.SetParamInfo(curve->GetInfo().GetXParamInfo());
    yConfig.SetParamInfo(curve->GetInfo().GetYParamInfo());
    // Sent even if SetParamInfo changed neither mapping, since the new curve can have another
    // shape.
    curveChanged.Notify();
}

void CCurveViewer::Update()
{
    curveChanged.Notify();
}

void CCurveViewer::RemoveCurveListeners()
{
    // The pointers are not reset here, so new listeners must be assigned afterwards, as Connect
    // does, unless the viewer is being destroyed.
    curve->GetValueChangedEventProvider().RemoveAndDeleteListener(valueListener, true);
    curve->GetBeginCaptureEventProvider().RemoveAndDeleteListener(beginListener, true);
    curve->GetEndCaptureEventProvider().RemoveAndDeleteListener(endListener, true);
}

void CCurveViewer::OnCurveBeginCapture()
{
    beginCapture.Notify();
}

void CCurveViewer::OnCurveEndCapture()
{
    endCapture.Notify();
}

void CCurveViewer::OnConfigChanged()
{
    displayChanged.Notify();
    curveChanged.Notify();
}

void CCurveViewer::OnZoomChanged()
{
    zoomChanged.Notify();
}

} // namespace Orvex::DataModel::Controls
