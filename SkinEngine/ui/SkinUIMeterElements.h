#pragma once

// The display elements that show model values without changing them: IMAGE_PARAM_METER (a film
// strip of a parameter), IMAGE_PARAM_LINEAR_METER (a bar of a parameter with an optional thumb),
// CURVE_GRAPH (a curve y = f(x)), XY_CURVES_GRAPH (one curve plotted against another),
// SURFACE_COLORMAP_2DPLOT (a surface z = f(x, y) as a colour map) and COLOR_SCALE (the colours
// along a parameter's range). Each binds its widget read-only. The plots export how far their
// zoomed content extends beyond the visible area (id + ".x_extra_pixels", ".y_extra_pixels") so
// that scroll controls can follow them; the graphs export their anti-aliasing, and the XY graph
// its style and number of samples.
//
// What sizes a plot's samples comes from the skin and is bounded here: the XY graph's number of
// samples (attribute and export) by MaxGraphPointsCount, a graph's samples per pixel and a colour
// map's cells per pixel by MaxGraphSampleRate and MaxColorMapDensity, the positions counts of a
// curve graph's x axis and of a colour map's x and y axes by MaxPlotAxisPositions, and a plot's
// "width" and "height" by MaxPlotDimension.

namespace Orvex::Containers
{
class IConstNamedAttributes;
}

namespace Orvex::SkinEngine
{

class CSkinUIElementsHandler;

constexpr int MaxGraphPointsCount = 65536;
constexpr float MaxGraphSampleRate = 16.0f;
constexpr float MaxColorMapDensity = 4.0f;
constexpr int MaxPlotAxisPositions = 8192;
constexpr int MaxPlotDimension = 8192;

bool OnImageParamMeterStart(CSkinUIElementsHandler& handler,
                            const Containers::IConstNamedAttributes& attributes);
bool OnImageParamLinearMeterStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes);
bool OnCurveGraphStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes);
bool OnXYCurvesGraphStart(CSkinUIElementsHandler& handler,
                          const Containers::IConstNamedAttributes& attributes);
bool OnSurfaceColormap2DPlotStart(CSkinUIElementsHandler& handler,
                                  const Containers::IConstNamedAttributes& attributes);
bool OnColorScaleStart(CSkinUIElementsHandler& handler,
                       const Containers::IConstNamedAttributes& attributes);

// Registers the start handlers above on the handler's parser (their end is the common widget
// end, registered by the handler itself).
void RegisterMeterElementHandlers(CSkinUIElementsHandler& handler);

} // namespace Orvex::SkinEngine
