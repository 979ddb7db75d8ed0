/*
 * Creates the settings panes' labels, fonts, layout cells, check boxes and parameter links, and
 * takes them down again. What a build creates through CPaneParts goes into the pane's lists of
 * widgets, links and value objects, and those lists are what the teardown walks. The use-global
 * link is made first, because the later controls attach to it as they are added. For the teardown,
 * DisconnectLinks has to run before DeleteAll, while the objects the links refer to still exist.
 */
#include "audio/plugin/gui/settings/SettingsPaneParts.h"

#include "audio/plugin/gui/SettingsBindings.h"
#include "graphics/CColorDrawer.h"
#include "graphics/CFontManager.h"
#include "gui/CLightWidgetAdapter.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "gui/PlatformServices.h"
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CTableLayoutCell.h"
#include "layout/ELayoutType.h"

namespace Orvex::Audio::Plugin::SettingsPanes
{

namespace
{

const int kTextBackgroundColor = 2;
const int kLabelHeight = 14;
const int kBoldWeight = 700;
const int kUseGlobalSpacing = 5;

} // namespace

float ZeroCombine(DataModel::Objects::CMultipleCaptureParamLink::CValues&)
{
    return 0.0f;
}

GUI::ILightWidget* NewBackground()
{
    return new GUI::LightWidgets::CGraphicsLightWidget(
        new Graphics::CColorDrawer(GUI::GetSystemColor(kTextBackgroundColor), true), 1);
}

CPaneFonts::CPaneFonts()
    : normal(&Graphics::CFontManager::GetInstance()), bold(&Graphics::CFontManager::GetInstance()),
      boldItalic(&Graphics::CFontManager::GetInstance())
{
    // This temporary label only supplies the default label font. Each later font starts from the
    // one before, so the order matters: bold takes over height 14, and boldItalic takes over
    // height 14 and weight 700.
    GUI::LightWidgets::CTextLightWidget label(false);
    normal.CopyFrom(label.GetDrawer().GetFont());
    normal.SetHeight(kLabelHeight);
    bold.CopyFrom(normal);
    bold.SetWeight(kBoldWeight);
    boldItalic.CopyFrom(bold);
    boldItalic.SetItalic(true);
}

GUI::LightWidgets::CTextLightWidget* AddLabel(GUI::ILightWidget& parent, const char* text,
                                              const Graphics::IFont* font, bool transparent)
{
    GUI::LightWidgets::CTextLightWidget* label =
        new GUI::LightWidgets::CTextLightWidget(transparent);
    // Without a font the label keeps its own default, as the "Use global setting" label does.
    if (font != nullptr)
        label->GetDrawer().SetFont(*font);
    label->GetText().SetValue(text);
    parent.AddChild(label, 1);
    return label;
}

Layout::CLayoutOptions HAligned(int hAlign)
{
    Layout::CLayoutOptions options;
    options.SetHAlign(hAlign);
    return options;
}

Layout::CLayoutOptions VAligned(int vAlign)
{
    Layout::CLayoutOptions options;
    options.SetVAlign(vAlign);
    return options;
}

Layout::ILayoutCell* NewWidgetCell(GUI::IWidget* widget)
{
    return new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kColumnLayout);
}

Layout::ILayoutCell* NewLightWidgetCell(GUI::ILightWidget* widget)
{
    return new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kColumnLayout);
}

Layout::ILayoutCell* NewEmptyColumn(int preferredHeight)
{
    return new Layout::CGroupLayoutCell(0, preferredHeight, 0, 0, 0, Layout::kColumnLayout);
}

// The control must come from new, since DeleteAll deletes whatever is in the widgets list. The
// method can be const because the struct holds only references to the pane's lists.
void CPaneParts::Place(GUI::CWidget& control) const
{
    control.CreateInWidget(&background);
    control.InvalidateAll();
    widgets.push_back(&control);
}

void CPaneParts::AddGlobalSettingDependent(Core::IEnable& control, CPaneLink& link) const
{
    // Without the flag there is nothing to switch the control, so its enabled state stays
    // untouched.
    if (useGlobal == nullptr)
        return;
    DataModel::CEnableCaptureValueWrapper* binding =
        SettingsBindings::CreateEnableBinding(control, 0.0f);
    valueObjects.push_back(binding);
    link.AddTarget(binding);
}

CPaneLink* CPaneParts::AddUseGlobal(Layout::CGroupLayoutCell& root,
                                    DataModel::GUIWidgets::CGUISysParamCheckBox*& box) const
{
    CPaneLink* link = new CPaneLink();
    links.push_back(link);
    link->SetEnabled(true);
    // Reversed, because the flag and the dependents are opposites: ticking "Use global setting"
    // disables the pane's own controls, clearing it enables them.
    link->SetReverse(true);
    if (useGlobal != nullptr)
    {
        CBoolValueCaptureValueWrapper* binding =
            SettingsBindings::CreateUseGlobalBinding(*useGlobal);
        valueObjects.push_back(binding);
        // The source goes in before the link is handed out, so that a target added later is
        // written from the flag's current state.
        link->AddSource(binding);
        Layout::CGroupLayoutCell* row =
            new Layout::CGroupLayoutCell(0, 0, 0, 0, kUseGlobalSpacing, Layout::kRowLayout);
        root.AddCell(row, HAligned(Core::Align::kLeft), 1);
        // Without a flag, box is left as the caller set it, so initialise it to null before the
        // call. The link is returned either way and can be passed on to AddCheckBox.
        box = new DataModel::GUIWidgets::CGUISysParamCheckBox(*binding);
        Place(*box);
        row->AddCell(NewWidgetCell(box), Layout::CLayoutOptions(), 1);
        row->AddCell(NewLightWidgetCell(AddLabel(*background.GetHostedLightWidget(),
                                                 "Use global setting", nullptr)),
                     Layout::CLayoutOptions(), 1);
    }
    return link;
}

DataModel::GUIWidgets::CGUISysParamCheckBox*
CPaneParts::AddCheckBox(Layout::CTableLayoutCell& table, TBinding& value,
                        CPaneLink& useGlobalLink) const
{
    // The value is not put into valueObjects here; the caller keeps it alive for as long as the
    // box exists.
    auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(value);
    Place(*box);
    table.AddCell(NewWidgetCell(box), Layout::CLayoutOptions(), 1);
    AddGlobalSettingDependent(*box, useGlobalLink);
    return box;
}

CPaneLink* CPaneParts::AddAllLink(const TConstSettingsParam& source) const
{
    CPaneLink* link = new CPaneLink();
    links.push_back(link);
    link->AddSource(&source);
    link->SetEnabled(true);
    // Set last, after the source is attached and the link enabled, so that only later changes of
    // the source reach the targets.
    link->triggerOnModify = true;
    return link;
}

void CPaneParts::DisconnectLinks() const
{
    for (CPaneLink* link : links)
        link->Disconnect();
}

void CPaneParts::DeleteAll() const
{
    // Links go first and widgets next, since both refer to value objects: the use-global check
    // box, for instance, sits over a binding from that list. The emptied lists let the pane build
    // its controls anew.
    for (CPaneLink* link : links)
        delete link;
    links.clear();
    for (GUI::IWidget* widget : widgets)
        delete widget;
    widgets.clear();
    GUI::ILightWidget* content = background.GetHostedLightWidget();
    // The labels belong to the background's light widget and are in none of the lists, so they are
    // removed here.
    if (content != nullptr)
        content->RemoveAllChildren();
    while (!valueObjects.empty())
    {
        delete valueObjects.front();
        valueObjects.pop_front();
    }
}

} // namespace Orvex::Audio::Plugin::SettingsPanes
