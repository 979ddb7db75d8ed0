/*
 * Turns skin elements into widgets in two stages. While the skin is parsed, handlers keep stacks
 * of the current group, table, parent widget, font and text colour, with a base state behind them
 * for when they are empty, and widgets are queued with the commands that will open them.
 * BuildWidgets then links the model, runs the queue in order and lets go of the collection item
 * factories. A recorded collection captures the levels in force at its end as the start state for
 * its items. Separate pre-parse handlers open nothing and only pass identifiers to the model
 * factory.
 */
#include "SkinEngine/ui/CSkinUIElementsHandler.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ISkinModel.h"
#include "SkinEngine/ISkinModelExposure.h"
#include "SkinEngine/ui/CSkinUIBuildItemFactory.h"
#include "SkinEngine/ui/SkinUIAttributes.h"
#include "SkinEngine/ui/TOpenWidgetCommand.h"
#include "core/Containers/IConstNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "graphics/CFont.h"
#include "graphics/CFontManager.h"
#include "graphics/DefaultFont.h"
#include "gui/IChildCreate.h"
#include "gui/ILightWidget.h"
#include "gui/IWidget.h"
#include "layout/CTableLayoutCell.h"
#include "layout/IGroupLayoutCell.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace Orvex::SkinEngine
{

namespace
{

// A start callback bound to a member function of the handler. It receives the element's
// attributes, while the end callback below takes no argument.
typedef Core::TArgReturnCommand<CSkinUIElementsHandler, bool,
                                const Containers::IConstNamedAttributes&>
    THandlerStart;
typedef Core::TReturnCommand<CSkinUIElementsHandler, bool> THandlerEnd;

// Weight and underline are set on top of the default description, so the base style has fixed
// values for both whatever that description holds.
std::unique_ptr<Graphics::CSharedFont> MakeDefaultFont()
{
    std::unique_ptr<Graphics::CSharedFont> font(new Graphics::CSharedFont(
        &Graphics::CFontManager::GetInstance(), Graphics::GetDefaultFontDescription()));
    font->SetWeight(400);
    font->SetUnderline(false);
    return font;
}

// The widget elements whose end closes their widget's levels (their start handlers belong to
// the element parts of the builder and are registered with them).
const char* const WidgetElements[] = {"IMAGE_GROUP_BOX",
                                      "TEXT",
                                      "TEXT_FIELD",
                                      "TEXT_EDIT_BOX",
                                      "IMAGE",
                                      "IMAGE_PARAM_BUTTON",
                                      "IMAGE_PARAM_TOGGLE_SWITCH",
                                      "INVISIBLE_PARAM_TOGGLE_SWITCH",
                                      "IMAGE_PARAM_SLIDER",
                                      "IMAGE_PARAM_METER",
                                      "IMAGE_PARAM_LINEAR_METER",
                                      "IMAGE_PARAM_KNOB",
                                      "IMAGE_PARAM_MENU_BUTTON",
                                      "INVISIBLE_PARAM_MENU_BUTTON",
                                      "XYZ_PARAM_SCRATCH_PAD",
                                      "XYZ_IMAGE_PARAM_JOYSTICK",
                                      "XY_PARAM_PAD",
                                      "XY_ZOOM_SELECT_PAD",
                                      "PARAM_TEXT",
                                      "PARAM_TEXT_EDIT_BOX",
                                      "INVISIBLE_PARAM_BUTTON",
                                      "PARAM_TEXT_CONTROL",
                                      "RULER",
                                      "COLOR_SCALE",
                                      "GRID",
                                      "CURVE_GRAPH",
                                      "XY_CURVES_GRAPH",
                                      "CURVE_GRID",
                                      "CURVE_XSCALE",
                                      "CURVE_YSCALE",
                                      "SURFACE_COLORMAP_2DPLOT",
                                      "IMAGE_ACTION_BUTTON",
                                      "INVISIBLE_ACTION_BUTTON"};

// Lets a plain function act as a start callback, handing it the handler that a member function
// would have as this. The handler is held by reference, so the callback must not run once that
// handler is gone.
class CExternalStart
    : public Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>
{
public:
    CExternalStart(CSkinUIElementsHandler& handler, CSkinUIElementsHandler::TExternalStart function)
        : handler(handler), function(function)
    {
    }
    bool Execute(const Containers::IConstNamedAttributes& attributes) override
    {
        return function(handler, attributes);
    }

private:
    CSkinUIElementsHandler& handler;
    CSkinUIElementsHandler::TExternalStart function;
};

std::vector<CSkinUIElementsHandler::TElementRegistrar>& ElementRegistrars()
{
    // A function-local static is made on first use. Static initialisers of other units can
    // therefore add registrars before this unit's own statics are set up.
    static std::vector<CSkinUIElementsHandler::TElementRegistrar> registrars;
    return registrars;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CHandlerState

CSkinUIElementsHandler::CHandlerState::CHandlerState() : font(MakeDefaultFont()) {}

// The cell, table and widget pointers are shared with the other state and stay borrowed; only the
// font is duplicated, since each state owns its own. The copy dereferences other.font, so a state
// must hold a font at all times. The default constructor and SetFont both see to that.
CSkinUIElementsHandler::CHandlerState::CHandlerState(const CHandlerState& other)
    : IPayload(), groupCell(other.groupCell), insertPosition(other.insertPosition),
      table(other.table), currentRow(other.currentRow), nativeParent(other.nativeParent),
      lightParent(other.lightParent), previousNativeSibling(other.previousNativeSibling),
      previousLightSibling(other.previousLightSibling), container3D(other.container3D),
      textColor(other.textColor), lightMode(other.lightMode),
      font(new Graphics::CSharedFont(*other.font))
{
}

// Must list the same fields as the copy constructor. A field added to one and not the other would
// be lost on one of the two paths: SetBaseState assigns, while GetBaseStateWithPositions and
// CaptureCurrentState construct.
CSkinUIElementsHandler::CHandlerState&
CSkinUIElementsHandler::CHandlerState::operator=(const CHandlerState& other)
{
    if (this != &other)
    {
        groupCell = other.groupCell;
        insertPosition = other.insertPosition;
        table = other.table;
        currentRow = other.currentRow;
        nativeParent = other.nativeParent;
        lightParent = other.lightParent;
        previousNativeSibling = other.previousNativeSibling;
        previousLightSibling = other.previousLightSibling;
        container3D = other.container3D;
        textColor = other.textColor;
        lightMode = other.lightMode;
        font.reset(new Graphics::CSharedFont(*other.font));
    }
    return *this;
}

CSkinUIElementsHandler::CHandlerState::~CHandlerState() {}

void CSkinUIElementsHandler::CHandlerState::SetFont(const Graphics::CSharedFont& value)
{
    // The copy is made before reset frees the old font, so value may be the very font this state
    // holds.
    font.reset(new Graphics::CSharedFont(value));
}

// ---------------------------------------------------------------------------------------------
// Construction

CSkinUIElementsHandler::CSkinUIElementsHandler(CoreUtilities::CMemMessageLog* log,
                                               CSkinParser* parser, ISkinUI* skinUI,
                                               Graphics::CGraphicResourcesManager* resources,
                                               ISkinUI* parentUI)
    : parser(parser), previousSibling(nullptr, nullptr), log(log), resources(resources),
      tooltipFont(nullptr), modelFactory(log, parser, &skinUI->GetSkinModel(),
                                         parentUI != nullptr ? &parentUI->GetSkinModel() : nullptr),
      skinUI(skinUI), parentUI(parentUI), openWidgetList(this), rootHandler(nullptr),
      rootUpdatesAfterBuild(true)
{
    Clear();
    RegisterElementHandlers();
}

CSkinUIElementsHandler::~CSkinUIElementsHandler()
{
    // Clear goes first because the model factory may delete item factories while it empties
    // itself, and their destructors call ForgetItemFactory on this handler. The list must still be
    // whole at that point; what is left in it afterwards belongs to collections.
    Clear();
    // Item factories still listed outlive this handler in their collections.
    for (CSkinUIBuildItemFactory* itemFactory : collectionItemFactories)
    {
        itemFactory->SetElementsHandler(nullptr);
    }
    // Without this, an item factory destroyed later would call back into a handler that no longer
    // exists.
    ReleaseItemFactories();
    delete tooltipFont;
}

void CSkinUIElementsHandler::SetOpenWidgetList(ISkinWidgetOpenCommandList* list)
{
    // Null selects this handler's own queue, so openWidgetList is never null here and OpenWidget
    // and OpenWindow use it unchecked.
    openWidgetList = list != nullptr ? list : this;
}

// Makes this handler queue its widgets with the root's list, so that they are opened when that
// list is run and not by this handler's own BuildWidgets. A null root, or one whose list is not an
// ISkinWidgetOpenCommandList, leads back to the own queue. The root is also the handler that
// EndRecordedCollection gives to new item factories.
void CSkinUIElementsHandler::SetRootHandler(ISkinUIElementsHandler* root)
{
    rootHandler = root;
    ISkinWidgetOpenCommandList* list =
        root != nullptr ? dynamic_cast<ISkinWidgetOpenCommandList*>(&root->GetOpenWidgetList())
                        : nullptr;
    SetOpenWidgetList(list);
}

void CSkinUIElementsHandler::SetUpdatesEnabledAfterBuild(bool enabled)
{
    SetRootUpdatesAfterBuild(enabled);
}

bool CSkinUIElementsHandler::StartModelSection(const Containers::IConstNamedAttributes& attributes)
{
    return ApplyRefreshSettings(attributes);
}

bool CSkinUIElementsHandler::ApplyRefreshSettings(
    const Containers::IConstNamedAttributes& attributes)
{
    const bool result = modelFactory.ApplyModelAttributes(attributes);
    if (parentUI != nullptr)
    {
        // Done after the model attributes and whatever their result, so a nested user interface
        // takes on its parent's refresh priority even when the attributes were refused.
        skinUI->SetRefreshPriority(parentUI->GetRefreshPriority());
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// State

void CSkinUIElementsHandler::SetBaseState(const CHandlerState& newState)
{
    // The state carries positions as well as pointers, but the cells keep their own live position.
    // It is written back to them here, so that the next cell goes where the state was taken and
    // not where the cell was last left.
    state = newState;
    if (state.groupCell != nullptr)
    {
        state.groupCell->SetInsertPosition(state.insertPosition);
    }
    if (state.table != nullptr)
    {
        state.table->SetCurrentRow(state.currentRow);
    }
    previousSibling = TWidgetPair(state.previousNativeSibling, state.previousLightSibling);
}

// The counterpart of SetBaseState: returns the base state, ignoring the stacks, with the sibling
// pair and the cell positions refreshed from their live values. The stored ones date from when the
// state was set and go stale as cells and widgets are added.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::GetBaseStateWithPositions() const
{
    CHandlerState copy(state);
    copy.previousNativeSibling = previousSibling.first;
    copy.previousLightSibling = previousSibling.second;
    if (copy.groupCell != nullptr)
    {
        copy.insertPosition = copy.groupCell->GetInsertPosition();
    }
    if (copy.table != nullptr)
    {
        copy.currentRow = copy.table->GetCurrentRow();
    }
    return copy;
}

CSkinUIHandlerState CSkinUIElementsHandler::GetState() const
{
    // The payload holds the full state. The layout cell is passed beside it so that a builder
    // which does not know this payload type can still use the cell, as SetState does in its
    // fallback.
    CHandlerState* payload = new CHandlerState(GetBaseStateWithPositions());
    return CSkinUIHandlerState(payload->groupCell, payload);
}

void CSkinUIElementsHandler::SetState(const CSkinUIHandlerState& newState)
{
    // The cast gives null both for a missing payload and for one of another type, and either case
    // goes on to the fallback below.
    if (const CHandlerState* payload = dynamic_cast<const CHandlerState*>(newState.GetPayload()))
    {
        SetBaseState(*payload);
        return;
    }
    // A state that another builder made: only its layout cell is known.
    CHandlerState fresh;
    // Everything but the cell and its position keeps the values of a default state, including the
    // default font.
    fresh.groupCell = dynamic_cast<Layout::IGroupLayoutCell*>(newState.GetLayoutCell());
    if (fresh.groupCell != nullptr)
    {
        fresh.insertPosition = fresh.groupCell->GetInsertPosition();
    }
    SetBaseState(fresh);
}

// Unlike GetBaseStateWithPositions, this flattens the stacks: the innermost level of each becomes
// the base of the new state. A handler that starts from it with empty stacks sees the same parent,
// font, colour and position as this one does now.
CSkinUIElementsHandler::CHandlerState CSkinUIElementsHandler::CaptureCurrentState() const
{
    CHandlerState current(state);
    current.groupCell = GetCurrentGroupCell();
    current.table = GetCurrentTable();
    current.nativeParent = GetCurrentNativeParent();
    current.lightParent = GetCurrentLightParent();
    current.container3D = GetCurrent3DContainer();
    current.SetFont(GetCurrentFont());
    current.textColor = GetCurrentTextColor();
    current.previousNativeSibling = previousSibling.first;
    current.previousLightSibling = previousSibling.second;
    // Read from the cell just chosen, not from the base state, since the current group may be an
    // inner one with a position of its own.
    current.insertPosition =
        current.groupCell != nullptr ? current.groupCell->GetInsertPosition() : nullptr;
    current.currentRow = current.table != nullptr ? current.table->GetCurrentRow() : nullptr;
    return current;
}

// This getter and those after it share one rule: the top of the stack if there is one, otherwise
// the base state. The base state is what lets a collection item be built inside a parent that this
// handler never opened.
Layout::IGroupLayoutCell* CSkinUIElementsHandler::GetCurrentGroupCell() const
{
    return groupStack.empty() ? state.groupCell : groupStack.back();
}

Layout::CTableLayoutCell* CSkinUIElementsHandler::GetCurrentTable() const
{
    return tableStack.empty() ? state.table : tableStack.back();
}

GUI::IWidget* CSkinUIElementsHandler::GetCurrentNativeParent() const
{
    return widgetParentStack.empty() ? state.nativeParent : widgetParentStack.back().first;
}

GUI::ILightWidget* CSkinUIElementsHandler::GetCurrentLightParent() const
{
    // Both parent getters read the same top entry. When it has no light widget the answer is null,
    // even if an outer entry or the base state has one, so a parent is never mixed from two
    // levels.
    return widgetParentStack.empty() ? state.lightParent : widgetParentStack.back().second;
}

GUI::OpenGL::I3DObject* CSkinUIElementsHandler::GetCurrent3DContainer() const
{
    return containerStack.empty() ? state.container3D : containerStack.back();
}

const Graphics::CSharedFont& CSkinUIElementsHandler::GetCurrentFont() const
{
    return fontStack.empty() ? state.GetFont() : *fontStack.back();
}

int CSkinUIElementsHandler::GetCurrentTextColor() const
{
    return textColorStack.empty() ? state.textColor : textColorStack.back();
}

// ---------------------------------------------------------------------------------------------
// Stacks

void CSkinUIElementsHandler::PushElementStyle(const Containers::IConstNamedAttributes& attributes)
{
    // Starts from the enclosing font, so an element that sets one font attribute inherits the
    // others. The copy keeps the outer level unchanged for when this one is popped.
    std::unique_ptr<Graphics::CSharedFont> font(new Graphics::CSharedFont(GetCurrentFont()));
    ApplyFontAttributes(*font, attributes);
    // Each distinct font is looked up and made by the system: the skin's budget counts them.
    if (parser != nullptr)
    {
        // At most 52 characters with 32-bit integers: a newline, three numbers of up to 11, four
        // spaces, the italic digit and up to 13 for %g. The 64 bytes therefore hold it with its
        // terminator.
        char key[64];
        std::snprintf(key, sizeof key, "\n%d %d %d %d %g", font->GetHeight(), font->GetWidth(),
                      font->GetWeight(), font->IsItalic() ? 1 : 0,
                      static_cast<double>(font->GetEscapement()));
        // The newline keeps the face name apart from the numbers. A face "Arial" of height 12,
        // width 0, weight 400, upright and without escapement gives "Arial", a newline, then "12 0
        // 400 0 0". A null face name counts as empty, because a std::string must not be made from
        // null.
        parser->GetBudget().SpendFont(
            std::string(font->GetFaceName() != nullptr ? font->GetFaceName() : "") + key);
    }
    // Font and colour are pushed together for each element, even when it changes neither, since
    // PopElement takes one of each.
    fontStack.push_back(std::move(font));
    textColorStack.push_back(GetColorAttribute(attributes, "text_color", GetCurrentTextColor()));
}

// Removes one level from the font, colour and group stacks. The group is dropped too, so an
// element that ends through here must have pushed a group as well as a style, or it would take
// away its parent's. Each stack is tested on its own, so an end without a start is harmless when
// they are empty. Tables, widget parents and 3D containers have their own pops.
void CSkinUIElementsHandler::PopElement()
{
    if (!fontStack.empty())
    {
        fontStack.pop_back();
    }
    if (!textColorStack.empty())
    {
        textColorStack.pop_back();
    }
    if (!groupStack.empty())
    {
        groupStack.pop_back();
    }
}

// The widget being closed becomes the previous sibling of whatever follows it at the outer level.
// For A with a child B, followed by C: closing B makes B the previous sibling, then closing A
// replaces it with A, so C is placed after A and not after B. With no level left, the sibling
// returns to that of the base state.
void CSkinUIElementsHandler::PopWidgetParent()
{
    if (widgetParentStack.empty())
    {
        previousSibling = TWidgetPair(state.previousNativeSibling, state.previousLightSibling);
        return;
    }
    previousSibling = widgetParentStack.back();
    widgetParentStack.pop_back();
}

void CSkinUIElementsHandler::Pop3DContainer()
{
    if (!containerStack.empty())
    {
        containerStack.pop_back();
    }
}

void CSkinUIElementsHandler::PopTable()
{
    if (!tableStack.empty())
    {
        tableStack.pop_back();
    }
}

// ---------------------------------------------------------------------------------------------
// Open list

void CSkinUIElementsHandler::AddOpenWidget(GUI::IChildCreate* widget, Core::ICommand* command)
{
    // The queue owns the command but not the widget. The command is deleted by CloseWidget, by
    // Clear, or by BuildWidgets once it has run.
    openList.emplace_back(widget, command);
}

// Withdraws a widget that should no longer be opened, for example one destroyed before the build.
// Only the first entry for it is removed, and an unknown widget is ignored. The search covers this
// handler's own queue, not that of a root handler.
void CSkinUIElementsHandler::CloseWidget(GUI::IChildCreate* widget)
{
    for (auto entry = openList.begin(); entry != openList.end(); ++entry)
    {
        if (entry->first == widget)
        {
            delete entry->second;
            openList.erase(entry);
            return;
        }
    }
}

void CSkinUIElementsHandler::OpenWidget(GUI::IChildCreate* widget)
{
    if (widget == nullptr)
    {
        return;
    }
    // Null when the widget is not a native one. The command is given both pointers, so it can tell
    // the two cases apart.
    GUI::IWidget* native = dynamic_cast<GUI::IWidget*>(widget);
    // The sibling is taken now, because previousSibling will have moved on by the time the command
    // runs. It is null when the previous widget was a light one only.
    GUI::IWidget* reference = previousSibling.first;
    // A light parent is preferred when the current level has both kinds. With neither, nothing is
    // queued and the widget stays unopened.
    if (GUI::ILightWidget* lightParent = GetCurrentLightParent())
    {
        openWidgetList->AddOpenWidget(widget, new TOpenWidgetCommand<GUI::ILightWidget>(
                                                  widget, native, lightParent, reference));
    }
    else if (GUI::IWidget* nativeParent = GetCurrentNativeParent())
    {
        openWidgetList->AddOpenWidget(
            widget, new TOpenWidgetCommand<GUI::IWidget>(widget, native, nativeParent, reference));
    }
}

// Follows the same choice of parent as OpenWidget, but passes no sibling to the command.
void CSkinUIElementsHandler::OpenWindow(GUI::IChildCreate* window)
{
    if (window == nullptr)
    {
        return;
    }
    if (GUI::ILightWidget* lightParent = GetCurrentLightParent())
    {
        openWidgetList->AddOpenWidget(
            window, new TOpenWindowCommand<GUI::ILightWidget>(window, lightParent));
    }
    else if (GUI::IWidget* nativeParent = GetCurrentNativeParent())
    {
        openWidgetList->AddOpenWidget(window,
                                      new TOpenWindowCommand<GUI::IWidget>(window, nativeParent));
    }
}

// ---------------------------------------------------------------------------------------------
// Build

bool CSkinUIElementsHandler::BuildWidgets()
{
    // The model is linked before any widget opens, so the commands below run against connected
    // objects.
    bool linked = modelFactory.LinkModel();
    // Charge stands on the left of && so that it runs even when linking failed. A failure of
    // either makes the result false, yet the widgets are still built and the caller must look at
    // the result.
    linked = (parser == nullptr || plotCharges.Charge(*parser)) && linked;
    if (state.groupCell != nullptr)
    {
        static_cast<Layout::ILayoutCell*>(state.groupCell)
            ->SetUpdatesEnabled(rootUpdatesAfterBuild);
    }
    AddMessage(2, "Building widgets...");
    // A command may queue further entries (nothing does today); run by index so that they run
    // too, in order.
    for (std::size_t index = 0; index < openList.size(); ++index)
    {
        Core::ICommand* command = openList[index].second;
        // The entry gives up the command before it runs, so a CloseWidget or Clear reached from
        // inside it cannot delete it a second time. The local pointer also stays valid if a new
        // entry makes the vector reallocate.
        openList[index].second = nullptr;
        if (command != nullptr)
        {
            command->Execute();
            delete command;
        }
    }
    openList.clear();
    for (CSkinUIBuildItemFactory* itemFactory : collectionItemFactories)
    {
        // Takes the handler away from factories that live on in their collections, as it served
        // only for this build. Releasing them next stops their destructors from calling back here.
        itemFactory->SetElementsHandler(nullptr);
    }
    ReleaseItemFactories();
    return linked;
}

void CSkinUIElementsHandler::AddLinkedEvaluationCharge(long long samples, long long charged,
                                                       CPlotCharges::TCount count)
{
    if (parser != nullptr)
    {
        // The element name and file are recorded at once, since the parser will have moved on when
        // BuildWidgets makes the charge. Without a parser there is no budget to charge, and the
        // call does nothing.
        plotCharges.Add(parser->GetCurrentElementName(),
                        parser->GetRelativeCurrentFile().GetString(), samples, charged,
                        std::move(count));
    }
}

// Hands the pending charges to the caller, who becomes responsible for them; a later BuildWidgets
// here no longer counts them.
CPlotCharges CSkinUIElementsHandler::TakePlotCharges()
{
    CPlotCharges taken = std::move(plotCharges);
    // A moved-from object is only sure to be valid, not empty, so it is cleared explicitly.
    plotCharges.Clear();
    return taken;
}

// Drops a build that is unfinished or over: queued commands are deleted without being run and
// every stack is emptied. The base state, the previous sibling and the list of item factories are
// left as they are.
void CSkinUIElementsHandler::Clear()
{
    plotCharges.Clear();
    for (auto& entry : openList)
    {
        delete entry.second;
    }
    openList.clear();
    groupStack.clear();
    tableStack.clear();
    widgetParentStack.clear();
    containerStack.clear();
    view3DStarts.clear();
    textColorStack.clear();
    fontStack.clear();
    modelFactory.Clear();
}

// ---------------------------------------------------------------------------------------------
// Collections

bool CSkinUIElementsHandler::OnCollectionEnd()
{
    return EndRecordedCollection(false);
}

bool CSkinUIElementsHandler::OnForEachEnd()
{
    return EndRecordedCollection(true);
}

// Turns the content recorded since the collection's start into an item factory for the model. The
// forEach flag only decides which setter of the model factory receives it.
bool CSkinUIElementsHandler::EndRecordedCollection(bool forEach)
{
    IParsedTemplate* content = parser->StopRecording(nullptr);
    if (content == nullptr)
    {
        // No recorded content means there is nothing to make items from, which is not an error.
        return true;
    }
    // Items may be built long after this element has ended and the stacks have changed, so the
    // levels in force are captured now.
    CHandlerState* captured = new CHandlerState(CaptureCurrentState());
    CSkinUIHandlerState startState(captured->groupCell, captured);
    CSkinUIBuildItemFactory* itemFactory =
        new CSkinUIBuildItemFactory(this, parentUI != nullptr ? parentUI : skinUI, content,
                                    resources, startState, parser->GetPublicState());
    // In a nested build the items work with the root handler, whose queue also collects this
    // handler's widgets.
    itemFactory->SetElementsHandler(rootHandler != nullptr ? rootHandler : this);
    // Listed before the model factory sees it. If that call deletes the factory, its destructor
    // finds the entry and removes it; listing it afterwards would leave a dangling pointer.
    collectionItemFactories.push_back(itemFactory);
    // The model factory deletes an item factory that no collection takes; it then leaves the
    // list through ForgetItemFactory.
    return forEach ? modelFactory.SetForEachItemFactory(itemFactory)
                   : modelFactory.SetCollectionItemFactory(itemFactory);
}

// Called from the destructor of an item factory, so the pointer is only compared and never
// dereferenced. A factory that is not in the list is ignored.
void CSkinUIElementsHandler::ForgetItemFactory(CSkinUIBuildItemFactory* itemFactory)
{
    for (auto entry = collectionItemFactories.begin(); entry != collectionItemFactories.end();
         ++entry)
    {
        if (*entry == itemFactory)
        {
            collectionItemFactories.erase(entry);
            return;
        }
    }
}

void CSkinUIElementsHandler::ReleaseItemFactories()
{
    for (CSkinUIBuildItemFactory* itemFactory : collectionItemFactories)
    {
        // Only cuts the link back to this handler. The factories themselves are not deleted, as
        // they belong to the model side.
        itemFactory->ReleaseBuilder();
    }
    collectionItemFactories.clear();
}

// ---------------------------------------------------------------------------------------------
// Registration

void CSkinUIElementsHandler::RegisterStart(const char* element, TStartFunction function)
{
    // The callback holds this handler's address, so the parser must not deliver elements to it
    // once the handler is destroyed.
    parser->AddElementStartHandler(element, new THandlerStart(this, function));
}

void CSkinUIElementsHandler::RegisterEnd(const char* element, TEndFunction function)
{
    parser->AddElementEndHandler(element, new THandlerEnd(this, function));
}

void CSkinUIElementsHandler::RegisterPreParse(const char* element, TStartFunction function)
{
    // Pre-parse handlers are ordinary start handlers on the same parser. They push no levels, so
    // they need no matching end handlers.
    RegisterStart(element, function);
}

// Undoes one widget parent level and one element level, which the start handler of each widget
// element must have pushed.
bool CSkinUIElementsHandler::OnWidgetEnd()
{
    PopWidgetParent();
    PopElement();
    return true;
}

void CSkinUIElementsHandler::RegisterElementHandlers()
{
    modelFactory.RegisterParseHandlers();
    RegisterLayoutHandlers();
    for (const char* element : WidgetElements)
    {
        RegisterEnd(element, &CSkinUIElementsHandler::OnWidgetEnd);
    }
    RegisterEnd("VIEW_3D", &CSkinUIElementsHandler::OnView3DEnd);
    for (const char* element : {"XY_CURVES_3D", "COLOR_SURFACE_3D", "GRID_3D"})
    {
        RegisterEnd(element, &CSkinUIElementsHandler::On3DObjectEnd);
    }
    RegisterEnd("COLLECTION", &CSkinUIElementsHandler::OnCollectionEnd);
    RegisterEnd("FOREACH", &CSkinUIElementsHandler::OnForEachEnd);
    // The list is read once, while this handler is constructed. A registrar added later affects
    // only handlers made after it.
    for (TElementRegistrar registrar : ElementRegistrars())
    {
        registrar(*this);
    }
}

bool CSkinUIElementsHandler::On3DObjectEnd()
{
    Pop3DContainer();
    return true;
}

bool CSkinUIElementsHandler::OnView3DEnd()
{
    // Each entry tells whether the matching start pushed its levels. With true then false on the
    // stack, the first end removes false and pops nothing, and the second removes true and unwinds
    // container, parent and style. Popping in the first case would remove levels that belong to
    // enclosing elements. An empty stack counts as pushed.
    const bool pushed = view3DStarts.empty() || view3DStarts.back();
    if (!view3DStarts.empty())
    {
        view3DStarts.pop_back();
    }
    if (!pushed)
    {
        return true;
    }
    Pop3DContainer();
    PopWidgetParent();
    PopElement();
    return true;
}

void CSkinUIElementsHandler::RegisterStartFunction(const char* element, TExternalStart function)
{
    parser->AddElementStartHandler(element, new CExternalStart(*this, function));
}

void CSkinUIElementsHandler::AddElementRegistrar(TElementRegistrar registrar)
{
    std::vector<TElementRegistrar>& registrars = ElementRegistrars();
    // RegisterSkinUIBuilder can run more than once, from the static initialiser and again from a
    // program's start-up. Without this test every new handler would register the same element
    // families twice.
    for (TElementRegistrar known : registrars)
    {
        if (known == registrar)
        {
            return;
        }
    }
    registrars.push_back(registrar);
}

void CSkinUIElementsHandler::RegisterPreParseHandlers()
{
    modelFactory.RegisterPreParseHandlers();
    // Maps each element to the function that knows its reference attributes. The entries hold
    // member pointers and no object, so one static table serves all handlers. An element with a
    // new kind of reference needs an entry here, or its identifiers are not reported before the
    // main parse.
    static const struct
    {
        const char* element;
        TStartFunction function;
    } entries[] = {
        {"TEXT", &CSkinUIElementsHandler::PreParseStringId},
        {"TEXT_FIELD", &CSkinUIElementsHandler::PreParseStringId},
        {"TEXT_EDIT_BOX", &CSkinUIElementsHandler::PreParseStringId},
        {"TOOLTIP", &CSkinUIElementsHandler::PreParseStringId},
        {"IMAGE_PARAM_BUTTON", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::PreParseParamId},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_SLIDER", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_METER", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_LINEAR_METER", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_KNOB", &CSkinUIElementsHandler::PreParseParamId},
        {"IMAGE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::PreParseParamId},
        {"INVISIBLE_PARAM_MENU_BUTTON", &CSkinUIElementsHandler::PreParseParamId},
        {"PARAM_TEXT", &CSkinUIElementsHandler::PreParseParamId},
        {"PARAM_TEXT_EDIT_BOX", &CSkinUIElementsHandler::PreParseParamId},
        {"INVISIBLE_PARAM_BUTTON", &CSkinUIElementsHandler::PreParseParamId},
        {"PARAM_TEXT_CONTROL", &CSkinUIElementsHandler::PreParseParamId},
        {"PARAM_TOOLTIP", &CSkinUIElementsHandler::PreParseParamId},
        {"XYZ_PARAM_SCRATCH_PAD", &CSkinUIElementsHandler::PreParseXYZParamIds},
        {"XYZ_IMAGE_PARAM_JOYSTICK", &CSkinUIElementsHandler::PreParseXYZParamIds},
        {"XY_PARAM_PAD", &CSkinUIElementsHandler::PreParseXYZParamIds},
        {"XY_ZOOM_SELECT_PAD", &CSkinUIElementsHandler::PreParseZoomPad},
        {"COLOR_SCALE", &CSkinUIElementsHandler::PreParseParamInfoId},
        {"RULER", &CSkinUIElementsHandler::PreParseParamInfoId},
        {"GRID", &CSkinUIElementsHandler::PreParseXYZParamInfoIds},
        {"GRID_3D", &CSkinUIElementsHandler::PreParseXYZParamInfoIds},
        {"CURVE_GRAPH", &CSkinUIElementsHandler::PreParseCurveId},
        {"XY_CURVES_GRAPH", &CSkinUIElementsHandler::PreParseCurveId},
        {"CURVE_GRID", &CSkinUIElementsHandler::PreParseCurveId},
        {"CURVE_XSCALE", &CSkinUIElementsHandler::PreParseCurveId},
        {"CURVE_YSCALE", &CSkinUIElementsHandler::PreParseCurveId},
        {"SURFACE_COLORMAP_2DPLOT", &CSkinUIElementsHandler::PreParseSurfaceId},
        {"COLOR_SURFACE_3D", &CSkinUIElementsHandler::PreParseSurfaceId},
        {"IMAGE_ACTION_BUTTON", &CSkinUIElementsHandler::PreParseActionIds},
        {"INVISIBLE_ACTION_BUTTON", &CSkinUIElementsHandler::PreParseActionIds},
        {"XY_CURVES_3D", &CSkinUIElementsHandler::PreParseXYCurveIds},
        {"VIEW_3D", &CSkinUIElementsHandler::PreParseView3D},
    };
    for (const auto& entry : entries)
    {
        RegisterPreParse(entry.element, entry.function);
    }
}

bool CSkinUIElementsHandler::PreParseStringId(const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "string_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseParamId(const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "param_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseXYZParamIds(
    const Containers::IConstNamedAttributes& attributes)
{
    // XY_PARAM_PAD shares this function with the two XYZ elements, so z is asked for in all three
    // cases.
    modelFactory.ExposeReferencedObject(attributes, "x_param_id");
    modelFactory.ExposeReferencedObject(attributes, "y_param_id");
    modelFactory.ExposeReferencedObject(attributes, "z_param_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseZoomPad(const Containers::IConstNamedAttributes& attributes)
{
    for (const char* name : {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id",
                             "x_offset_param_id", "y_offset_param_id"})
    {
        modelFactory.ExposeReferencedObject(attributes, name);
    }
    return true;
}

bool CSkinUIElementsHandler::PreParseParamInfoId(
    const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "param_info_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseXYZParamInfoIds(
    const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "x_param_info_id");
    modelFactory.ExposeReferencedObject(attributes, "y_param_info_id");
    modelFactory.ExposeReferencedObject(attributes, "z_param_info_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseCurveId(const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "curve_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseSurfaceId(const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "surface_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseActionIds(const Containers::IConstNamedAttributes& attributes)
{
    // Both attribute names are reported, whichever of them the element uses.
    modelFactory.ExposeReferencedObject(attributes, "action_id");
    modelFactory.ExposeReferencedObject(attributes, "action");
    return true;
}

bool CSkinUIElementsHandler::PreParseXYCurveIds(const Containers::IConstNamedAttributes& attributes)
{
    modelFactory.ExposeReferencedObject(attributes, "x_curve_id");
    modelFactory.ExposeReferencedObject(attributes, "y_curve_id");
    return true;
}

bool CSkinUIElementsHandler::PreParseView3D(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    const char* persistent = attributes.GetAttribute("persistent_viewpoint");
    // Only the exact text "true" counts: "True" or "1" exposes nothing. An element without an id
    // has no name to build the identifiers from and is passed over without an error.
    if (id == nullptr || id[0] == 0 || persistent == nullptr ||
        std::strcmp(persistent, "true") != 0)
    {
        return true;
    }
    for (const char* suffix : {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx",
                               ".transform.ry", ".transform.rz"})
    {
        // A fresh string for each suffix, since Append extends it in place. An id of "view" yields
        // "view.transform.tx" through "view.transform.rz", six names in all.
        Core::CCharString full(id);
        full.Append(suffix);
        modelFactory.GetExposure().AddExposure(full.GetString());
    }
    return true;
}

void CSkinUIElementsHandler::AddMessage(int type, const char* text) const
{
    if (log != nullptr)
    {
        log->AddMessage(type, text, 0);
    }
}

long long CSkinUIElementsHandler::GetFormulaEvaluationCost(const char* id) const
{
    // The parser's own budget is asked first and the skin's model only when that gives no positive
    // cost. An own cost of 12 is returned as it is, while 0, also used when there is no parser,
    // passes the question on to the model.
    const long long own = parser != nullptr ? parser->GetBudget().GetFormulaEvaluationCost(id) : 0;
    return own > 0 ? own : skinUI->GetSkinModel().GetFormulaEvaluationCost(id);
}

} // namespace Orvex::SkinEngine
