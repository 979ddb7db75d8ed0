#pragma once

// Pieces shared by the settings dialog's panes: the multiple link they build their switches
// from, the pane background, the label fonts and the small layout helpers. Main (GUI) thread.

#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "graphics/CSharedFont.h"
#include "layout/CLayoutOptions.h"

namespace Orvex
{
namespace GUI
{
class ILightWidget;
class IWidget;
namespace LightWidgets
{
class CTextLightWidget;
}
} // namespace GUI
namespace Layout
{
class ILayoutCell;
}
} // namespace Orvex

namespace Orvex::Audio::Plugin::SettingsPanes
{

// A multiple parameter link whose targets can be dropped alone, keeping its sources, so that a
// pane can take its controls down and build them again over the same switch.
class CPaneLink : public DataModel::Objects::CMultipleCaptureParamLink
{
public:
    // Forgets the targets without writing or notifying anything.
    void ClearTargets() { targets.clear(); }
};

// The combine function of the Learn link: 0 whatever the sources, so that pressing one row's
// Learn releases every other row's.
float ZeroCombine(DataModel::Objects::CMultipleCaptureParamLink::CValues& values);

// The pane's scrolled content: a graphics light widget (owning it) over a colour drawer of the
// text background colour. The caller hands it to a light-widget adapter with ownership.
GUI::ILightWidget* NewBackground();

// The fonts of the pane's labels: N (the label font at height 14), B (N bold) and BI (B italic).
struct CPaneFonts
{
    CPaneFonts();
    Graphics::CSharedFont normal;
    Graphics::CSharedFont bold;
    Graphics::CSharedFont boldItalic;
};

// A new opaque or transparent label with the text (and the font, when given), added to the
// parent with ownership.
GUI::LightWidgets::CTextLightWidget* AddLabel(GUI::ILightWidget& parent, const char* text,
                                              const Graphics::IFont* font,
                                              bool transparent = false);

// Options aligned horizontally or vertically; every other option at its default.
Layout::CLayoutOptions HAligned(int hAlign);
Layout::CLayoutOptions VAligned(int vAlign);

// Cells of the pane's controls: margins 0, spacing 0, column arrangement.
Layout::ILayoutCell* NewWidgetCell(GUI::IWidget* widget);
Layout::ILayoutCell* NewLightWidgetCell(GUI::ILightWidget* widget);
// A group of preferred size 0 by 0 without margins.
Layout::ILayoutCell* NewEmptyColumn(int preferredHeight = 0);

} // namespace Orvex::Audio::Plugin::SettingsPanes
