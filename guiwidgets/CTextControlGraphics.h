#pragma once

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CColor.h"
#include "graphics/CTextDrawer.h"

namespace Orvex
{
namespace DataModel
{
namespace GUIWidgets
{

class CPushableWidgetState;

// The drawing of a parameter text control: a text drawer whose text colour follows the pushable
// state (one colour per state value 0 to 4, all black at first), and whose size and the
// graphics' own size follow each other. The text source and the state are borrowed and must
// outlive the graphics. Main thread.
class CTextControlGraphics : public Graphics::C2DGraphicsBase
{
public:
    static const int kStatesCount = 5;

    CTextControlGraphics(Core::TIConstValue<const char*>& text, CPushableWidgetState& state);
    ~CTextControlGraphics() override;

    CTextControlGraphics(const CTextControlGraphics&) = delete;
    CTextControlGraphics& operator=(const CTextControlGraphics&) = delete;

    Graphics::CTextDrawer& GetTextDrawer() { return textDrawer; }

    // The text colour of one state value; an index outside 0 to 4 is ignored.
    void SetStateTextColor(int state, const unsigned char rgb[3]);
    Graphics::CColor GetStateTextColor(int state) const;
    // Whether the text takes another colour with the focus.
    bool ShowsFocus() const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // Always true: the whole rectangle takes the mouse.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;
    // The text drawer's area first, then the graphics' own, each with negative sides as 0.
    void SetSize(const Core::C2DPoint& size) override;

private:
    void ApplyStateTextColor();
    void FollowDrawerSize();
    void ForwardRedraw(const Core::C2DRectangle& rect);

    Graphics::CTextDrawer textDrawer;
    Graphics::CColor stateColors[kStatesCount];
    Core::TArgCommand<CTextControlGraphics, const Core::C2DRectangle&> redrawRelay;
    Core::TCommand<CTextControlGraphics> stateListener;
    Core::TCommand<CTextControlGraphics> drawerSizeListener;
    CPushableWidgetState& state;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Orvex
