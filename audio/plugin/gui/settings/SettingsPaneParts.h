#pragma once

// Pieces shared by the settings dialog's panes: the multiple link they build their switches
// from, the pane background, the label fonts and the small layout helpers. Main (GUI) thread.

#include "audio/plugin/gui/settings/CConstParamsAdapter.h"
#include "core/Core/TValue.h"
#include "datamodel/Objects/CMultipleCaptureParamLink.h"
#include "graphics/CSharedFont.h"
#include "layout/CLayoutOptions.h"

#include <list>

namespace Orvex
{
namespace Core
{
class IEnable;
}
namespace DataModel::GUIWidgets
{
class CGUISysParamCheckBox;
}
namespace GUI
{
class CLightWidgetAdapter;
class CWidget;
class ILightWidget;
class IWidget;
namespace LightWidgets
{
class CTextLightWidget;
}
} // namespace GUI
namespace Layout
{
class CGroupLayoutCell;
class CTableLayoutCell;
class ILayoutCell;
} // namespace Layout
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

// The rows a table of settings gets: one for each setting that has a parameter.
template <typename TSettings>
int RowCount(const TSettings* settings, const IConstSettingsParams* parameters)
{
    const int settingCount = settings != nullptr ? settings->GetCount() : 0;
    const int paramCount = parameters != nullptr ? parameters->GetCount() : 0;
    return settingCount < paramCount ? settingCount : paramCount;
}

// What a pane builds its controls into and takes them down from: its background and its owning
// lists, with the use-global flag (or null). The pane keeps the lists; this only refers to them.
struct CPaneParts
{
    typedef std::list<TConstSettingsParam*> TValueObjects;
    typedef DataModel::TICaptureObject<float, DataModel::Objects::IConstParamInfo> TBinding;

    GUI::CLightWidgetAdapter& background;
    std::list<GUI::IWidget*>& widgets;
    TValueObjects& valueObjects;
    std::list<CPaneLink*>& links;
    Core::TValue<bool>* useGlobal;

    // Creates the control in the background, refreshes it and keeps it in the widgets.
    void Place(GUI::CWidget& control) const;
    // With a use-global flag: a binding over the control's enabled state (kept) becomes a target
    // of the link, which writes it at once.
    void AddGlobalSettingDependent(Core::IEnable& control, CPaneLink& link) const;
    // The use-global link (kept): connected and reversed. With a use-global flag its binding
    // (kept) is the link's source, and a row added to the root holds a check box over it, left
    // in box, and the label "Use global setting".
    CPaneLink* AddUseGlobal(Layout::CGroupLayoutCell& root,
                            DataModel::GUIWidgets::CGUISysParamCheckBox*& box) const;
    // A check box over the value in a new cell of the table, a dependent of the use-global link.
    DataModel::GUIWidgets::CGUISysParamCheckBox*
    AddCheckBox(Layout::CTableLayoutCell& table, TBinding& value, CPaneLink& useGlobalLink) const;
    // An All Parameters link (kept) from the source: connected, then writing its targets only
    // when the source changes, so that building the page changes no row.
    CPaneLink* AddAllLink(const TConstSettingsParam& source) const;
    // Taking the controls down, in two steps: every link stops listening and forgets its
    // sources and targets; then the links, the native controls, the background's light widgets
    // and the value objects (from the front) are deleted.
    void DisconnectLinks() const;
    void DeleteAll() const;
};

} // namespace Orvex::Audio::Plugin::SettingsPanes
