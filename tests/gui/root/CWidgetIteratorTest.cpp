/*
 * Walks a parent's children through the Cocoa view tree, forwards, backwards, after a reset and
 * after a view has gone. The fixture puts one parent view with three subviews into a window and
 * ties each to a test widget. Subviews without a widget of their own get one from a local map,
 * reached through two lookup functions that a test installs and TearDown removes.
 */
#include "tests/gui/native/CTestWidget.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CWidgetIterator.h"

#include <map>
#include <memory>

using namespace Orvex;
using GUI::IWidget;
using GUITest::CocoaTest;
using GUITest::CTestWidget;

namespace
{

// Stands in for the widget adapters: one widget per foreign view, made on first request.
std::map<id, std::unique_ptr<CTestWidget>>& Adapters()
{
    // Keyed by the bare view pointer, so it is emptied after each test: a later view could get the
    // same address and find an old widget.
    static std::map<id, std::unique_ptr<CTestWidget>> adapters;
    return adapters;
}

// Never makes a widget, so a test can use it to see whether the iterator has already asked for
// one.
IWidget* FindAdapter(id view)
{
    auto found = Adapters().find(view);
    return found != Adapters().end() ? found->second.get() : nullptr;
}

IWidget* FindOrMakeAdapter(id view)
{
    // A view that already belongs to a widget must answer with that one and get no adapter.
    if (IWidget* widget = GUI::Private::GetWidgetOfNativeView(view))
    {
        return widget;
    }
    // operator[] inserts an empty pointer for a new view, which the next step fills; a known view
    // keeps its widget.
    std::unique_ptr<CTestWidget>& adapter = Adapters()[view];
    if (!adapter)
    {
        adapter = std::make_unique<CTestWidget>();
    }
    return adapter.get();
}

class CWidgetIteratorTest : public CocoaTest
{
protected:
    void SetUp() override
    {
        CocoaTest::SetUp();
        parent.Attach(AddView(window->contentView(), NSMakeRect(0, 0, 100, 100)));
        for (CTestWidget& child : children)
        {
            child.Attach(AddView(parent.GetSystemHandle(), NSMakeRect(0, 0, 10, 10),
                                 GUITest::RecordingViewClass()));
        }
    }

    void TearDown() override
    {
        // The lookup goes before the map is emptied, so nothing can ask for an adapter while they
        // are being deleted.
        GUI::Private::SetWidgetAdapterLookup(nullptr, nullptr);
        Adapters().clear();
        // The views go with the window: the widgets let them go first.
        parent.Attach(nullptr);
        for (CTestWidget& child : children)
        {
            child.Attach(nullptr);
        }
        CocoaTest::TearDown();
    }

    CTestWidget parent;
    CTestWidget children[3];
};

TEST_F(CWidgetIteratorTest, ANewIteratorIsDoneUntilFirstOrLast)
{
    std::unique_ptr<Containers::I2WaysIterator<IWidget>> it(parent.CreateChildrenIterator());
    EXPECT_TRUE(it->IsDone());
    EXPECT_EQ(it->GetCurrent(), nullptr);
    it->First();
    EXPECT_EQ(it->GetCurrent(), static_cast<IWidget*>(&children[0]));
    it->Reset();
    EXPECT_TRUE(it->IsDone());
    it->Last();
    EXPECT_EQ(it->GetCurrent(), static_cast<IWidget*>(&children[2]));
}

TEST_F(CWidgetIteratorTest, WalksTheSubviewsForwardsAndBackwards)
{
    GUI::CWidgetIterator it(parent);
    std::vector<IWidget*> forward;
    for (it.First(); !it.IsDone(); it.Next())
    {
        forward.push_back(it.GetCurrent());
    }
    std::vector<IWidget*> backward;
    for (it.Last(); !it.IsDone(); it.Previous())
    {
        backward.push_back(it.GetCurrent());
    }
    const std::vector<IWidget*> expected = {&children[0], &children[1], &children[2]};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, std::vector<IWidget*>(expected.rbegin(), expected.rend()));
}

TEST_F(CWidgetIteratorTest, ResetKeepsTheIndexSoNextContinues)
{
    GUI::CWidgetIterator it(parent);
    it.First();
    it.Next();
    // First and Next leave the index at 1. Reset only marks the iterator as done, so the following
    // Next goes to index 2.
    it.Reset();
    it.Next();
    EXPECT_EQ(it.GetCurrent(), static_cast<IWidget*>(&children[2]));
}

TEST_F(CWidgetIteratorTest, EachStepAsksTheCurrentSubviews)
{
    GUI::CWidgetIterator it(parent);
    it.First();
    // The index is 0 at this point. With the middle view gone the subviews are children 0 and 2,
    // so Next finds children[2] at index 1.
    children[1].DestroySystemObject();
    it.Next();
    EXPECT_EQ(it.GetCurrent(), static_cast<IWidget*>(&children[2]));
}

TEST_F(CWidgetIteratorTest, WidgetsWithoutViewOrChildrenGiveNothing)
{
    // This widget has no view at all, while children[0] below has a view without subviews; both
    // must end at once.
    CTestWidget loose;
    GUI::CWidgetIterator looseIt(loose);
    looseIt.First();
    EXPECT_TRUE(looseIt.IsDone());
    looseIt.Last();
    EXPECT_TRUE(looseIt.IsDone());

    GUI::CWidgetIterator leafIt(children[0]);
    leafIt.First();
    EXPECT_TRUE(leafIt.IsDone());
}

TEST_F(CWidgetIteratorTest, ACocoaSubviewAnswersTheSameAdapterEachTime)
{
    // Added after the fixture's three views, so it is the last subview and Last lands on it.
    NSView* foreign = AddView(parent.GetSystemHandle(), NSMakeRect(0, 0, 5, 5));
    GUI::Private::SetWidgetAdapterLookup(&FindAdapter, &FindOrMakeAdapter);
    GUI::CWidgetIterator it(parent);
    it.Last();
    IWidget* adapter = it.GetCurrent();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter, FindAdapter(foreign));
    it.Previous();
    EXPECT_EQ(it.GetCurrent(), static_cast<IWidget*>(&children[2]));
    it.Last();
    EXPECT_EQ(it.GetCurrent(), adapter);
    // Last reached the foreign view twice, yet only one widget was made for it.
    EXPECT_EQ(Adapters().size(), 1u);
}

} // namespace
