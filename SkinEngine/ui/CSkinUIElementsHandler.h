#pragma once

#include "SkinEngine/CPlotCharges.h"
#include "SkinEngine/CSkinModelFactory.h"
#include "SkinEngine/CSkinUIHandlerState.h"
#include "SkinEngine/ISkinUI.h"
#include "SkinEngine/ISkinUIElementsHandler.h"
#include "SkinEngine/TConnectCommand.h"
#include "SkinEngine/ui/ISkinWidgetOpenCommandList.h"
#include "core/Core/TArgCommand.h"
#include "core/Core/TArgCommandWrapper.h"
#include "graphics/CSharedFont.h"

#include "core/Core/C2DSize.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace CoreUtilities
{
class CMemMessageLog;
}
namespace DataModel::GUIWidgets
{
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
} // namespace DataModel::GUIWidgets
namespace Graphics
{
class CFont;
class CGraphicResourcesManager;
class CTextDrawer;
class ISharedBitmap;
class ISharedImage;
} // namespace Graphics
namespace GUI
{
class CLightWidgetAdapter;
class ICursor;
class IChildCreate;
class ILightWidget;
class IWidget;
namespace OpenGL
{
class I3DObject;
}
namespace Widgets
{
class CTooltipBase;
}
} // namespace GUI
namespace Layout
{
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
class CTableLayoutCell;
class ITableLayoutRow;
} // namespace Layout
} // namespace Orvex

namespace Orvex::SkinEngine
{

class CSkinParser;
class CSkinUIBuildItemFactory;

// Builds layout cells and widgets from the user-interface elements of one build (a skin, or one
// item of a user-interface collection) into one skin UI. It registers a start and an end handler
// per element on its parser, keeps what nested elements inherit (group cell, table, parents,
// font, text colour) on stacks over a base state, embeds the model factory that builds the MODEL
// section and links the model, and queues the creation of native views, which BuildWidgets runs
// in document order once the whole skin has been read. Main thread; nothing here locks.
class CSkinUIElementsHandler : public virtual ISkinUIElementsHandler,
                               public virtual ISkinWidgetOpenCommandList
{
public:
    // What an element sees when the stacks above are empty. Pointers are borrowed; the font is
    // the state's own copy.
    class CHandlerState : public CSkinUIHandlerState::IPayload
    {
    public:
        // Every pointer null, black text, light mode on, the default font at weight 400 without
        // underline.
        CHandlerState();
        CHandlerState(const CHandlerState& other);
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState() override;

        IPayload* Clone() const override { return new CHandlerState(*this); }

        const Graphics::CSharedFont& GetFont() const { return *font; }
        void SetFont(const Graphics::CSharedFont& value);

        Layout::IGroupLayoutCell* groupCell = nullptr;
        Layout::ILayoutCell* insertPosition = nullptr;
        Layout::CTableLayoutCell* table = nullptr;
        Layout::ITableLayoutRow* currentRow = nullptr;
        GUI::IWidget* nativeParent = nullptr;
        GUI::ILightWidget* lightParent = nullptr;
        GUI::IWidget* previousNativeSibling = nullptr;
        GUI::ILightWidget* previousLightSibling = nullptr;
        GUI::OpenGL::I3DObject* container3D = nullptr;
        // 0x00BBGGRR.
        int textColor = 0;
        bool lightMode = true;

    private:
        std::unique_ptr<Graphics::CSharedFont> font;
    };

    typedef std::pair<GUI::IWidget*, GUI::ILightWidget*> TWidgetPair;

    // log, parser, skin UI, resources and parent UI are borrowed; with a parent UI the model's
    // identifiers are looked up and exposed in the parent's model.
    CSkinUIElementsHandler(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                           Graphics::CGraphicResourcesManager* resources, ISkinUI* parentUI);
    ~CSkinUIElementsHandler() override;
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

    // ISkinUIElementsHandler
    bool StartModelSection(const Containers::IConstNamedAttributes& attributes) override;
    bool BuildWidgets() override;
    CSkinUIHandlerState GetState() const override;
    void SetState(const CSkinUIHandlerState& state) override;
    void SetRootHandler(ISkinUIElementsHandler* root) override;
    void SetUpdatesEnabledAfterBuild(bool enabled) override;
    ISkinWidgetOpenList& GetOpenWidgetList() override { return *this; }

    // ISkinWidgetOpenCommandList
    void AddOpenWidget(GUI::IChildCreate* widget, Core::ICommand* command) override;
    void CloseWidget(GUI::IChildCreate* widget) override;

    // Open commands go to list (null: this handler).
    void SetOpenWidgetList(ISkinWidgetOpenCommandList* list);
    ISkinWidgetOpenCommandList* GetCurrentOpenWidgetList() const { return openWidgetList; }
    void SetRootUpdatesAfterBuild(bool enabled) { rootUpdatesAfterBuild = enabled; }
    // The model's refresh time; with a parent UI its refresh priority is copied.
    bool ApplyRefreshSettings(const Containers::IConstNamedAttributes& attributes);

    const CHandlerState& GetBaseState() const { return state; }
    void SetBaseState(const CHandlerState& newState);
    CHandlerState GetBaseStateWithPositions() const;
    CHandlerState CaptureCurrentState() const;

    // Deletes the queued open commands unrun, empties every stack and clears the model factory.
    void Clear();

    // Start handlers that live outside this class: a free function over the handler.
    typedef bool (*TExternalStart)(CSkinUIElementsHandler& handler,
                                   const Containers::IConstNamedAttributes& attributes);
    void RegisterStartFunction(const char* element, TExternalStart function);
    // Process-wide: registrars run at the end of every RegisterElementHandlers, in the order in
    // which they were added (each at most once), so that element families built elsewhere can
    // register their start handlers. Main thread, before skins are parsed.
    typedef void (*TElementRegistrar)(CSkinUIElementsHandler& handler);
    static void AddElementRegistrar(TElementRegistrar registrar);

    // Registration of every element's handlers (the model factory's first) for the full pass
    // and for the pre-parse.
    void RegisterElementHandlers();
    void RegisterPreParseHandlers();

    // Operations shared by the element handlers.
    void PushElementStyle(const Containers::IConstNamedAttributes& attributes);
    void PopElement();
    void PopWidgetParent();
    void Pop3DContainer();
    void PushGroupCell(Layout::IGroupLayoutCell* cell) { groupStack.push_back(cell); }
    void PushTable(Layout::CTableLayoutCell* table) { tableStack.push_back(table); }
    void PopTable();
    void PushWidgetParent(GUI::IWidget* native, GUI::ILightWidget* light)
    {
        widgetParentStack.emplace_back(native, light);
    }
    void Push3DContainer(GUI::OpenGL::I3DObject* container) { containerStack.push_back(container); }
    // Every VIEW_3D start tells whether it pushed its scene root, widget parent and style: the
    // end of a refused one pops nothing.
    void RecordView3DStart(bool pushed) { view3DStarts.push_back(pushed); }
    void OpenWidget(GUI::IChildCreate* widget);
    void OpenWindow(GUI::IChildCreate* window);

    // Effective current values: the top of each stack, else the base state's field.
    Layout::IGroupLayoutCell* GetCurrentGroupCell() const;
    Layout::CTableLayoutCell* GetCurrentTable() const;
    GUI::IWidget* GetCurrentNativeParent() const;
    GUI::ILightWidget* GetCurrentLightParent() const;
    GUI::OpenGL::I3DObject* GetCurrent3DContainer() const;
    const Graphics::CSharedFont& GetCurrentFont() const;
    int GetCurrentTextColor() const;
    const TWidgetPair& GetPreviousSibling() const { return previousSibling; }
    int GetGroupDepth() const { return static_cast<int>(groupStack.size()); }
    int GetFontDepth() const { return static_cast<int>(fontStack.size()); }
    int GetWidgetParentDepth() const { return static_cast<int>(widgetParentStack.size()); }
    int GetOpenWidgetsCount() const { return static_cast<int>(openList.size()); }

    // Queues a connection by identifier, run in the link phase, and registers with the skin UI
    // the command that puts the target back on the model's default object at unload.
    template <class Target, class Object>
    void QueueConnection(Target* target, void (Target::*member)(Object&), const char* id,
                         Object& defaultObject)
    {
        modelFactory.AddPendingConnection(new TConnectByRefCommand<Target, Object>(
            &modelFactory.GetObjectDictionary(), target, member, id));
        typedef Core::TArgCommand<Target, Object&> TDisconnect;
        skinUI->AddEventConnection(
            new Core::TArgCommandWrapper<TDisconnect>(TDisconnect(target, member), defaultObject));
    }

    CSkinModelFactory& GetModelFactory() { return modelFactory; }
    CSkinParser& GetParser() const { return *parser; }
    // The tokens of the formula of the curve or surface id names, from this skin's parse or, for
    // an object of another document (the model file), from the skin model; 0 when unknown.
    long long GetFormulaEvaluationCost(const char* id) const;
    // What a plot's samples evaluate is known only once the model is linked (a curve a formula
    // calls is combined by a link, a history samples the curve it is connected to): the plot
    // records its samples, what each was charged for evaluating, and how to count the function
    // objects one evaluation runs; BuildWidgets charges the difference once linked.
    void AddLinkedEvaluationCharge(long long samples, long long charged,
                                   CPlotCharges::TCount count);
    // The plots charged by the build, for the skin's window to charge again when a state
    // changes what they show; none are left here.
    CPlotCharges TakePlotCharges() override;
    CoreUtilities::CMemMessageLog* GetMessageLog() const { return log; }
    ISkinUI& GetSkinUI() const { return *skinUI; }
    ISkinUI* GetParentSkinUI() const { return parentUI; }
    Graphics::CGraphicResourcesManager* GetResources() const { return resources; }

    // Layout: inserts a new cell into the current group (or the current table row) and makes it
    // the current group; placement options and group options of an element, with the exports
    // of the properties the skin refers to.
    bool AddLayoutCell(Layout::ILayoutCell* cell,
                       const Containers::IConstNamedAttributes& attributes);
    bool ApplyLayoutOptions(Layout::ILayoutOptions* options,
                            const Containers::IConstNamedAttributes& attributes);
    bool ApplyGroupOptions(Layout::IGroupLayoutCell& group,
                           const Containers::IConstNamedAttributes& attributes);
    bool ApplyGroupDisplayOptions(Layout::IGroupLayoutCell& group,
                                  const Containers::IConstNamedAttributes& attributes);

    // Images named by an attribute: the attribute made of the parts, its "_mask" companion and
    // its "_mouse" "_mask" mouse mask, resolved against the skin file; each out value may come
    // back null. Answers whether the image has an alpha channel. The caller deletes both.
    bool LoadImages(const Containers::IConstNamedAttributes& attributes,
                    std::initializer_list<const char*> parts, Graphics::ISharedImage*& image,
                    Graphics::ISharedBitmap*& mouseMask);
    bool LoadImage(const Containers::IConstNamedAttributes& attributes, const char* name,
                   Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask)
    {
        return LoadImages(attributes, {name}, image, mouseMask);
    }

    // The state images of a pushable image widget ("image" and its "_disabled", "_hover",
    // "_focus" and "_pushed" forms), then the graphics fit their size to them. Always true.
    bool LoadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics,
                         const Containers::IConstNamedAttributes& attributes);

    // The element's cursor: "cursor" resolved like a file path; a value containing "system::"
    // names a standard cursor after it, anything else is a cursor file. Null when absent,
    // unknown (a warning is logged) or unloadable (a warning too). The caller deletes it.
    GUI::ICursor* ApplyCursor(const Containers::IConstNamedAttributes& attributes);
    // The current font and text colour, transparent background, and the text format of
    // "multiline", "word_break", "text_h_align" and "text_v_align" (centred by default).
    bool ApplyTextAttributes(Graphics::CTextDrawer& drawer,
                             const Containers::IConstNamedAttributes& attributes);
    // Colours, delay, show time and show-on-click of a tooltip, and its font: the system
    // default font changed by the element's font attributes (not the inherited font).
    void ApplyTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip,
                                const Containers::IConstNamedAttributes& attributes);
    // Publishes id + ".pushed" (read-only, "up;down") over the state when the skin refers to
    // it; false when the model refused it.
    bool ApplyPushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                          const Containers::IConstNamedAttributes& attributes);

    // Placement of a light widget (in the current light parent, or hosted in a native adapter
    // when there is none, in native mode, or with system_widget "true") and of a native widget.
    bool PlaceLightWidget(GUI::ILightWidget* widget,
                          const Containers::IConstNamedAttributes& attributes,
                          bool mouseSensitiveDefault, const Core::C2DSize& size, bool fitWidth,
                          bool fitHeight, bool usePreferredSize);
    // Counts drawing an area of the given pixels (each side at most
    // CSkinLoadBudget::MaxSurfaceSide; a side of -1 follows the layout and is counted as large
    // as it may be laid out) at a cost a pixel; false, with the skin refused, past the opening's
    // bound.
    bool SpendDrawnArea(long long width, long long height, long long costPerPixel = 1);
    bool PlaceWidgetAdapter(GUI::CLightWidgetAdapter* adapter,
                            const Containers::IConstNamedAttributes& attributes,
                            const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                            bool usePreferredSize);
    bool PlaceNativeWidget(GUI::IWidget* widget, GUI::IChildCreate* child,
                           const Containers::IConstNamedAttributes& attributes,
                           const Core::C2DSize& size, bool fitWidth, bool fitHeight,
                           bool usePreferredSize);
    bool ApplyLightWidgetAttributes(GUI::ILightWidget& widget,
                                    const Containers::IConstNamedAttributes& attributes);
    bool ApplyNativeWidgetAttributes(GUI::IWidget& widget,
                                     const Containers::IConstNamedAttributes& attributes);

    // Element handlers of this part of the builder.
    bool OnColumnStart(const Containers::IConstNamedAttributes& attributes);
    bool OnRowStart(const Containers::IConstNamedAttributes& attributes);
    bool OnCellStart(const Containers::IConstNamedAttributes& attributes);
    bool OnLayerStackStart(const Containers::IConstNamedAttributes& attributes);
    bool OnGroupStart(const Containers::IConstNamedAttributes& attributes, int layoutType);
    bool OnTableStart(const Containers::IConstNamedAttributes& attributes);
    bool OnTableRowStart(const Containers::IConstNamedAttributes& attributes);
    bool OnLoadFontStart(const Containers::IConstNamedAttributes& attributes);
    bool OnGroupEnd();
    bool OnTableEnd();
    bool OnTableRowEnd();
    bool OnWidgetEnd();
    bool OnCollectionEnd();
    bool On3DObjectEnd();
    bool OnView3DEnd();
    bool OnForEachEnd();
    // An item factory of this build is being destroyed.
    void ForgetItemFactory(CSkinUIBuildItemFactory* itemFactory);
    int GetPendingItemFactoriesCount() const
    {
        return static_cast<int>(collectionItemFactories.size());
    }

private:
    typedef bool (CSkinUIElementsHandler::*TStartFunction)(
        const Containers::IConstNamedAttributes&);
    typedef bool (CSkinUIElementsHandler::*TEndFunction)();

    void RegisterStart(const char* element, TStartFunction function);
    void RegisterEnd(const char* element, TEndFunction function);
    void RegisterPreParse(const char* element, TStartFunction function);
    bool EndRecordedCollection(bool forEach);
    void AddMessage(int type, const char* text) const;
    // A warning naming a picture the skin names and the reason it cannot be shown: once for
    // each file, however many widgets name it.
    void WarnUnreadablePicture(const char* path, const char* reason) const;
    mutable std::set<std::string> picturesWarnedOf;
    void ReleaseItemFactories();
    void RegisterLayoutHandlers();

    bool PreParseStringId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYZParamIds(const Containers::IConstNamedAttributes& attributes);
    bool PreParseZoomPad(const Containers::IConstNamedAttributes& attributes);
    bool PreParseParamInfoId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYZParamInfoIds(const Containers::IConstNamedAttributes& attributes);
    bool PreParseCurveId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseSurfaceId(const Containers::IConstNamedAttributes& attributes);
    bool PreParseActionIds(const Containers::IConstNamedAttributes& attributes);
    bool PreParseXYCurveIds(const Containers::IConstNamedAttributes& attributes);
    bool PreParseView3D(const Containers::IConstNamedAttributes& attributes);

    CSkinParser* parser;
    std::vector<Layout::IGroupLayoutCell*> groupStack;
    std::vector<Layout::CTableLayoutCell*> tableStack;
    std::vector<GUI::OpenGL::I3DObject*> containerStack;
    std::vector<bool> view3DStarts;
    std::vector<TWidgetPair> widgetParentStack;
    std::vector<std::unique_ptr<Graphics::CSharedFont>> fontStack;
    std::vector<int> textColorStack;
    TWidgetPair previousSibling;
    std::vector<std::pair<GUI::IChildCreate*, Core::ICommand*>> openList;
    // Recorded by AddLinkedEvaluationCharge, charged by BuildWidgets.
    CPlotCharges plotCharges;
    std::vector<CSkinUIBuildItemFactory*> collectionItemFactories;
    CoreUtilities::CMemMessageLog* log;
    Graphics::CGraphicResourcesManager* resources;
    Graphics::CFont* tooltipFont;
    CSkinModelFactory modelFactory;
    ISkinUI* skinUI;
    ISkinUI* parentUI;
    ISkinWidgetOpenCommandList* openWidgetList;
    // The handler whose open list the collection items of this build use (null: this one).
    ISkinUIElementsHandler* rootHandler;
    bool rootUpdatesAfterBuild;
    CHandlerState state;
};

} // namespace Orvex::SkinEngine
