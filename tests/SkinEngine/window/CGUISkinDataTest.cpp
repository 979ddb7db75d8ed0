/*
 * Checks the skin data in two roles: merging several capture sources into one captured state, and
 * owning the cells, connections, objects and widgets of a skin. The fakes append their label and
 * an event to a shared journal, and comparing the whole journal pins down both which calls happen
 * and in what order. Disconnect detaches the cells and uses up the connections, while Unload also
 * destroys what is owned and can be repeated.
 */
#include "SkinEngine/CGUISkinData.h"
#include "SkinEngine/ISkinWidgetOpenList.h"

#include "core/Core/CEventProvider.h"
#include "core/Core/ICommand.h"
#include "core/Core/IDestroy.h"
#include "core/Core/TCommand.h"
#include "gui/CLightWidget.h"
#include "gui/IChildCreate.h"
#include "layout/CLayoutCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvex;
using namespace Orvex::SkinEngine;

namespace
{

typedef std::vector<std::string> TJournal;

// Target of the listener commands: its count tells how many notifications were sent.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

// Capture source driven by hand through its two public providers. It always denies being captured,
// so the state reported by the skin data has to come from counting the notifications.
class CFakeCapture : public virtual Core::IConstCapture
{
public:
    Core::IEventProvider& GetBeginCaptureEventProvider() override { return began; }
    Core::IEventProvider& GetEndCaptureEventProvider() override { return ended; }
    bool IsCaptured() const override { return false; }
    Core::CEventProvider began;
    Core::CEventProvider ended;
};

// The journal is held by reference and written to in the destructor. The tests keep it as a local,
// while the skin data lives in the fixture and outlasts it, so Unload must run before the test
// body ends. The same holds for the other fakes.
class CFakeWidget : public GUI::IChildCreate
{
public:
    CFakeWidget(std::string label, TJournal& journal) : label(std::move(label)), journal(journal) {}
    ~CFakeWidget() override { journal.push_back(label + ":destroyed"); }
    bool CreateInLightWidget(GUI::ILightWidget*) override { return false; }
    bool CreateInWidget(GUI::IWidget*) override { return false; }
    bool CreateInWindow(GUI::IWindow&) override { return false; }
    std::string label;
    TJournal& journal;
};

class CFakeCell : public Layout::CLayoutCell
{
public:
    CFakeCell(std::string label, TJournal& journal) : label(std::move(label)), journal(journal) {}
    ~CFakeCell() override { journal.push_back(label + ":destroyed"); }
    void SetUpdatesEnabled(bool enabled) override
    {
        journal.push_back(label + (enabled ? ":updates on" : ":updates off"));
    }
    // Only records the call; nothing is really detached, which lets the same cell be detached
    // again by a later Unload.
    void DetachFromParent() override { journal.push_back(label + ":detach"); }
    void ReleaseChildCells() override {}
    void RecomputeSize() override {}
    void Arrange(const Core::C2DRectangle&) override {}
    std::string label;
    TJournal& journal;
};

// A light widget without content.
class CPlainLightWidget : public GUI::CLightWidget
{
public:
    Graphics::I2DGraphics* GetContentGraphics() override { return nullptr; }
};

class CFakeObject : public Core::IDestroy
{
public:
    CFakeObject(std::string label, TJournal& journal) : label(std::move(label)), journal(journal) {}
    ~CFakeObject() override { journal.push_back(label + ":destroyed"); }
    std::string label;
    TJournal& journal;
};

class CFakeConnection : public Core::ICommand
{
public:
    CFakeConnection(std::string label, TJournal& journal)
        : label(std::move(label)), journal(journal)
    {
    }
    // Separate entries for running and destruction show that a connection is executed before it is
    // deleted.
    ~CFakeConnection() override { journal.push_back(label + ":destroyed"); }
    void Execute() override { journal.push_back(label + ":run"); }
    std::string label;
    TJournal& journal;
};

class CFakeOpenList : public ISkinWidgetOpenList
{
public:
    void CloseWidget(GUI::IChildCreate* widget) override
    {
        // The downcast is valid only because the tests add no widgets other than CFakeWidget.
        // Closing records the label and leaves the widget alive.
        closed.push_back(static_cast<CFakeWidget*>(widget)->label);
    }
    std::vector<std::string> closed;
};

class CGUISkinDataTest : public ::testing::Test
{
protected:
    CGUISkinDataTest()
    {
        data.GetBeginCaptureEventProvider().AddListener(&beganListener);
        data.GetEndCaptureEventProvider().AddListener(&endedListener);
    }
    ~CGUISkinDataTest() override
    {
        // The listeners are declared after data and so are destroyed before it; removing them here
        // keeps data from holding pointers to dead commands.
        data.GetBeginCaptureEventProvider().RemoveListener(&beganListener);
        data.GetEndCaptureEventProvider().RemoveListener(&endedListener);
    }

    CGUISkinData data{nullptr, nullptr, nullptr};
    // The counters must be declared before the two commands that take their addresses.
    CCounter began;
    CCounter ended;
    Core::TCommand<CCounter> beganListener{&began, &CCounter::Count};
    Core::TCommand<CCounter> endedListener{&ended, &CCounter::Count};
};

TEST_F(CGUISkinDataTest, CapturedWhileAnySourceIsWithOneNotificationEachWay)
{
    CFakeCapture a;
    CFakeCapture b;
    data.AddCaptureSource(&a);
    data.AddCaptureSource(&b);
    data.AddCaptureSource(nullptr);

    a.ended.Notify();
    EXPECT_EQ(ended.count, 0) << "an end at count 0 changes nothing";
    // The count goes 1, 2, 1, 0 over the next four notifications. Only the steps from 0 to 1 and
    // from 1 to 0 are announced, so began and ended each reach 1.
    a.began.Notify();
    b.began.Notify();
    EXPECT_TRUE(data.IsCaptured());
    EXPECT_EQ(began.count, 1);
    a.ended.Notify();
    EXPECT_TRUE(data.IsCaptured());
    b.ended.Notify();
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_EQ(ended.count, 1);
    data.Unload(); // the sources are borrowed and go first
}

TEST_F(CGUISkinDataTest, ARemovedSourceLeavesTheCaptureUntilUnload)
{
    CFakeCapture a;
    data.AddCaptureSource(&a);
    a.began.Notify();
    // Removal stops listening but does not take back the source's begin, so its later end goes
    // unheard and the count stays at 1.
    data.RemoveCaptureSource(&a);
    a.ended.Notify();
    EXPECT_TRUE(data.IsCaptured());
    data.Unload();
    EXPECT_FALSE(data.IsCaptured());
    EXPECT_EQ(ended.count, 0) << "unloading ends the capture silently";
    // The source is no longer listened to, so began keeps the 1 from before the removal.
    a.began.Notify();
    EXPECT_EQ(began.count, 1);
}

TEST_F(CGUISkinDataTest, DisconnectDetachesAndRunsConnectionsUnloadDeletesInOrder)
{
    TJournal journal;
    data.AddRootLayoutCell(new CFakeCell("cell1", journal));
    // Null entries are mixed in here and below; they must be accepted and leave no trace in the
    // journal.
    data.AddRootLayoutCell(nullptr);
    data.AddRootLayoutCell(new CFakeCell("cell2", journal));
    data.AddEventConnection(new CFakeConnection("link", journal));
    data.AddEventConnection(nullptr);
    data.AddOwnedObject(new CFakeObject("object", journal));
    data.AddOwnedWidget(new CFakeWidget("widget", journal));
    data.AddOwnedWidget(nullptr);
    CPlainLightWidget* parentLight = new CPlainLightWidget();
    CPlainLightWidget* childLight = new CPlainLightWidget();
    // Gives Disconnect a parent link to cut. The check through childLight afterwards also needs
    // the widget to survive Disconnect.
    childLight->SetParent(parentLight, 0);
    data.AddLightWidget(parentLight);
    data.AddLightWidget(childLight);
    data.AddLoadedFontFile("/fonts/a.ttf");
    data.AddLoadedFontFile(nullptr);

    data.Disconnect();
    // Updates are switched off on all cells before the first one is detached, and the connections
    // run after that. No cell, object or widget is destroyed at this stage.
    EXPECT_EQ(journal, (TJournal{"cell1:updates off", "cell2:updates off", "cell1:detach",
                                 "cell2:detach", "link:run", "link:destroyed"}));
    EXPECT_EQ(childLight->GetParent(), nullptr);

    journal.clear();
    data.Unload();
    // The cells were still owned, so they go through updates off and detach once more before being
    // destroyed. The connection is missing because Disconnect already deleted it. Cells are
    // destroyed in the order they were added, followed by the object and the widget.
    EXPECT_EQ(journal, (TJournal{"cell1:updates off", "cell2:updates off", "cell1:detach",
                                 "cell2:detach", "cell1:destroyed", "cell2:destroyed",
                                 "object:destroyed", "widget:destroyed"}));
    journal.clear();
    data.Unload();
    EXPECT_TRUE(journal.empty()) << "everything was released once";
}

TEST_F(CGUISkinDataTest, OwnedWidgetsAreClosedInListOrderAndPriorityIsOnlyStored)
{
    TJournal journal;
    data.AddOwnedWidget(new CFakeWidget("w1", journal));
    data.AddOwnedWidget(nullptr);
    data.AddOwnedWidget(new CFakeWidget("w2", journal));
    CFakeOpenList openList;
    data.CloseOwnedWidgets(openList);
    EXPECT_EQ(openList.closed, (std::vector<std::string>{"w1", "w2"}));
    // Closing hands the widgets to the open list without giving up ownership, so none is destroyed
    // yet.
    EXPECT_TRUE(journal.empty());
    // Added after the closing pass, this widget is never closed but is still destroyed by Unload.
    data.AddOwnedWidget(new CFakeWidget("w3", journal));
    data.Unload();
    EXPECT_EQ(journal, (TJournal{"w3:destroyed", "w2:destroyed", "w1:destroyed"}))
        << "newest first: what hangs on a widget goes before it";

    EXPECT_EQ(data.GetRefreshPriority(), 0);
    data.SetRefreshPriority(2);
    data.Unload();
    EXPECT_EQ(data.GetRefreshPriority(), 2) << "kept across unloads";
    // Both accessors must return the very same model, hence the comparison of addresses.
    EXPECT_EQ(&data.GetSkinModel(), &data.GetModel());
}

} // namespace
