/*
 * Draws three crossing planes of grid lines from the configurations of three axes. Each draw turns
 * every configuration into a CAxis with its ends, origin and step, and ForEachLine then walks the
 * line positions of one axis and hands each to a lambda that emits the vertices. The constructor
 * connects the inherited command to all three configurations, and the destructor disconnects it.
 */
#include "guiwidgets/C3DGrid.h"

#include <cmath>

#include <GL/gl.h>

namespace Orvex::DataModel::GUIWidgets
{

namespace
{

struct CAxis
{
    float low;
    float high;
    float origin; // the default position
    float step;
};

// Positions as a number, 11 for a continuous axis.
double PositionsOf(const Controls::IParamViewerConfig& config)
{
    const int count = config.GetPositionsCount();
    return count == -1 ? 11.0 : static_cast<double>(count);
}

// Needs more than one position, or the division breaks down; DrawContent checks this first. A
// continuous axis, 11 positions, gets a step of 1/10; when zoomed to 5 visible positions it gets
// 1/4.
CAxis AxisOf(const Controls::IParamViewerConfig& config, double positions)
{
    const float visible = config.GetVisiblePositionsCount();
    const double step = visible <= 1.0f ? 1.0 / (positions - 1.0) : 1.0 / (visible - 1.0);
    return {config.GetLowPosition(false), config.GetHighPosition(false),
            config.GetDefaultPosition(false), static_cast<float>(step)};
}

// Lines one axis may draw on each side of its origin.
constexpr int MaxLinesPerSide = 4096;

// Every line position of an axis: from the default upward, then from one step below it downward.
// Stops where the step no longer moves the position (a step below half an ulp, or not a positive
// number) and after MaxLinesPerSide lines.
template <class Line> void ForEachLine(const CAxis& axis, Line line)
{
    // The negated comparison also catches NaN. Such an axis still gets the one line at its origin.
    if (!(axis.step > 0.0f) || !std::isfinite(axis.step))
    {
        line(axis.origin);
        return;
    }
    int lines = 0;
    // The quarter step of slack keeps the end line when added-up rounding errors carry it slightly
    // past the end. From 0 to 1 with step 0.25 the lines are 0, 0.25, 0.5, 0.75 and 1; 1.25 is
    // beyond the limit of 1.0625.
    for (float at = axis.origin; at < axis.high + axis.step / 4 && lines < MaxLinesPerSide; ++lines)
    {
        line(at);
        const float next = at + axis.step;
        if (!(next > at))
        {
            break;
        }
        at = next;
    }
    lines = 0;
    for (float at = axis.origin - axis.step;
         at > axis.low - axis.step / 4 && lines < MaxLinesPerSide; ++lines)
    {
        line(at);
        const float next = at - axis.step;
        if (!(next < at))
        {
            break;
        }
        at = next;
    }
}

} // namespace

C3DGrid::C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y,
                 const Objects::IConstParamInfo& z)
    : xConfig(x), yConfig(y), zConfig(z), color{225, 225, 225}
{
    xConfig.GetConfigChangedEventProvider().AddListenerRef(&command);
    yConfig.GetConfigChangedEventProvider().AddListenerRef(&command);
    zConfig.GetConfigChangedEventProvider().AddListenerRef(&command);
}

C3DGrid::~C3DGrid()
{
    xConfig.GetConfigChangedEventProvider().RemoveListener(&command);
    yConfig.GetConfigChangedEventProvider().RemoveListener(&command);
    zConfig.GetConfigChangedEventProvider().RemoveListener(&command);
}

void C3DGrid::DrawContent()
{
    const double nx = PositionsOf(xConfig);
    const double ny = PositionsOf(yConfig);
    const double nz = PositionsOf(zConfig);
    // One unusable axis stops the whole grid, since the lines of each axis span the other two.
    if (nx <= 1.0 || ny <= 1.0 || nz <= 1.0)
    {
        return;
    }
    const CAxis x = AxisOf(xConfig, nx);
    const CAxis y = AxisOf(yConfig, ny);
    const CAxis z = AxisOf(zConfig, nz);
    glColor4f(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, opacity);
    glBegin(GL_LINES);
    // Each position gives two separate lines, one in the plane through z.origin and one in the
    // plane through y.origin. The first set crosses lines of the y axis, the second lines of the z
    // axis.
    ForEachLine(x,
                [&](float at)
                {
                    glVertex3f(at, y.low, z.origin);
                    glVertex3f(at, y.high, z.origin);
                    glVertex3f(at, y.origin, z.low);
                    glVertex3f(at, y.origin, z.high);
                });
    ForEachLine(y,
                [&](float at)
                {
                    glVertex3f(x.low, at, z.origin);
                    glVertex3f(x.high, at, z.origin);
                    glVertex3f(x.origin, at, z.low);
                    glVertex3f(x.origin, at, z.high);
                });
    ForEachLine(z,
                [&](float at)
                {
                    glVertex3f(x.origin, y.low, at);
                    glVertex3f(x.origin, y.high, at);
                    glVertex3f(x.low, y.origin, at);
                    glVertex3f(x.high, y.origin, at);
                });
    glEnd();
}

} // namespace Orvex::DataModel::GUIWidgets
