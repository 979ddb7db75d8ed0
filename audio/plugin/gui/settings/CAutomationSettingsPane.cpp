#include "audio/plugin/gui/settings/CAutomationSettingsPane.h"

#include "audio/plugin/gui/SettingsBindings.h"
#include "audio/plugin/gui/settings/SettingsPaneParts.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CParamInfo.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CTableLayoutCell.h"
#include "layout/ELayoutType.h"

namespace Orvex::Audio::Plugin
{

namespace
{

using namespace SettingsPanes;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::Objects::IConstParamInfo;

const int kLineScrollH = 5;
const int kLineScrollV = 20;
const int kRootHMargin = 15;
const int kRootVMargin = 5;
const int kRootSpacing = 15;
const int kRowSpacing = 5;
const int kColumnSpacing = 10;
const int kTableRowSpacing = 5;
const int kGapRowHeight = 5;
const int kAllRowSpacerHeight = 15;

} // namespace

CAutomationSettingsPane::CAutomationSettingsPane(const IConstSettingsParams* parameters,
                                                 TSettings* settings, Core::TValue<bool>* useGlobal)
    : CWidgetEventsTarget(widgetEventsHandler), parameters(parameters), settings(settings),
      useGlobal(useGlobal), background(NewBackground(), 1), useGlobalBox(nullptr),
      allEnable(nullptr), allEnableBox(nullptr)
{
    SetHorizontalLineScroll(kLineScrollH);
    SetVerticalLineScroll(kLineScrollV);
}

CAutomationSettingsPane::~CAutomationSettingsPane()
{
    SetContentWidget(nullptr, 0);
    TakeDown();
}

void CAutomationSettingsPane::AddGlobalSettingDependent(Core::IEnable& control, CPaneLink& link)
{
    if (useGlobal == nullptr)
        return;
    DataModel::CEnableCaptureValueWrapper* binding =
        SettingsBindings::CreateEnableBinding(control, 0.0f);
    valueObjects.push_back(binding);
    link.AddTarget(binding);
}

GUI::IWidgetEventsTarget* CAutomationSettingsPane::GetWidgetEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

void CAutomationSettingsPane::Place(GUI::CWidget& control)
{
    control.CreateInWidget(&background);
    control.InvalidateAll();
    widgets.push_back(&control);
}

bool CAutomationSettingsPane::OnCreate(const GUI::IEvent&)
{
    TakeDown();
    background.CreateInWidget(this);
    SetContentWidget(&background, 0);
    GUI::ILightWidget& content = *background.GetHostedLightWidget();
    const Layout::CLayoutOptions plain;

    // Declared first: the root, which does not own the table, goes before it.
    Layout::CTableLayoutCell table(0, 0, 0, 0, kColumnSpacing, kTableRowSpacing);
    Layout::CGroupLayoutCell root(0, 0, kRootHMargin, kRootVMargin, kRootSpacing,
                                  Layout::kColumnLayout);

    CPaneLink* useGlobalLink = new CPaneLink();
    links.push_back(useGlobalLink);
    useGlobalLink->SetEnabled(true);
    useGlobalLink->SetReverse(true);
    if (useGlobal != nullptr)
    {
        CBoolValueCaptureValueWrapper* binding =
            SettingsBindings::CreateUseGlobalBinding(*useGlobal);
        valueObjects.push_back(binding);
        useGlobalLink->AddSource(binding);
        Layout::CGroupLayoutCell* row =
            new Layout::CGroupLayoutCell(0, 0, 0, 0, kRowSpacing, Layout::kRowLayout);
        root.AddCell(row, HAligned(Core::Align::kLeft), 1);
        useGlobalBox = new CGUISysParamCheckBox(*binding);
        Place(*useGlobalBox);
        row->AddCell(NewWidgetCell(useGlobalBox), plain, 1);
        row->AddCell(NewLightWidgetCell(AddLabel(content, "Use global setting", nullptr)), plain,
                     1);
    }

    root.AddCell(&table, plain, 0);
    CPaneFonts fonts;

    table.AddRow(-1.0f, -1);
    const Layout::CLayoutOptions top = VAligned(Core::Align::kTop);
    table.AddCell(NewLightWidgetCell(AddLabel(content, "Parameter Name", &fonts.bold)), top, 1);
    table.AddCell(NewEmptyColumn(), plain, 1);
    Layout::CGroupLayoutCell* enableHeader =
        new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kColumnLayout);
    enableHeader->AddCell(NewLightWidgetCell(AddLabel(content, "Enable", &fonts.bold)), plain, 1);
    enableHeader->AddCell(NewLightWidgetCell(AddLabel(content, "Automation", &fonts.bold)), plain,
                          1);
    table.AddCell(enableHeader, top, 1);

    table.AddRow(-1.0f, -1);
    table.AddRow(-1.0f, -1);
    table.AddCell(NewLightWidgetCell(AddLabel(content, "All Parameters ", &fonts.boldItalic)),
                  HAligned(Core::Align::kLeft), 1);
    table.AddCell(NewEmptyColumn(kAllRowSpacerHeight), plain, 1);
    allEnable = new DataModel::Objects::CCaptureParam();
    DataModel::Objects::CParamInfo& info = allEnable->GetInfo();
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetType(IConstParamInfo::TypeBoolean);
    allEnable->SetValue(0.0f);
    valueObjects.push_back(allEnable);
    allEnableBox = new CGUISysParamCheckBox(*allEnable);
    Place(*allEnableBox);
    table.AddCell(NewWidgetCell(allEnableBox), plain, 1);
    AddGlobalSettingDependent(*allEnableBox, *useGlobalLink);
    CPaneLink* allEnableLink = new CPaneLink();
    links.push_back(allEnableLink);
    allEnableLink->AddSource(allEnable);
    allEnableLink->SetEnabled(true);
    // Only a click on the box reaches the rows: building the page changes none of them.
    allEnableLink->triggerOnModify = true;

    table.AddRow(-1.0f, kGapRowHeight);

    const int settingCount = settings != nullptr ? settings->GetCount() : 0;
    const int paramCount = parameters != nullptr ? parameters->GetCount() : 0;
    const int n = settingCount < paramCount ? settingCount : paramCount;
    for (int i = 0; i < n; ++i)
    {
        table.AddRow(-1.0f, -1);
        const IConstParamInfo& paramInfo = parameters->GetAt(i).GetInfo();
        table.AddCell(NewLightWidgetCell(AddLabel(content, paramInfo.GetName(), &fonts.normal)),
                      HAligned(Core::Align::kLeft), 1);
        table.AddCell(NewEmptyColumn(), plain, 1);
        DataModel::CEnableCaptureValueWrapper* enable =
            SettingsBindings::CreateEnableBinding(settings->GetMutableAt(i), 65.0f);
        valueObjects.push_back(enable);
        CGUISysParamCheckBox* box = new CGUISysParamCheckBox(*enable);
        Place(*box);
        table.AddCell(NewWidgetCell(box), plain, 1);
        AddGlobalSettingDependent(*box, *useGlobalLink);
        allEnableLink->AddTarget(enable);
        rowBoxes.push_back(box);
    }

    root.Relayout();
    background.SetSize(root.GetSize());
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    return true;
}

void CAutomationSettingsPane::OnDestroy(const GUI::IEvent&)
{
    TakeDown();
}

void CAutomationSettingsPane::TakeDown()
{
    for (CPaneLink* link : links)
        link->Disconnect();
    for (CPaneLink* link : links)
        delete link;
    links.clear();
    for (GUI::IWidget* widget : widgets)
        delete widget;
    widgets.clear();
    GUI::ILightWidget* content = background.GetHostedLightWidget();
    if (content != nullptr)
        content->RemoveAllChildren();
    while (!valueObjects.empty())
    {
        delete valueObjects.front();
        valueObjects.pop_front();
    }
    useGlobalBox = nullptr;
    allEnable = nullptr;
    allEnableBox = nullptr;
    rowBoxes.clear();
}

} // namespace Orvex::Audio::Plugin
