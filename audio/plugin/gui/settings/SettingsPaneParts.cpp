#include "audio/plugin/gui/settings/SettingsPaneParts.h"

#include "graphics/CColorDrawer.h"
#include "graphics/CFontManager.h"
#include "gui/CLightWidgetLayoutCell.h"
#include "gui/CWidgetLayoutCell.h"
#include "gui/LightWidgets/CGraphicsLightWidget.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "gui/PlatformServices.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/ELayoutType.h"

namespace Orvex::Audio::Plugin::SettingsPanes
{

namespace
{

const int kTextBackgroundColor = 2;
const int kLabelHeight = 14;
const int kBoldWeight = 700;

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

} // namespace Orvex::Audio::Plugin::SettingsPanes
