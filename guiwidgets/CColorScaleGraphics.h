#pragma once

#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CDIBBitmap.h"
#include "guiwidgets/CHSVColorRange.h"

namespace Orvex::DataModel::Controls
{
class IParamViewerConfig;
} // namespace Orvex::DataModel::Controls

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// A colour legend along a parameter scale: one colour per scale position (or per pixel of a
// continuous scale), from the colour range at the position's value normalised linearly over
// the parameter's range, painted into a one-pixel strip and stretched over the area. Vertical
// scales have their high end at the top, horizontal ones their low end at the left. The
// configuration is borrowed and must outlive this object. Main (GUI) thread.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
    // Leaves the configuration's event.
    ~CColorScaleGraphics() override;

    // Set that end of the range and redraw, always.
    void SetLowColor(const unsigned char rgb[3]);
    void SetHighColor(const unsigned char rgb[3]);
    // Redraws when it changes.
    void SetVertical(bool vertical);
    const CHSVColorRange& GetColorRange() const { return colorRange; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    void RequestRedraw();

private:
    // Writes the colour at each of n positions into the strip.
    void FillStrip(int n);

    Core::TCommand<CColorScaleGraphics> redrawCommand;
    int vertical;
    Controls::IParamViewerConfig& config;
    CHSVColorRange colorRange;
    Graphics::CDIBBitmap strip;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
