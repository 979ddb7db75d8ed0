/*
 * Checks the queues and stacks that the elements handler keeps while a skin is read. Most tests
 * parse PROBE elements whose start and end call the handler as real elements would; the others
 * call it directly. Reading only queues connections and widget openings; SKIN's end then binds the
 * connections and opens the widgets, in that order. Other tests cover the identifiers gathered by
 * the pre-parse, the style and parent stacks, the state passed from one handler to another, and
 * the item factories made from recorded content.
 */
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/TIConnect.h"
#include "datamodel/Objects/CCaptureParam.h"
#include "graphics/CFontManager.h"
#include "gui/IChildCreate.h"
#include "layout/CGroupLayoutCell.h"
#include "layout/CTableLayoutCell.h"
#include "tests/SkinEngine/ui/builder/BuilderFixture.h"

#include <memory>

namespace Orvex::SkinEngine::Testing
{
namespace
{

// A widget whose native view creation is journaled.
class CJournaledChild : public GUI::IChildCreate
{
public:
    // The journal is held by reference and shared by several widgets, so that one list shows the
    // order across them; it must outlive them all.
    CJournaledChild(std::vector<std::string>& journal, const char* name)
        : journal(journal), name(name)
    {
    }
    bool CreateInLightWidget(GUI::ILightWidget*) override
    {
        journal.push_back(name + " in light parent");
        return true;
    }
    bool CreateInWidget(GUI::IWidget*) override
    {
        journal.push_back(name + " in native parent");
        return true;
    }
    bool CreateInWindow(GUI::IWindow&) override { return false; }

private:
    std::vector<std::string>& journal;
    std::string name;
};

// A command that notes its destruction and whether it ran.
class CNotedCommand : public Core::ICommand
{
public:
    CNotedCommand(std::vector<std::string>& journal, const char* name)
        : journal(journal), name(name)
    {
    }
    // Writes on destruction, so a command still queued when the test's journal goes out of scope
    // would write to a dead vector. The test therefore empties the queue itself.
    ~CNotedCommand() override { journal.push_back(name + " deleted"); }
    void Execute() override { journal.push_back(name + " ran"); }

private:
    std::vector<std::string>& journal;
    std::string name;
};

// Stays null until the first Connect, which lets a test tell an untouched target from one put on
// the default.
class CParamTarget : public Core::TIConnect<TParamObject>
{
public:
    void Connect(TParamObject& source) override { connected = &source; }
    TParamObject* connected = nullptr;
};

class ElementsHandler : public CBuilderFixture
{
protected:
    void AddGain()
    {
        DataModel::Objects::CCaptureParam* gain = new DataModel::Objects::CCaptureParam();
        // A failed ASSERT only leaves this helper; the calling test carries on.
        ASSERT_TRUE(data.GetModel().AddParam("gain", gain, 1, 1));
    }
};

TEST_F(ElementsHandler, OpenCommandsRunInDocumentOrderAfterTheLinkPhase)
{
    std::vector<std::string> journal;
    CJournaledChild first(journal, "first"), second(journal, "second"), orphan(journal, "orphan");
    // Any non-null pointer stands for the parents; the journaled children never use them.
    GUI::ILightWidget* lightParent = reinterpret_cast<GUI::ILightWidget*>(&journal);
    GUI::IWidget* nativeParent = reinterpret_cast<GUI::IWidget*>(&journal);
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        const std::string which = attributes.GetAttribute("which");
        if (which == "orphan")
        {
            // This branch pushes no parent, yet probeEnd pops for it as well, so popping has to
            // cope with an empty stack.
            handler.OpenWidget(&orphan);
            return true;
        }
        if (which == "first")
        {
            // The parent pair is native first, light second. Whichever one is set decides which
            // creation method the open command calls, and the journal text tells them apart.
            handler.PushWidgetParent(nullptr, lightParent);
            handler.OpenWidget(&first);
        }
        else
        {
            handler.PushWidgetParent(nativeParent, nullptr);
            handler.OpenWidget(&second);
        }
        // Written right after OpenWidget returns. Both "queued" entries come before any creation
        // in the expected journal, which shows that opening is deferred.
        journal.push_back("queued " + which);
        return true;
    };
    probeEnd = [&]()
    {
        handler.PopWidgetParent();
        return true;
    };
    ASSERT_TRUE(Parse("<PROBE which=\"orphan\"/><PROBE which=\"first\"/>"
                      "<PROBE which=\"second\"/>"));
    // The fixture records the number of queued openings at SKIN's end, just before building: three
    // widgets were opened, but only two have a parent.
    EXPECT_EQ(builds, std::vector<int>{2}) << "a widget without any parent gets no open command";
    EXPECT_EQ(journal,
              (std::vector<std::string>{"queued first", "queued second", "first in light parent",
                                        "second in native parent"}));
    EXPECT_EQ(handler.GetOpenWidgetsCount(), 0);
    const std::vector<std::string> infos = Infos();
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos.back(), "Building widgets...");
    EXPECT_EQ(infos[infos.size() - 2], "Cleaning...") << "the link phase runs first";
}

TEST_F(ElementsHandler, ClosingOrClearingDeletesOpenCommandsUnrun)
{
    std::vector<std::string> journal;
    CJournaledChild a(journal, "a"), b(journal, "b");
    handler.AddOpenWidget(&a, new CNotedCommand(journal, "a1"));
    handler.AddOpenWidget(&b, new CNotedCommand(journal, "b"));
    // A second entry for the same widget, with b between the two, so that the test can see which
    // one is removed and in which order the rest are deleted.
    handler.AddOpenWidget(&a, new CNotedCommand(journal, "a2"));
    handler.CloseWidget(&a);
    EXPECT_EQ(journal, std::vector<std::string>{"a1 deleted"}) << "only the first entry of a";
    // Closing null matches no entry and leaves b and a2 in place.
    handler.CloseWidget(nullptr);
    // Clearing deletes in queue order without executing, so no "ran" entry appears. It also has to
    // happen before the journal goes out of scope.
    handler.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"a1 deleted", "b deleted", "a2 deleted"}));
    EXPECT_EQ(handler.GetOpenWidgetsCount(), 0);
}

TEST_F(ElementsHandler, ConnectionsBindInTheLinkPhaseAndUnloadPutsTheDefaultBack)
{
    AddGain();
    CParamTarget found, missing;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        CParamTarget* target =
            std::string(attributes.GetAttribute("param_id")) == "gain" ? &found : &missing;
        // The target is passed as its TIConnect base together with the method to call. The last
        // argument is the object to connect when the skin is unloaded.
        handler.QueueConnection<Core::TIConnect<TParamObject>, TParamObject>(
            target, &Core::TIConnect<TParamObject>::Connect, attributes.GetAttribute("param_id"),
            data.GetModel().GetDefaultParam());
        EXPECT_EQ(target->connected, nullptr) << "nothing connects while the skin is read";
        return true;
    };
    // The failed lookup makes the parse return false, but the connection queued before it is still
    // made.
    EXPECT_FALSE(Parse("<PROBE param_id=\"gain\"/><PROBE param_id=\"\"/>"));
    EXPECT_EQ(found.connected, Find<TParamObject>("gain"));
    EXPECT_EQ(missing.connected, nullptr) << "a failed lookup leaves the target alone";
    EXPECT_EQ(Errors(), std::vector<std::string>{": Unknown identifier (object does not exist)."});
    // Has to run while found and missing exist: the fixture's destructor disconnects only after
    // these locals are gone.
    data.Disconnect();
    EXPECT_EQ(found.connected, &data.GetModel().GetDefaultParam());
    // A target whose lookup failed is put on the default too, so after an unload no queued target
    // is left null.
    EXPECT_EQ(missing.connected, &data.GetModel().GetDefaultParam());
}

TEST_F(ElementsHandler, PreParseExposesTheIdentifiersTheElementsName)
{
    // Only the pre-parse handlers are registered here, so nothing is built and the elements serve
    // just for the identifiers they name. A VIEW_3D with persistent_viewpoint set names none
    // directly: its identifiers are derived from its id, such as view.transform.tx.
    ASSERT_TRUE(PreParse("<IMAGE_PARAM_KNOB param_id=\"gain\"/>"
                         "<XY_ZOOM_SELECT_PAD x_zoom_param_id=\"zx\" y_offset_param_id=\"oy\"/>"
                         "<GRID y_param_info_id=\"scale\"/>"
                         "<IMAGE_ACTION_BUTTON action=\"go\"/>"
                         "<VIEW_3D id=\"view\" persistent_viewpoint=\"true\"/>"
                         "<VIEW_3D id=\"other\"/>"
                         "<TEXT param_id=\"ignored\"/>"));
    ISkinModelExposure& exposure = data.GetModel().GetExposure();
    for (const char* id :
         {"gain", "zx", "oy", "scale", "go", "view.transform.tx", "view.transform.rz"})
    {
        EXPECT_NE(exposure.GetParamExposure(id), 0) << id;
    }
    // The param_id of a TEXT is not gathered, and a VIEW_3D without persistent_viewpoint adds no
    // transform identifiers.
    for (const char* id : {"ignored", "other.transform.tx"})
    {
        EXPECT_EQ(exposure.GetParamExposure(id), 0) << id;
    }
}

TEST_F(ElementsHandler, EndHandlersOnEmptyStacksKeepThemEmpty)
{
    CSkinUIElementsHandler::CHandlerState base;
    // Only compared, never dereferenced, so any distinct address will do.
    GUI::IWidget* sibling = reinterpret_cast<GUI::IWidget*>(&base);
    base.previousNativeSibling = sibling;
    handler.SetBaseState(base);
    handler.PushWidgetParent(nullptr, nullptr);
    // Ending a widget pops its parent pair, and that pair becomes the previous sibling. Here it
    // holds nulls, which hides the base state's sibling for the moment.
    EXPECT_TRUE(handler.OnWidgetEnd());
    EXPECT_EQ(handler.GetPreviousSibling().first, nullptr) << "the popped pair";
    // With nothing left to pop, the previous sibling comes from the base state again.
    EXPECT_TRUE(handler.OnWidgetEnd());
    EXPECT_EQ(handler.GetPreviousSibling().first, sibling) << "the state's siblings";
    // No table is open, so the end handler must succeed without taking any depth below zero.
    EXPECT_TRUE(handler.OnTableEnd());
    EXPECT_EQ(handler.GetGroupDepth(), 0);
    EXPECT_EQ(handler.GetFontDepth(), 0);
    EXPECT_EQ(handler.GetWidgetParentDepth(), 0);
}

TEST_F(ElementsHandler, StylesCascadeFromElementToElement)
{
    std::vector<std::pair<int, int>> seen;
    probe = [&](const Containers::IConstNamedAttributes& attributes)
    {
        // Pushed at the start and popped at the end of each PROBE, so nested elements build on the
        // style of the one around them.
        handler.PushElementStyle(attributes);
        seen.emplace_back(handler.GetCurrentFont().GetHeight(), handler.GetCurrentTextColor());
        return true;
    };
    probeEnd = [&]()
    {
        handler.PopElement();
        return true;
    };
    // The relative sizes chain: 12, then 12 + 2 = 14, then 150% of 14 = 21. The unreadable colour
    // keeps the inherited #102030, stored as 0x302010. The last PROBE is a sibling of the first,
    // so it starts from the base style again: its colour is 0, and its height, far below zero, is
    // held at 0.
    ASSERT_TRUE(Parse("<PROBE font_size=\"12\" text_color=\"#102030\">"
                      "<PROBE font_size=\"+2\"><PROBE font_size=\"150%\" text_color=\"bad\"/>"
                      "</PROBE></PROBE><PROBE font_size=\"-200\"/>"));
    const int inherited = CSkinUIElementsHandler::CHandlerState().GetFont().GetHeight();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {12, 0x302010}, {14, 0x302010}, {21, 0x302010}, {0, 0}}))
        << "inherited height " << inherited;
    EXPECT_EQ(handler.GetFontDepth(), 0);
}

TEST_F(ElementsHandler, StateRoundTripsThroughTheSkinEngineForm)
{
    Layout::CGroupLayoutCell group(0, 0, 0, 0, 0, 1);
    Layout::CGroupLayoutCell child(0, 0, 0, 0, 0, 1);
    group.AddCell(&child, Layout::CLayoutOptions(), 0);
    CSkinUIElementsHandler::CHandlerState base;
    base.groupCell = &group;
    base.textColor = 0x0000FF;
    base.lightMode = false;
    handler.SetBaseState(base);
    // Set before GetState so that the state captures it, then cleared below, so that only SetState
    // can bring it back.
    group.SetInsertPosition(&child);

    CSkinUIHandlerState state = handler.GetState();
    EXPECT_EQ(state.GetLayoutCell(), static_cast<Layout::ILayoutCell*>(&group));
    group.SetInsertPosition(nullptr);

    CSkinUIElementsHandler other(&log, &parser, &data, nullptr, nullptr);
    other.SetState(state);
    EXPECT_EQ(other.GetBaseState().groupCell, &group);
    EXPECT_EQ(other.GetBaseState().textColor, 0x0000FF);
    EXPECT_FALSE(other.GetBaseState().lightMode);
    EXPECT_EQ(group.GetInsertPosition(), &child) << "the insert position is re-applied";
    // Declared after group, child is destroyed first; taking it out keeps group from holding a
    // pointer to a dead cell.
    group.RemoveCell(&child, false);
}

TEST_F(ElementsHandler, CollectionEndWithoutRecordedContentCreatesNothing)
{
    // Ends a collection although no recording was started, which has to count as success and leave
    // no factory pending.
    probe = [&](const Containers::IConstNamedAttributes&) { return handler.OnCollectionEnd(); };
    ASSERT_TRUE(Parse("<PROBE/>"));
    EXPECT_EQ(handler.GetPendingItemFactoriesCount(), 0);
}

TEST_F(ElementsHandler, RefusedItemFactoriesAreForgotten)
{
    // A COLLECTION outside a model collection: the model factory has none pending and deletes
    // the item factory, which leaves the handler's list.
    probe = [&](const Containers::IConstNamedAttributes&)
    {
        // Recording starts with PROBE, so the ROW inside it is the content that OnForEachEnd finds
        // when PROBE ends.
        parser.StartRecording(new Containers::CNamedAttributes());
        return true;
    };
    probeEnd = [&]() { return handler.OnForEachEnd(); };
    ASSERT_TRUE(Parse("<PROBE><ROW/></PROBE>"));
    EXPECT_EQ(handler.GetPendingItemFactoriesCount(), 0);
}

} // namespace
} // namespace Orvex::SkinEngine::Testing
