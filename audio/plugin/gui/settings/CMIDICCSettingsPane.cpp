/*
 * Builds the table of parameter mappings in OnCreate and takes it down again in TakeDown. Every
 * field, list and check box edits a value object, and the links copy values between those objects:
 * from the "All Parameters " row to each row, from the last message to a learning row, and from
 * the use-global flag to the enabled state of the controls. The shared links and the two
 * last-message bindings must exist before BuildRow runs, because each row attaches itself to them.
 * The lists in the pane own what is built, while the single pointers and the row records only
 * refer to it. The output flag is read throughout the building, so SetOutput has to come before
 * the view is created.
 */
#include "audio/plugin/gui/settings/CMIDICCSettingsPane.h"

#include "audio/plugin/IConstMIDICCMessage.h"
#include "audio/plugin/gui/SettingsBindings.h"
#include "audio/plugin/gui/settings/SettingsPaneParts.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "datamodel/Objects/CCaptureParamLink.h"
#include "datamodel/Objects/CParamDataToText.h"
#include "datamodel/Objects/CParamInfo.h"
#include "graphics/CTextFormat.h"
#include "gui/EStandardCursor.h"
#include "gui/ICursor.h"
#include "gui/LightWidgets/CTextLightWidget.h"
#include "guiwidgets/CGUIParamTextControl.h"
#include "guiwidgets/CGUISysParamCheckBox.h"
#include "guiwidgets/CGUISysParamDropDownList.h"
#include "guiwidgets/CGUISysParamTextEditBox.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CTableLayoutCell.h"
#include "layout/ELayoutType.h"

namespace Orvex::Audio::Plugin
{

namespace
{

using namespace SettingsPanes;
using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::IConstParamInfo;

const int kLineScrollH = 5;
const int kLineScrollV = 20;
const int kRootHMargin = 15;
const int kRootVMargin = 5;
const int kRootSpacing = 15;
const int kColumnSpacing = 10;
const int kTableRowSpacing = 5;
const int kGapRowHeight = 5;
const int kFieldWidth = 30;
const int kFieldHeight = 20;
const int kListWidth = 72;
const int kListHeight = 22;
const int kLearnWidth = 60;
const int kLearnHeight = 25;
const int kRangeWidth = 70;
const int kMinHeight = 14;
const int kMaxHeight = 10;
const int kRangePixels = 100;
const int kAutomaticHeight = -1;
// The loop in AddResponseList runs to this count over kResponseNames, so it has to change together
// with the array size here and in the header.
const int kResponseCount = 13;

// A row's learn link: while it is on, every message that arrives is taken whole, also one equal
// to the message before (the same controller moved again, or a new controller on the same
// channel, whose channel the row must take too). It writes nothing when it is switched on.
class CLearnLink : public DataModel::Objects::CCaptureParamLink
{
public:
    // The target is left null because the row's binding does not exist yet when the link is made;
    // BuildRow supplies it with SetTarget.
    explicit CLearnLink(TSource* source) : CCaptureParamLink(source, nullptr)
    {
        triggerOnModify = true;
    }

protected:
    // The value is written without comparing it with what the target holds. If a row learned
    // channel 3 and its field was then edited to 5, the next message on channel 3 puts 3 back.
    void UpdateTarget() override
    {
        // The target is null between construction and SetTarget, so a message in that time must
        // write nothing.
        if (source != nullptr && target != nullptr)
            target->SetValue(MapValue(source->GetValue()));
    }
};

// A column without margins or spacing. The caller passes it on to the cell it is added to.
Layout::CGroupLayoutCell* NewColumn()
{
    return new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kColumnLayout);
}

// An on/off value with the range 0 to 1 that starts at 0, so a Learn button starts up and the All
// enable box starts off. The caller owns the result and puts it into valueObjects.
CCaptureParam* NewBooleanParam()
{
    CCaptureParam* param = new CCaptureParam();
    DataModel::Objects::CParamInfo& info = param->GetInfo();
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.0f);
    info.SetType(IConstParamInfo::TypeBoolean);
    param->SetValue(0.0f);
    return param;
}

// Starts a new table row; the cells added afterwards go into it, until the next row is added.
void AutomaticRow(Layout::CTableLayoutCell& table)
{
    table.AddRow(-1.0f, kAutomaticHeight);
}

// Connected, then set to write only when a source changes.
void ConnectOnModify(CPaneLink& link)
{
    link.SetEnabled(true);
    link.triggerOnModify = true;
}

// Gives a Min or Max value its text format, font, size and cursor. Both use the same width, and
// only the height differs between them.
void SetUpRangeControl(CGUIParamTextControl& control, const IConstParamInfo& info,
                       const Graphics::IFont& font, int height)
{
    const char* unit = info.GetUnit();
    DataModel::Objects::CParamDataToText& text = control.GetTextViewer().GetFormatter();
    // The null test must come before the first character is read. A parameter without a unit gets
    // the shorter template, as the longer one would leave a space behind the number and push the
    // right-aligned text off the edge.
    text.SetTemplate(unit == nullptr || unit[0] == '\0' ? "{text_value}" : "{text_value} {unit}");
    text.SetUseSIPrefixes(true);
    Graphics::CTextDrawer& drawer = control.GetTextDrawer();
    drawer.SetFont(font);
    drawer.SetTextFormat(Graphics::CTextFormat(Graphics::CTextFormat::kSingleLine,
                                               Core::Align::kVCenter, Core::Align::kRight));
    control.SetSize(Core::C2DPoint(kRangeWidth, height));
    drawer.SetFitToText(false, true);
    control.SetPixelRange(kRangePixels);
    GUI::ICursor* cursor = GUI::CreateStandardCursor(GUI::kSizeVCursor);
    control.SetCursor(cursor);
    delete cursor;
}

} // namespace

// The list items are added in this order, so the position of a name is its item index: "Fast 5" is
// 0, "Linear" is 6 and "Slow 5" is 12. Moving a name changes what an index stands for in all the
// lists.
const char* const CMIDICCSettingsPane::kResponseNames[13] = {
    "Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast",  "Linear",
    "Slow",   "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"};

CMIDICCSettingsPane::CMIDICCSettingsPane(IConstMIDICCMessage* lastMessage,
                                         const IConstSettingsParams* parameters,
                                         TSettings* settings, Core::TValue<bool>* useGlobal)
    : CWidgetEventsTarget(widgetEventsHandler), lastMessage(lastMessage), parameters(parameters),
      settings(settings), output(false), useGlobal(useGlobal), background(NewBackground(), 1),
      useGlobalLink(nullptr), learnLink(nullptr), allChannelLink(nullptr), allEnableLink(nullptr),
      allResponseLink(nullptr), learnChannel(nullptr), learnController(nullptr),
      useGlobalBox(nullptr), allChannel(nullptr), allEnable(nullptr), allResponse(nullptr),
      allChannelField(nullptr), allEnableBox(nullptr), allResponseList(nullptr)
{
    SetHorizontalLineScroll(kLineScrollH);
    SetVerticalLineScroll(kLineScrollV);
    // Tab goes along each row, through its fields and its Min and Max values, then to the next.
    background.SetTabInReadingOrder(true);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane()
{
    // The background is a member and the controls sit in it, so it is taken out of the pane before
    // they are deleted.
    SetContentWidget(nullptr, 0);
    TakeDown();
}

void CMIDICCSettingsPane::AddGlobalSettingDependent(Core::IEnable& control, CPaneLink& link)
{
    Parts().AddGlobalSettingDependent(control, link);
}

// Sends the view's events to the second base class, through which OnCreate and OnDestroy of this
// pane are reached.
GUI::IWidgetEventsTarget* CMIDICCSettingsPane::GetWidgetEventsHandler()
{
    return static_cast<GUI::CWidgetEventsTarget*>(this);
}

// Put together anew for each call from the pane's own members, so that the shared steps work on
// the same lists that TakeDown empties.
CPaneParts CMIDICCSettingsPane::Parts()
{
    return CPaneParts{background, widgets, valueObjects, links, useGlobal};
}

// Needs useGlobalLink, which is dereferenced here, so OnCreate must have set it before any row is
// built. The value must already be in valueObjects or be put there by the caller, as this method
// takes only the field into the pane's keeping.
CGUISysParamTextEditBox* CMIDICCSettingsPane::AddNumberField(Layout::CTableLayoutCell& table,
                                                             CPaneParts::TBinding& value)
{
    CGUISysParamTextEditBox* field = new CGUISysParamTextEditBox(value);
    field->GetTextControl().GetFormatter().SetTemplate("{value}");
    Parts().Place(*field);
    field->SetSize(Core::C2DPoint(kFieldWidth, kFieldHeight));
    table.AddCell(NewWidgetCell(field), Layout::CLayoutOptions(), 1);
    AddGlobalSettingDependent(*field, *useGlobalLink);
    return field;
}

// The link listens to a binding around the parameter and not to the parameter itself. The rows are
// not known yet; BuildRow adds each one as a target.
CPaneLink* CMIDICCSettingsPane::AddValueSetLink(CCaptureParam& param)
{
    // In front of the value objects: it listens to the parameter and must go before it.
    DataModel::CCaptureParamCaptureValueWrapper* binding =
        SettingsBindings::CreateAllParametersBinding(param);
    valueObjects.push_front(binding);
    return Parts().AddAllLink(*binding);
}

CGUISysParamDropDownList* CMIDICCSettingsPane::AddResponseList(Layout::CTableLayoutCell& table,
                                                               CPaneParts::TBinding& value,
                                                               const CPaneFonts& fonts)
{
    CGUISysParamDropDownList* list = new CGUISysParamDropDownList(value);
    list->CreateInWidget(&background);
    for (int i = 0; i < kResponseCount; ++i)
        list->AddItem(kResponseNames[i]);
    list->SetSize(Core::C2DPoint(kListWidth, kListHeight));
    list->SetFont(fonts.normal);
    list->InvalidateAll();
    // The list is created in the background directly and not through Place, so it has to be
    // entered among the owned widgets here.
    widgets.push_back(list);
    table.AddCell(NewWidgetCell(list), Layout::CLayoutOptions(), 1);
    AddGlobalSettingDependent(*list, *useGlobalLink);
    return list;
}

bool CMIDICCSettingsPane::OnCreate(const GUI::IEvent&)
{
    // A view made again starts from scratch: every row with Learn up.
    TakeDown();
    // One pair of bindings serves all rows: the first gives the channel of the last message, the
    // second its controller number. Each row's learn links use them as sources.
    learnChannel = SettingsBindings::CreateLastMessageBinding(*lastMessage, false, output);
    valueObjects.push_back(learnChannel);
    learnController = SettingsBindings::CreateLastMessageBinding(*lastMessage, true, output);
    valueObjects.push_back(learnController);

    learnLink = new CPaneLink();
    // The link is connected while it is still empty; BuildRow adds the Learn value of each row
    // later, as both source and target. That is how pressing Learn in one row releases it in the
    // others.
    ConnectOnModify(*learnLink);
    learnLink->SetCombineFunction(&ZeroCombine);
    links.push_back(learnLink);

    // The controls are created inside the background, so its own view has to be there first.
    background.CreateInWidget(this);
    SetContentWidget(&background, 0);

    // The table is declared first so that the root, which does not own it, goes before it.
    Layout::CTableLayoutCell table(0, 0, 0, 0, kColumnSpacing, kTableRowSpacing);
    Layout::CGroupLayoutCell root(0, 0, kRootHMargin, kRootVMargin, kRootSpacing,
                                  Layout::kColumnLayout);

    // Comes before the header and rows because every editable control built after it is made a
    // dependent of this link.
    useGlobalLink = Parts().AddUseGlobal(root, useGlobalBox);

    // The last argument 0 keeps the table with this function, whereas the cells made with new are
    // added with 1 and handed over.
    root.AddCell(&table, Layout::CLayoutOptions(), 0);
    CPaneFonts fonts;
    BuildHeader(table, fonts);
    // The first of these two rows stays empty as a gap under the header. The second receives the
    // cells of BuildAllParametersRow, which, unlike BuildHeader and BuildRow, does not start a row
    // itself.
    AutomaticRow(table);
    AutomaticRow(table);
    BuildAllParametersRow(table, fonts);
    table.AddRow(-1.0f, kGapRowHeight);
    // BuildRow uses the same index for the mappings and the parameters, so the count is taken from
    // both.
    const int n = RowCount(settings, parameters);
    for (int i = 0; i < n; ++i)
        BuildRow(table, fonts, i);

    // The layout must run before its size is read. The background takes that size as the
    // scrollable extent, and the settings dialog reads it in FitPagesToContent to choose the page
    // size.
    root.Relayout();
    background.SetSize(root.GetSize());
    SetHasVerticalScroller(true);
    SetHasHorizontalScroller(true);
    return true;
}

// Fixes the eleven columns that the other rows must match cell by cell: name, gap, channel, CC,
// enable, three untitled ones, response, Min and Max. A column added here needs a cell at the same
// place in BuildAllParametersRow and BuildRow.
void CMIDICCSettingsPane::BuildHeader(Layout::CTableLayoutCell& table, const CPaneFonts& fonts)
{
    GUI::ILightWidget& content = *background.GetHostedLightWidget();
    const Layout::CLayoutOptions top = VAligned(Core::Align::kTop);
    auto label = [&](const char* text, const Graphics::IFont& font, bool transparent)
    {
        // Only the pointer is kept, so the text must outlive the pane's list; the string literals
        // passed below do.
        headerTexts.push_back(text);
        return NewLightWidgetCell(AddLabel(content, text, &font, transparent));
    };
    // Stacks two labels in one cell. They are made in separate statements so that the upper text
    // is recorded before the lower, as in "Channel", "(0-16)".
    auto pair = [&](const char* upper, const Graphics::IFont& upperFont, const char* lower,
                    const Graphics::IFont& lowerFont, bool lowerTransparent)
    {
        Layout::CGroupLayoutCell* column = NewColumn();
        column->AddCell(label(upper, upperFont, false), Layout::CLayoutOptions(), 1);
        column->AddCell(label(lower, lowerFont, lowerTransparent), Layout::CLayoutOptions(), 1);
        return column;
    };

    AutomaticRow(table);
    table.AddCell(label("Parameter Name", fonts.bold, false), top, 1);
    table.AddCell(NewEmptyColumn(), Layout::CLayoutOptions(), 1);
    table.AddCell(pair("Channel", fonts.bold, output ? "(1-16)" : "(0-16)", fonts.normal, false),
                  top, 1);
    table.AddCell(pair("CC", fonts.bold, "(0-127)", fonts.normal, true), top, 1);
    table.AddCell(pair("Enable", fonts.bold, "MIDI", fonts.bold, true), top, 1);
    for (int i = 0; i < 3; ++i)
        table.AddCell(NewEmptyColumn(), Layout::CLayoutOptions(), 1);
    table.AddCell(label("Response", fonts.bold, false), top, 1);
    table.AddCell(label("Min", fonts.bold, false), top, 1);
    table.AddCell(label("Max", fonts.bold, false), top, 1);
}

// Fills nine of the eleven columns, with empty cells under CC and the three untitled headings; Min
// and Max have no common value and are left out at the end. It must run before BuildRow, which
// adds its bindings to the three links made here.
void CMIDICCSettingsPane::BuildAllParametersRow(Layout::CTableLayoutCell& table,
                                                const CPaneFonts& fonts)
{
    GUI::ILightWidget& content = *background.GetHostedLightWidget();
    const Layout::CLayoutOptions plain;
    table.AddCell(NewLightWidgetCell(AddLabel(content, "All Parameters ", &fonts.boldItalic)),
                  HAligned(Core::Align::kLeft), 1);
    table.AddCell(NewEmptyColumn(), plain, 1);

    allChannel = new CCaptureParam();
    SettingsBindings::SetUpAllParametersChannel(*allChannel, output);
    // The parameter goes into the list before AddValueSetLink puts its binding in front of it,
    // which gives the order the two need when they are deleted.
    valueObjects.push_back(allChannel);
    allChannelField = AddNumberField(table, *allChannel);
    allChannelLink = AddValueSetLink(*allChannel);

    table.AddCell(NewEmptyColumn(), plain, 1);

    allEnable = NewBooleanParam();
    valueObjects.push_back(allEnable);
    allEnableBox = Parts().AddCheckBox(table, *allEnable, *useGlobalLink);
    // Linked to the parameter directly, without the value-set binding that the channel and the
    // response get.
    allEnableLink = Parts().AddAllLink(*allEnable);

    for (int i = 0; i < 3; ++i)
        table.AddCell(NewEmptyColumn(), plain, 1);

    allResponse = new CCaptureParam();
    SettingsBindings::SetUpAllParametersResponse(*allResponse);
    valueObjects.push_back(allResponse);
    allResponseList = AddResponseList(table, *allResponse, fonts);
    allResponseLink = AddValueSetLink(*allResponse);
}

// The index must be valid in both the mappings and the parameters. Bindings are created before the
// controls that show them, and each goes into valueObjects so that TakeDown can delete it.
void CMIDICCSettingsPane::BuildRow(Layout::CTableLayoutCell& table, const CPaneFonts& fonts,
                                   int index)
{
    GUI::ILightWidget& content = *background.GetHostedLightWidget();
    const Layout::CLayoutOptions plain;
    IMIDICCSetting& mapping = settings->GetMutableAt(index);
    const IConstParamInfo& info = parameters->GetAt(index).GetInfo();
    CRowControls controls = {};

    // A row learns from the messages that arrive while its Learn is down: pressing Learn alone
    // changes nothing (the message received last may be another parameter's), so pressing it
    // again before a message came leaves the row as it was.
    DataModel::Objects::CCaptureParamLink* channelLearn = new CLearnLink(learnChannel);
    DataModel::Objects::CCaptureParamLink* controllerLearn = new CLearnLink(learnController);
    learnLinks.push_back(channelLearn);
    learnLinks.push_back(controllerLearn);
    // Presents the learn link's on/off state as a value, so that the row's Learn button can switch
    // it through an ordinary link.
    DataModel::CEnableCaptureValueWrapper* channelLearnOn =
        SettingsBindings::CreateEnableBinding(*channelLearn, 0.0f);
    DataModel::CEnableCaptureValueWrapper* controllerLearnOn =
        SettingsBindings::CreateEnableBinding(*controllerLearn, 0.0f);
    valueObjects.push_back(channelLearnOn);
    valueObjects.push_back(controllerLearnOn);

    AutomaticRow(table);
    table.AddCell(NewLightWidgetCell(AddLabel(content, info.GetName(), &fonts.normal)),
                  HAligned(Core::Align::kLeft), 1);
    table.AddCell(NewEmptyColumn(), plain, 1);

    CMIDICCSettingIntCaptureValueWrapper* channel =
        SettingsBindings::CreateChannelBinding(mapping, output);
    valueObjects.push_back(channel);
    controls.channel = AddNumberField(table, *channel);
    // Learn and the "All Parameters " row write to the same binding that the field edits, so all
    // three ways reach the mapping by one path.
    channelLearn->SetTarget(channel);
    allChannelLink->AddTarget(channel);
    CMIDICCSettingIntCaptureValueWrapper* controller =
        SettingsBindings::CreateControlNumberBinding(mapping);
    valueObjects.push_back(controller);
    controls.controlNumber = AddNumberField(table, *controller);
    controllerLearn->SetTarget(controller);

    DataModel::CEnableCaptureValueWrapper* enable =
        SettingsBindings::CreateEnableBinding(mapping, 65.0f);
    valueObjects.push_back(enable);
    controls.enable = Parts().AddCheckBox(table, *enable, *useGlobalLink);
    allEnableLink->AddTarget(enable);

    controls.learnParam = NewBooleanParam();
    valueObjects.push_back(controls.learnParam);
    controls.learn = new CGUISysParamCheckBox(*controls.learnParam);
    controls.learn->SetPushLike(true);
    Parts().Place(*controls.learn);
    controls.learn->SetTitle("Learn");
    controls.learn->SetSize(Core::C2DPoint(kLearnWidth, kLearnHeight));
    table.AddCell(NewWidgetCell(controls.learn), plain, 1);
    AddGlobalSettingDependent(*controls.learn, *useGlobalLink);
    // Being source and target at once, the Learn value both releases the other rows and is
    // released by them.
    learnLink->AddSource(controls.learnParam);
    learnLink->AddTarget(controls.learnParam);
    // One Learn value switches two links, for the channel and for the controller number, so a row
    // learns both or neither. The link is enabled last, when its source and both targets are in
    // place.
    CPaneLink* rowLearnLink = new CPaneLink();
    links.push_back(rowLearnLink);
    rowLearnLink->AddSource(controls.learnParam);
    rowLearnLink->AddTarget(channelLearnOn);
    rowLearnLink->AddTarget(controllerLearnOn);
    rowLearnLink->SetEnabled(true);

    // Learn stands in the first of the three untitled columns; these two empty cells fill the
    // rest, so that the response list comes under its heading.
    table.AddCell(NewEmptyColumn(), plain, 1);
    table.AddCell(NewEmptyColumn(), plain, 1);

    CMIDICCSettingCurveCaptureValueWrapper* response =
        SettingsBindings::CreateResponseBinding(mapping);
    valueObjects.push_back(response);
    controls.response = AddResponseList(table, *response, fonts);
    allResponseLink->AddTarget(response);

    // Builds the Min or the Max cell, chosen by the first argument. The control is a light widget,
    // so it becomes a child of the background's content and does not go into the widgets list.
    auto range = [&](bool max, int height)
    {
        CMIDICCSettingFloatCaptureValueWrapper* binding =
            SettingsBindings::CreateRangeBinding(mapping, info, max);
        valueObjects.push_back(binding);
        CGUIParamTextControl* control = new CGUIParamTextControl(*binding, false);
        SetUpRangeControl(*control, info, fonts.normal, height);
        content.AddChild(control, 1);
        table.AddCell(NewLightWidgetCell(control), plain, 1);
        AddGlobalSettingDependent(*control, *useGlobalLink);
        return control;
    };
    controls.min = range(false, kMinHeight);
    controls.max = range(true, kMaxHeight);
    // Stored last, when all the pointers are set. Rows are built in index order, so the position
    // in rows is the parameter index.
    rows.push_back(controls);
}

void CMIDICCSettingsPane::OnDestroy(const GUI::IEvent&)
{
    TakeDown();
}

// Called from OnCreate, OnDestroy and the destructor, so it must also work when nothing has been
// built. Everything is disconnected before anything is deleted, so that no link passes on a value
// to an object that is already gone.
void CMIDICCSettingsPane::TakeDown()
{
    for (DataModel::Objects::CCaptureParamLink* link : learnLinks)
        link->Disconnect();
    const CPaneParts parts = Parts();
    // Must come before the learn links are deleted: each row's own link targets bindings that
    // refer to them. Those bindings are in valueObjects and go afterwards, in DeleteAll.
    parts.DisconnectLinks();
    for (DataModel::Objects::CCaptureParamLink* link : learnLinks)
        delete link;
    learnLinks.clear();
    parts.DeleteAll();
    // The getters hand out these pointers and the rows, so they are cleared along with the objects
    // they referred to.
    useGlobalLink = learnLink = allChannelLink = allEnableLink = allResponseLink = nullptr;
    learnChannel = learnController = nullptr;
    useGlobalBox = nullptr;
    allChannel = allEnable = allResponse = nullptr;
    allChannelField = nullptr;
    allEnableBox = nullptr;
    allResponseList = nullptr;
    rows.clear();
    headerTexts.clear();
}

} // namespace Orvex::Audio::Plugin
