/*
 * Builds the table of automation switches when the view is created and tears it down when the view
 * goes. Each row joins a check box to a binding over one setting, so a click writes straight into
 * that setting. The "All" box has a parameter of its own, whose value a link carries to the row
 * bindings, while the use-global link governs whether the boxes are enabled. Widgets, bindings and
 * links are kept in owning lists that the shared building steps reach through Parts(). TakeDown
 * releases them, links first, and may run several times in the pane's life.
 */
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
const int kColumnSpacing = 10;
const int kTableRowSpacing = 5;
const int kGapRowHeight = 5;
const int kAllRowSpacerHeight = 15;

} // namespace

// Builds no controls yet. The box and parameter pointers stay null until OnCreate and are null
// again after TakeDown, so users of the getters must expect null.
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
    // The background is a member and is destroyed before the scrolling base class, which must not
    // be left holding it as its content.
    SetContentWidget(nullptr, 0);
    TakeDown();
}

void CAutomationSettingsPane::AddGlobalSettingDependent(Core::IEnable& control, CPaneLink& link)
{
    Parts().AddGlobalSettingDependent(control, link);
}

GUI::IWidgetEventsTarget* CAutomationSettingsPane::GetWidgetEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

// Put together afresh for each use. The header only forward-declares the struct, so it can be
// returned there but not held as a member.
CPaneParts CAutomationSettingsPane::Parts()
{
    return CPaneParts{background, widgets, valueObjects, links, useGlobal};
}

bool CAutomationSettingsPane::OnCreate(const GUI::IEvent&)
{
    // Clears what an earlier creation left behind, so the lists never hold two sets of controls.
    TakeDown();
    const CPaneParts parts = Parts();
    background.CreateInWidget(this);
    SetContentWidget(&background, 0);
    GUI::ILightWidget& content = *background.GetHostedLightWidget();
    const Layout::CLayoutOptions plain;

    // Declared first: the root, which does not own the table, goes before it.
    Layout::CTableLayoutCell table(0, 0, 0, 0, kColumnSpacing, kTableRowSpacing);
    Layout::CGroupLayoutCell root(0, 0, kRootHMargin, kRootVMargin, kRootSpacing,
                                  Layout::kColumnLayout);

    // The link is dereferenced for every check box below, so it is needed even in the form without
    // a use-global flag.
    CPaneLink* useGlobalLink = parts.AddUseGlobal(root, useGlobalBox);

    // The 0 leaves the table with this function, as it is a local; cells made with new are passed
    // with 1 and go to their layout.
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

    // Two rows are opened in a row: the first gets no cells and sets the header apart from the
    // "All" row.
    table.AddRow(-1.0f, -1);
    table.AddRow(-1.0f, -1);
    table.AddCell(NewLightWidgetCell(AddLabel(content, "All Parameters ", &fonts.boldItalic)),
                  HAligned(Core::Align::kLeft), 1);
    table.AddCell(NewEmptyColumn(kAllRowSpacerHeight), plain, 1);
    // This parameter stands for no setting. It starts at 0 whatever the rows hold, and it is owned
    // by valueObjects, with allEnable as a mere shortcut.
    allEnable = new DataModel::Objects::CCaptureParam();
    DataModel::Objects::CParamInfo& info = allEnable->GetInfo();
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetType(IConstParamInfo::TypeBoolean);
    allEnable->SetValue(0.0f);
    valueObjects.push_back(allEnable);
    allEnableBox = parts.AddCheckBox(table, *allEnable, *useGlobalLink);
    CPaneLink* allEnableLink = parts.AddAllLink(*allEnable);

    table.AddRow(-1.0f, kGapRowHeight);

    // Row i pairs parameter i with setting i, so n must not exceed either count. Both pointers are
    // used only inside the loop.
    const int n = RowCount(settings, parameters);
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
        rowBoxes.push_back(parts.AddCheckBox(table, *enable, *useGlobalLink));
        // The target is the row's binding and not its box, so the "All" box reaches the setting by
        // the same way as a click on the row.
        allEnableLink->AddTarget(enable);
    }

    // The size is known only after Relayout, and the background needs it as the extent to scroll
    // over. The layout cells end with this function; the controls keep the places they were given.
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
    // Links refer to the value objects, so they are disconnected before anything is deleted. The
    // pointers reset below only pointed into the deleted lists.
    const CPaneParts parts = Parts();
    parts.DisconnectLinks();
    parts.DeleteAll();
    useGlobalBox = nullptr;
    allEnable = nullptr;
    allEnableBox = nullptr;
    rowBoxes.clear();
}

} // namespace Orvex::Audio::Plugin
