#pragma once

#include "core/Core/TCommand.h"
#include "datamodel/Controls/CParamTextViewer.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CTextDrawer.h"

namespace Orvex::DataModel::Controls
{
class IParamViewerConfig;
} // namespace Orvex::DataModel::Controls

namespace Orvex::Graphics
{
class IFont;
} // namespace Orvex::Graphics

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

// Labels a parameter scale with text: one label at each position step counted from the scale's
// origin (the display position of the default value), each the parameter's own text for the
// value there. Horizontal rulers hang their labels from the top edge, vertical ones right-align
// them with position 0 at the bottom. No tick marks. The configuration is borrowed and must
// outlive this object. Main (GUI) thread.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
    explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config);
    // Leaves the configuration's event.
    ~CGUIRulerGraphics() override;

    // Each redraws the whole area when the value changes.
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical != 0; }
    void SetMargin(int margin);
    int GetMargin() const { return margin; }
    void SetCentered(bool centered);
    bool IsCentered() const { return centered; }
    void SetColor(const unsigned char rgb[3]);
    // The label drawer keeps its own copy; redraws always.
    void SetFont(const Graphics::IFont& font);
    // Sets the height to the current label's, when that is not 0.
    void FitHeightToLabel();

    const Controls::IParamViewerConfig& GetConfig() const { return config; }
    // Through which the skin's value format is applied to the labels.
    Controls::CParamTextViewer& GetLabelTextViewer() { return labelTextViewer; }
    Graphics::CTextDrawer& GetLabelDrawer() { return labelDrawer; }

    // The characters the labels of one frame may have in all (-1: no bound), as the skin was
    // charged for them: a scale whose positions count or label text grows later stops labelling
    // there, its last label cut after a whole character.
    void SetMaxCharacters(long long characters) { maxCharacters = characters; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    void RequestRedraw();

private:
    // Moves the surface's origin to the label's corner, from the previous label's corner.
    // False once the frame's characters are spent: no label follows.
    bool DrawLabel(Graphics::IDrawSurface& surface, float position, bool first,
                   Core::C2DPoint& corner, long long& characters);

    int vertical;
    Controls::IParamViewerConfig& config;
    Objects::CCaptureParam labelParam;
    int margin;
    bool centered;
    Controls::CParamTextViewer labelTextViewer;
    Graphics::CTextDrawer labelDrawer;
    long long maxCharacters = -1;
    Core::TCommand<CGUIRulerGraphics> redrawCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
