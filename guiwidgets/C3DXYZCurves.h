#pragma once

// A 3D path made of two curves: the point at t is (curve A at t, curve B at t, t) in display
// positions, with t running over both curves' x ranges together, drawn as line segments through
// the positions count of points. Main (GUI) thread, inside the 3D view's drawing.

#include "datamodel/Controls/CCurveViewer.h"
#include "gui/OpenGL/C3DObjectBase.h"

namespace Orvex::DataModel::GUIWidgets
{

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    typedef TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo> TCurve;
    // Points one draw may go through (every draw walks them all).
    static constexpr int MaxPositionsCount = 65536;

    C3DXYZCurves(TCurve& xCurve, TCurve& yCurve);
    ~C3DXYZCurves() override;

    Controls::CCurveViewer& GetXCurveViewer() { return viewerA; }
    Controls::CCurveViewer& GetYCurveViewer() { return viewerB; }
    int GetPositionsCount() const { return positionsCount; }
    // Counts outside 0..MaxPositionsCount are brought to the nearer end.
    void SetPositionsCount(int count);
    void SetColor(unsigned char r, unsigned char g, unsigned char b);

protected:
    void DrawContent() override;

private:
    Controls::CCurveViewer viewerA;
    Controls::CCurveViewer viewerB;
    unsigned char color[3];
    int positionsCount;
};

} // namespace Orvex::DataModel::GUIWidgets
