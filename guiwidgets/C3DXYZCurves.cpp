/*
 * Draws a path through 3D space by sampling two curve viewers in step and joining neighbouring
 * samples with line segments. Both curves advance by the same number of steps, each over its own x
 * range. Changes of either curve reach the inherited command, while the setters notify only when a
 * value really changes.
 */
#include "guiwidgets/C3DXYZCurves.h"

#include "gui/CPaintWatch.h"

#include <algorithm>

#include <GL/gl.h>

namespace Orvex::DataModel::GUIWidgets
{

C3DXYZCurves::C3DXYZCurves(TCurve& xCurve, TCurve& yCurve)
    : viewerA(xCurve), viewerB(yCurve), color{0, 0, 0}, positionsCount(1024)
{
    viewerA.GetCurveChangedEventProvider().AddListenerRef(&command);
    viewerB.GetCurveChangedEventProvider().AddListenerRef(&command);
}

C3DXYZCurves::~C3DXYZCurves()
{
    viewerA.GetCurveChangedEventProvider().RemoveListener(&command);
    viewerB.GetCurveChangedEventProvider().RemoveListener(&command);
}

void C3DXYZCurves::SetPositionsCount(int count)
{
    // Clamping before comparing means that a repeated 100000, stored as 65536, causes no second
    // notification.
    count = std::clamp(count, 0, MaxPositionsCount);
    if (count != positionsCount)
    {
        positionsCount = count;
        NotifyChangedIfVisible();
    }
}

void C3DXYZCurves::SetColor(unsigned char r, unsigned char g, unsigned char b)
{
    if (r != color[0] || g != color[1] || b != color[2])
    {
        color[0] = r;
        color[1] = g;
        color[2] = b;
        NotifyChangedIfVisible();
    }
}

void C3DXYZCurves::DrawContent()
{
    const int n = positionsCount;
    if (n < 2)
    {
        return;
    }
    glBegin(GL_LINES);
    glColor4f(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, opacity);
    const float lowA = viewerA.GetXConfig().GetLowPosition(false);
    const float highA = viewerA.GetXConfig().GetHighPosition(false);
    const float lowB = viewerB.GetXConfig().GetLowPosition(false);
    const float highB = viewerB.GetXConfig().GetHighPosition(false);
    // n points have n - 1 gaps, so n must be at least 2 here. A range from 0 to 1 with 5 points
    // gives a step of 0.25.
    const float stepA = (highA - lowA) / static_cast<float>(n - 1);
    const float stepB = (highB - lowB) / static_cast<float>(n - 1);
    float tA = lowA;
    float tB = lowB;
    float previous[3] = {viewerA.GetYPositionAt(tA, false), viewerB.GetYPositionAt(tB, false),
                         (tA + tB) / 2};
    // Each point evaluates both curves, which may be heavy: the frame's watch is read every
    // batch of points, and the lines end where it refuses the frame.
    GUI::CPaintWatch::CBatch batch;
    // A refused frame ends the loop rather than the method, so glEnd still closes glBegin.
    for (int i = 1; i < n && batch.Next(); ++i)
    {
        tA += stepA;
        tB += stepB;
        const float point[3] = {viewerA.GetYPositionAt(tA, false),
                                viewerB.GetYPositionAt(tB, false), (tA + tB) / 2};
        glVertex3fv(previous);
        glVertex3fv(point);
        // Keeping the last point lets two neighbouring segments share it without evaluating the
        // curves there twice.
        previous[0] = point[0];
        previous[1] = point[1];
        previous[2] = point[2];
    }
    glEnd();
}

} // namespace Orvex::DataModel::GUIWidgets
