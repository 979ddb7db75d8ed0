#pragma once

#include "core/Core/CEventProvider.h"
#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"

namespace Orvex::DataModel::Controls
{
class ICurveViewer;
} // namespace Orvex::DataModel::Controls

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Plots two curves against each other: along their common x axis, the first curve's value gives
// the horizontal coordinate and the second's the vertical one, as a polyline or as single
// points, with a fixed number of samples. The viewers are borrowed and must outlive this
// object. Main (GUI) thread.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Fixed to int so that any stored int converts to a value; styles other than Curve draw dots.
    enum EGraphStyle : int
    {
        Dots = 0,
        Curve = 1
    };

    CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
    // Leaves the viewers' events and its own size event.
    ~CXYCurvesGraphics() override;

    // Each setter redraws the whole area when the value changes.
    void SetColor(const unsigned char rgb[3]);
    void SetPenStyle(int style);
    void SetGraphStyle(EGraphStyle style);
    EGraphStyle GetGraphStyle() const;
    void SetAntiAlias(bool antiAlias);
    bool GetAntiAlias() const;
    // The number of samples; 1 or less draws nothing.
    void SetPointsCount(int count);
    int GetPointsCount() const;

    // (zoom - 1) x width of the mapping that gives the horizontal coordinate (the first curve's
    // y axis), and (zoom - 1) x height of the one that gives the vertical coordinate.
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    // Notified when the zoom of an axis of either curve or the size changes.
    Core::IEventProvider& GetExtraPixelsChangedEventProvider();

    // Draws the whole figure, whatever the region.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    void RequestRedraw();
    void NotifyExtraPixelsChanged();

private:
    Controls::ICurveViewer& xViewer;
    Controls::ICurveViewer& yViewer;
    unsigned char color[3];
    int penStyle;
    EGraphStyle graphStyle;
    Core::CEventProvider extraPixelsChanged;
    bool clip;
    bool antiAlias;
    int pointsCount;
    Core::TCommand<CXYCurvesGraphics> extraPixelsCommand;
    Core::TCommand<CXYCurvesGraphics> redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
