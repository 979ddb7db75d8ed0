/*
 * Runs UI collection items against a fake builder, layout cell and capture control, and compares
 * the exact sequence of calls they cause. Each item obtains an elements handler from the builder,
 * replays the recorded W elements into it and leaves behind a layout position from which the next
 * item continues. Cell, handlers and open lists append to one journal owned by the builder, so the
 * order between them is visible. The remaining tests follow capture events, alerts for failed
 * builds, and the closing of widgets under a root handler.
 */
#include "SkinEngine/CSkinUICollectionItemFactory.h"
#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/CSkinCollection.h"
#include "SkinEngine/ISkinUIBuilder.h"
#include "SkinEngine/ISkinUIElementsHandler.h"
#include "SkinEngine/ISkinWidgetOpenList.h"
#include "tests/SkinEngine/collections/ContentRecorder.h"

#include "core/Core/CEventProvider.h"
#include "gui/IChildCreate.h"
#include "layout/CLayoutCell.h"

#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::SkinEngine;
using Orvex::SkinEngine::Tests::CContentRecorder;

namespace
{

typedef std::vector<std::string> TJournal;
// Held through pointers so that a parameter keeps its address when the vector grows; the models
// are given that address.
typedef std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> TParams;

// The builder's record of where a build stands: how many widgets were placed before it.
class CPosition : public CSkinUIHandlerState::IPayload
{
public:
    explicit CPosition(int position) : position(position) {}
    IPayload* Clone() const override { return new CPosition(position); }
    int position;
};

// Returns -1 when the state has no payload or one of another type, a value that no count of placed
// widgets can have.
int PositionOf(const CSkinUIHandlerState& state)
{
    const CPosition* payload = dynamic_cast<const CPosition*>(state.GetPayload());
    return payload != nullptr ? payload->position : -1;
}

// A widget that refuses every kind of creation; its id alone identifies it in the journal.
class CFakeWidget : public GUI::IChildCreate
{
public:
    explicit CFakeWidget(std::string id) : id(std::move(id)) {}
    bool CreateInLightWidget(GUI::ILightWidget*) override { return false; }
    bool CreateInWidget(GUI::IWidget*) override { return false; }
    bool CreateInWindow(GUI::IWindow&) override { return false; }
    std::string id;
};

// Journals the switching of updates and remembers the last value, so code that reads the state
// sees what was set. The layout calls do nothing, which keeps real geometry out of the tests.
class CFakeCell : public Layout::CLayoutCell
{
public:
    explicit CFakeCell(TJournal& journal) : journal(journal) {}
    void SetUpdatesEnabled(bool enabled) override
    {
        journal.push_back(enabled ? "cell:updates on" : "cell:updates off");
        updates = enabled;
    }
    bool AreUpdatesEnabled() const override { return updates; }
    void ReleaseChildCells() override {}
    void RecomputeSize() override {}
    void Arrange(const Core::C2DRectangle&) override {}
    TJournal& journal;
    bool updates = true;
};

// The tests fire the two providers by hand to begin and end a capture. IsCaptured stays false
// throughout, so a captured parent can only be the result of the events.
class CFakeControl : public Core::IConstCapture
{
public:
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return began; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return ended; }
    bool IsCaptured() const override { return false; }
    Core::CEventProvider began;
    Core::CEventProvider ended;
};

class COpenList : public ISkinWidgetOpenList
{
public:
    explicit COpenList(TJournal& journal) : journal(journal) {}
    void CloseWidget(GUI::IChildCreate* widget) override
    {
        // The cast holds because the widgets placed in these tests are all CFakeWidget objects; a
        // widget of another class here would be undefined behaviour.
        journal.push_back("close " + static_cast<CFakeWidget*>(widget)->id);
    }
    TJournal& journal;
};

// Handles W elements: each places one widget (id from its "id") into the item's skin data,
// publishes it in the parent's model and makes it a capture source; "error" logs an error.
class CFakeElementsHandler : public ISkinUIElementsHandler
{
public:
    CFakeElementsHandler(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, ISkinUI* skinUI,
                         ISkinUI* parentUI, TJournal& journal, CFakeControl& control,
                         TParams& params)
        : log(log), skinUI(skinUI), parentUI(parentUI), journal(journal), control(control),
          params(params), openList(journal)
    {
        // Binding W to this handler in the constructor means that the parser is ready to deliver
        // elements to StartW as soon as the handler exists.
        parser->AddElementStartHandler("W", new TStart(this, &CFakeElementsHandler::StartW));
    }
    bool StartModelSection(const Containers::IConstNamedAttributes&) override
    {
        journal.push_back("model section");
        return true;
    }
    bool BuildWidgets() override
    {
        journal.push_back("build");
        return true;
    }
    // Packs the cell and the current count into a new payload. A state taken after two widgets
    // from position 5 therefore carries 7, and later widgets do not change it.
    CSkinUIHandlerState GetState() const override
    {
        return CSkinUIHandlerState(cell, new CPosition(position));
    }
    // Takes over both cell and count, replacing the initial null and 0. The journal entry shows
    // where the build resumes.
    void SetState(const CSkinUIHandlerState& state) override
    {
        cell = state.GetLayoutCell();
        position = PositionOf(state);
        journal.push_back("start at " + std::to_string(position));
    }
    // A null root is journalled as "root self", any other as "root given"; the pointer itself is
    // not kept.
    void SetRootHandler(ISkinUIElementsHandler* root) override
    {
        journal.push_back(root == nullptr ? "root self" : "root given");
    }
    void SetUpdatesEnabledAfterBuild(bool enabled) override
    {
        journal.push_back(enabled ? "updates after" : "no updates after");
    }
    ISkinWidgetOpenList& GetOpenWidgetList() override { return openList; }

private:
    typedef Core::TArgReturnCommand<CFakeElementsHandler, bool,
                                    const Containers::IConstNamedAttributes&>
        TStart;

    // The "error" id logs and returns false before anything is placed, so the position does not
    // move. Any other id registers one parameter under the same identifier in the item's model and
    // in the parent's, which is why the parent has something to lose when the item goes.
    bool StartW(const Containers::IConstNamedAttributes& attributes)
    {
        const std::string id = attributes.GetAttribute("id");
        if (id == "error")
        {
            log->AddMessage(0, "W: broken", 0);
            return false;
        }
        journal.push_back("widget " + id);
        skinUI->AddOwnedWidget(new CFakeWidget(id));
        // The control belongs to the builder and is shared by all widgets, so firing it once
        // reaches every skin data that registered it.
        skinUI->AddCaptureSource(&control);
        // The models borrow it: it outlives the items.
        params.emplace_back(new DataModel::Objects::CCaptureParam());
        skinUI->GetSkinModel().AddParam(id.c_str(), params.back().get(), 1, 0);
        parentUI->GetSkinModel().AddParam(id.c_str(), params.back().get(), 1, 0);
        ++position;
        return true;
    }

    CoreUtilities::CMemMessageLog* log;
    ISkinUI* skinUI;
    ISkinUI* parentUI;
    TJournal& journal;
    CFakeControl& control;
    TParams& params;
    COpenList openList;
    Layout::ILayoutCell* cell = nullptr;
    int position = 0;
};

// Installs itself as the skin UI builder for its lifetime and withdraws in its destructor. The
// handlers keep references to its journal, control and params, so it must outlive them and the
// items that use them.
class CFakeBuilder : public ISkinUIBuilder
{
public:
    CFakeBuilder() { SetSkinUIBuilder(this); }
    ~CFakeBuilder() override { SetSkinUIBuilder(nullptr); }
    ISkinUIFactory* CreateUIFactory(CoreUtilities::CMemMessageLog*, CSkinParser*, ISkinWindow*,
                                    GUI::CResourcesManager*) override
    {
        return nullptr;
    }
    ISkinUIElementsHandler* CreateElementsHandler(CoreUtilities::CMemMessageLog* log,
                                                  CSkinParser* parser, ISkinUI* skinUI,
                                                  Graphics::CGraphicResourcesManager*,
                                                  ISkinUI* parentUI) override
    {
        return new CFakeElementsHandler(log, parser, skinUI, parentUI, journal, control, params);
    }
    TJournal journal;
    CFakeControl control;
    TParams params;
};

// Answers an alert with its first button and adds one to the counter that context points to, so a
// test can count reports without anyone pressing a button.
NSInteger CountAlert(NSAlert*, void* context)
{
    ++*static_cast<int*>(context);
    return NSAlertFirstButtonReturn;
}

// Member order matters: cell takes a reference to the builder's journal, so builder is declared
// first and, destruction running in reverse, goes last. The collections are locals of the test
// bodies and are gone before any of these members.
class CSkinUICollectionItemFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { OrvexDisplaySetAlertResponder(&CountAlert, &alerts); }
    // The responder holds the address of alerts, a member of this fixture, so it is withdrawn
    // before the fixture is destroyed.
    void TearDown() override { OrvexDisplaySetAlertResponder(nullptr, nullptr); }

    // A collection "coll" whose items replay content, starting at position 5 in cell.
    CSkinUICollectionItemFactory* Attach(CSkinCollection& collection, const char* content)
    {
        // The recorder stays in the fixture so that its parser is still alive while the collection
        // works with the state taken from it.
        recorder.reset(
            new CContentRecorder(std::string("<SKIN><ITEMS>") + content + "</ITEMS></SKIN>"));
        // Starting at 5 instead of the handler's default 0 shows that the given state is really
        // applied.
        CSkinUICollectionItemFactory* factory = new CSkinUICollectionItemFactory(
            &parent, recorder->TakeContent(), nullptr, CSkinUIHandlerState(&cell, new CPosition(5)),
            recorder->parser.GetPublicState());
        collection.SetItemFactory(factory);
        return factory;
    }

    CFakeBuilder builder;
    CGUISkinData parent{nullptr, nullptr, nullptr};
    CFakeCell cell{builder.journal};
    std::unique_ptr<CContentRecorder> recorder;
    int alerts = 0;
};

TEST_F(CSkinUICollectionItemFactoryTest, ItemsContinueTheLayoutAndTheContainerRelayoutsOnce)
{
    CSkinCollection collection("coll");
    CSkinUICollectionItemFactory* factory =
        Attach(collection, "<W id=\"$item_id$.a\"/><W id=\"$item_id$.b\"/>");
    collection.SetCount(2);
    // Item 0 starts at 5 and places two widgets, so item 1 starts at 7. Updates of the cell go off
    // once before the first item and on once after the last, not around each item.
    EXPECT_EQ(builder.journal,
              (TJournal{"cell:updates off", "root self", "start at 5", "no updates after",
                        "model section", "widget coll[0].a", "widget coll[0].b", "build",
                        "root self", "start at 7", "no updates after", "model section",
                        "widget coll[1].a", "widget coll[1].b", "build", "cell:updates on"}));
    // Two items leave three states: the starting one and the end of each item, here 5, 7 and 9.
    EXPECT_EQ(factory->GetLayoutStatesCount(), 3);
    EXPECT_EQ(PositionOf(factory->GetLayoutState(2)), 9);

    // Dropping the last item also drops its end state, so 7 is the last one left and the rebuilt
    // item starts there.
    collection.SetCount(1);
    EXPECT_EQ(factory->GetLayoutStatesCount(), 2);
    builder.journal.clear();
    collection.SetCount(2);
    // Index 2 follows "cell:updates off" and "root self".
    EXPECT_EQ(builder.journal[2], "start at 7") << "appended after where the last item ended";
    EXPECT_EQ(alerts, 0);
}

TEST_F(CSkinUICollectionItemFactoryTest, ItemsCaptureThroughTheParentAndLeaveItsModel)
{
    CSkinCollection collection("coll");
    Attach(collection, "<W id=\"$item_id$.a\"/>");
    collection.SetCount(1);
    EXPECT_NE(parent.GetModel().GetObjects().Find("coll[0].a"), nullptr);
    // The event goes from the control to the item's skin data and must come out as a captured
    // parent.
    builder.control.began.Notify();
    EXPECT_TRUE(parent.IsCaptured()) << "captured while a control of an item is";
    builder.control.ended.Notify();
    EXPECT_FALSE(parent.IsCaptured());

    collection.SetCount(0);
    EXPECT_EQ(parent.GetModel().GetObjects().Find("coll[0].a"), nullptr);
    // The control outlives the item, so firing it again shows that the registration was really
    // undone.
    builder.control.began.Notify();
    EXPECT_FALSE(parent.IsCaptured()) << "a destroyed item is no capture source";
}

TEST_F(CSkinUICollectionItemFactoryTest, BuildErrorsAreReportedPerItemAndTheItemStays)
{
    CSkinCollection collection("coll");
    CSkinUICollectionItemFactory* factory = Attach(collection, "<W id=\"error\"/>");
    // Both items replay the same failing element, which gives one alert each, and a failed item
    // still keeps its slot.
    collection.SetCount(2);
    EXPECT_EQ(alerts, 2);
    EXPECT_NE(factory->GetItem(1), nullptr);
}

TEST_F(CSkinUICollectionItemFactoryTest, DuringABuildItemsGetTheRootHandlerAndCloseTheirWidgets)
{
    CSkinCollection collection("coll");
    CSkinUICollectionItemFactory* factory = Attach(collection, "<W id=\"$item_id$.a\"/>");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    // This handler plays the root of an outer build; the fixture's parent serves as both its skin
    // data and its parent.
    std::unique_ptr<ISkinUIElementsHandler> root(
        builder.CreateElementsHandler(&log, &parser, &parent, nullptr, &parent));
    factory->SetElementsHandler(root.get());
    collection.SetCount(1);
    EXPECT_EQ(builder.journal[1], "root given");
    builder.journal.clear();
    // With a root handler set, destroying the item also closes its widget through an open list,
    // between switching the cell's updates off and on.
    collection.SetCount(0);
    EXPECT_EQ(builder.journal,
              (TJournal{"cell:updates off", "close coll[0].a", "cell:updates on"}));
    // The root is declared after the collection and so destroyed before it; clearing the pointer
    // keeps the factory from holding a dead handler.
    factory->SetElementsHandler(nullptr);
}

} // namespace
