#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/IUpdate.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConnect.h"
#include "datamodel/Controls/CParamViewerConfig.h"
#include "datamodel/Controls/ICurveViewer.h"

namespace Orvex::Core
{
class ICommand;
}

namespace Orvex::DataModel::Controls
{

// The curve viewer of the curve widgets (graph, grid, scales): follows one curve object, whose
// value changes and captures it passes on, and keeps an x and a y mapping on the curve
// description's axes. Event order on a mapping change: display-changed, then curve-changed. The
// curve is borrowed and must outlive the viewer (or be replaced by Connect first).
class CCurveViewer : public virtual ICurveViewer,
                     public virtual Core::IUpdate,
                     public virtual Core::TIConnect<
                         TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>>
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> TCurve;

    explicit CCurveViewer(TCurve& curve);
    ~CCurveViewer() override;

    CCurveViewer(const CCurveViewer&) = delete;
    CCurveViewer& operator=(const CCurveViewer&) = delete;

    Core::IEventProvider& GetBeginCaptureEventProvider() override;
    Core::IEventProvider& GetEndCaptureEventProvider() override;
    bool IsCaptured() const override;

    void SetVertical(bool vertical) override;
    bool IsVertical() const override;
    CParamViewerConfig& GetXConfig() override;
    IParamViewerConfig& GetXViewerConfig() override;
    CParamViewerConfig& GetYConfig() override;
    IParamViewerConfig& GetYViewerConfig() override;
    TCurve& GetCurve() override;
    float GetYPositionAt(float xPosition, bool clip) const override;
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetCurveChangedEventProvider() override;
    Core::IEventProvider& GetDisplayChangedEventProvider() override;
    Core::IEventProvider& GetZoomChangedEventProvider() override;

    // Moves the viewer to another curve and its axis descriptions.
    void Connect(TCurve& curve) override;
    // Notifies curve-changed; runs on every value change of the curve.
    void Update() override;

private:
    void RemoveCurveListeners();
    void OnCurveBeginCapture();
    void OnCurveEndCapture();
    void OnConfigChanged();
    void OnZoomChanged();

    TCurve* curve;
    CParamViewerConfig xConfig;
    CParamViewerConfig yConfig;
    Core::CEventProvider curveChanged;
    Core::CEventProvider beginCapture;
    Core::CEventProvider endCapture;
    Core::CEventProvider displayChanged;
    Core::CEventProvider zoomChanged;
    Core::ICommand* valueListener;
    Core::ICommand* beginListener;
    Core::ICommand* endListener;
    Core::TCommand<CCurveViewer> xConfigListener;
    Core::TCommand<CCurveViewer> xZoomListener;
    Core::TCommand<CCurveViewer> yConfigListener;
    Core::TCommand<CCurveViewer> yZoomListener;
    bool vertical;
};

} // namespace Orvex::DataModel::Controls
