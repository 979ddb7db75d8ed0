/*
 * Checks how an adapter takes over a view that has no widget of its own: the view's object is
 * switched to a run-time subclass of its current class, the adapter can then be found by the view,
 * and disconnecting gives the old class back. Messages are sent straight to the views, and the
 * results are read from a shared message log, from event counters and from the class pointers. The
 * adapters list is shared by the whole process, so the fixture empties it after each test.
 */
#include "tests/gui/native/CTestWidget.h"
#include "tests/gui/native/CocoaTestSupport.h"

#include "core/Core/TArgCommand.h"
#include "core/Core/TCommand.h"
#include "gui/CNativeViewWidgetMap.h"
#include "gui/CWidgetAdapter.h"
#include "gui/CWidgetAdaptersList.h"
#include "gui/RuntimeClasses.h"

#include <cstring>
#include <string>

using namespace Orvex;
using GUI::CWidgetAdapter;
using GUI::CWidgetAdaptersList;
using GUITest::CocoaTest;
using GUITest::CountMessages;
using GUITest::Messages;

namespace
{

void HostMouseDown(id, SEL, id)
{
    Messages().push_back("host mouseDown:");
}

BOOL HostCanBecomeKeyView(id, SEL)
{
    return YES;
}

// Logs before passing the message on, since the object is gone once NSView's dealloc has returned.
void HostDealloc(id self, SEL cmd)
{
    Messages().push_back("host dealloc");
    // NSView is named outright. While the view is adopted, the superclass of the object's actual
    // class is this host class, so deriving the target from the object would lead back into this
    // function without end.
    objc_super target{self, NSView::classObject()};
    objc_msgSendSuper<void()>(&target, cmd);
}

// A host view class of its own: handles mouseDown:, wants to be a key view, records its end.
Class HostViewClass()
{
    // Runs once per process: a class name can be registered only once, and the tests share the
    // result.
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "AdapterTest_HostView", 0);
        // The encoding lists the return type, the receiver, the selector and then the arguments:
        // "v@:@" is void with one object argument, "c@:" returns a BOOL as char.
        class_addMethod(made, OBJC_SEL("mouseDown:"), objc_imp(&HostMouseDown), "v@:@");
        class_addMethod(made, OBJC_SEL("canBecomeKeyView"), objc_imp(&HostCanBecomeKeyView), "c@:");
        class_addMethod(made, OBJC_SEL("dealloc"), objc_imp(&HostDealloc), "v@:");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

class CCounter
{
public:
    void Count() { ++count; }
    void CountEvent(const GUI::IEvent&) { ++count; }
    int count = 0;
};

std::string ClassNameOf(id object)
{
    return class_getName(object_getClass(object));
}

// The size check comes first because the subtraction is unsigned and would wrap round when the
// text is the shorter one. Only the end of a class name is compared, which leaves room for a
// prefix.
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class CWidgetAdapterTest : public CocoaTest
{
protected:
    void TearDown() override
    {
        // Comes before the base tear-down, so the views get their classes back first and no
        // adapter is carried into the next test.
        CWidgetAdaptersList::GetInstance().DisconnectAll();
        CocoaTest::TearDown();
    }

    // The superview holds the view, so the returned pointer is good only while the view stays
    // there. The frame spans 10 to 110 across and 10 to 90 up, which is why the hit tests use (50,
    // 50).
    NSView* Host(Class cls = NSView::classObject())
    {
        return AddView(window->contentView(), NSMakeRect(10, 10, 100, 80), cls);
    }
};

TEST_F(CWidgetAdapterTest, AdoptingSwitchesTheClassOnceAndDisconnectGivesItBack)
{
    NSView* host = Host();
    const int before = CWidgetAdaptersList::GetInstance().GetCount();

    GUI::IWidget* first = GUI::FindOrMakeWidgetAdapter(host);
    ASSERT_NE(first, nullptr);
    // Asking again finds the adapter already there; the count below rises by one for both calls.
    EXPECT_EQ(GUI::FindOrMakeWidgetAdapter(host), first);
    EXPECT_EQ(GUI::FindAdoptedViewWidget(host), first);
    EXPECT_EQ(GUI::Private::GetWidgetOfNativeView(host), first);
    EXPECT_EQ(CWidgetAdaptersList::GetInstance().GetCount(), before + 1);
    EXPECT_EQ(first->GetSystemHandle(), host);
    EXPECT_TRUE(EndsWith(ClassNameOf(host), "GUIWidgetAdapter_NSView"));
    // The new class derives from the one the view had, and that is how anything it does not handle
    // still finds the old method.
    EXPECT_EQ(class_getSuperclass(object_getClass(host)), NSView::classObject());
    EXPECT_EQ(first->GetSize().x, 100);
    EXPECT_EQ(first->GetSize().y, 80);

    CWidgetAdaptersList::GetInstance().DisconnectAll();
    EXPECT_EQ(object_getClass(host), NSView::classObject());
    // From here on the view is the only key used; the adapter pointer is not touched after
    // disconnecting.
    EXPECT_EQ(GUI::FindAdoptedViewWidget(host), nullptr);
    EXPECT_EQ(CWidgetAdaptersList::GetInstance().GetCount(), 0);
    // The view works as before: its messages reach nobody of ours.
    EXPECT_EQ(host->hitTest(NSMakePoint(50, 50)), host);
}

// Adapter classes depend on the class the view had before. Sharing one between these two would
// give one of the views the wrong superclass.
TEST_F(CWidgetAdapterTest, TheSameBaseNameOverAnotherClassIsAnotherClass)
{
    NSView* plain = Host();
    NSView* own = Host(HostViewClass());
    GUI::FindOrMakeWidgetAdapter(plain);
    GUI::FindOrMakeWidgetAdapter(own);
    EXPECT_NE(object_getClass(plain), object_getClass(own));
    EXPECT_TRUE(EndsWith(ClassNameOf(own), "GUIWidgetAdapter_AdapterTest_HostView"));
    EXPECT_EQ(class_getSuperclass(object_getClass(own)), HostViewClass());
}

TEST_F(CWidgetAdapterTest, UnhandledMessagesReachTheViewsOwnClass)
{
    NSView* host = Host(HostViewClass());
    GUI::IWidget* adapter = GUI::FindOrMakeWidgetAdapter(host);
    CCounter received;
    Core::TArgCommand<CCounter, const GUI::IEvent&> listener(&received, &CCounter::CountEvent);
    adapter->GetReceivedEventProvider().AddListener(&listener);

    // The event goes to the adapter's listeners and on to the method of the host class, once each.
    objc_msgSend<void(id)>(host, OBJC_SEL("mouseDown:"),
                           GUITest::MouseEvent(NSLeftMouseDown, NSMakePoint(20, 20), window));
    EXPECT_EQ(CountMessages("host mouseDown:"), 1);
    EXPECT_EQ(received.count, 1);

    // An argument that is not an event is ignored altogether.
    objc_msgSend<void(id)>(host, OBJC_SEL("mouseDown:"), host);
    EXPECT_EQ(CountMessages("host mouseDown:"), 1);
    EXPECT_EQ(received.count, 1);

    // hitTest: and the responder messages answer what the own class answers.
    EXPECT_EQ(host->hitTest(NSMakePoint(50, 50)), host);
    EXPECT_EQ(objc_msgSend<BOOL()>(host, OBJC_SEL("acceptsFirstResponder")), NO);

    CCounter focus;
    Core::TCommand<CCounter> focusListener(&focus, &CCounter::Count);
    adapter->GetFocusChangedEventProvider().AddListener(&focusListener);
    EXPECT_EQ(objc_msgSend<BOOL()>(host, OBJC_SEL("becomeFirstResponder")), YES);
    EXPECT_TRUE(adapter->HasFocus());
    EXPECT_EQ(objc_msgSend<BOOL()>(host, OBJC_SEL("resignFirstResponder")), YES);
    EXPECT_FALSE(adapter->HasFocus());
    // One change for gaining the focus and one for losing it.
    EXPECT_EQ(focus.count, 2);
    // The listeners are locals and the adapter lives on until tear-down, so they have to be
    // removed before this scope ends.
    adapter->GetFocusChangedEventProvider().RemoveListener(&focusListener);
    adapter->GetReceivedEventProvider().RemoveListener(&listener);
}

TEST_F(CWidgetAdapterTest, CanBecomeKeyViewAnswersWhatTheViewAnsweredBefore)
{
    NSView* wants = Host(HostViewClass());
    NSView* plain = Host();
    GUI::IWidget* wantsAdapter = GUI::FindOrMakeWidgetAdapter(wants);
    GUI::IWidget* plainAdapter = GUI::FindOrMakeWidgetAdapter(plain);
    // The YES comes from the host class's own method, the NO below from NSView; the adapter's
    // IsKeyboardFocusable must agree with each.
    EXPECT_EQ(objc_msgSend<BOOL()>(wants, OBJC_SEL("canBecomeKeyView")), YES);
    EXPECT_TRUE(wantsAdapter->IsKeyboardFocusable());
    EXPECT_EQ(objc_msgSend<BOOL()>(plain, OBJC_SEL("canBecomeKeyView")), NO);
    EXPECT_FALSE(plainAdapter->IsKeyboardFocusable());
    plainAdapter->SetBufferingMode(2); // does nothing
    EXPECT_EQ(plainAdapter->GetSystemHandle(), plain);
}

TEST_F(CWidgetAdapterTest, AHostViewDeallocatedWhileAdoptedRunsItsOwnDeallocAndTheAdapterGoes)
{
    NSView* host = Host(HostViewClass());
    GUI::IWidget* adapter = GUI::FindOrMakeWidgetAdapter(host);
    // Taken after adoption, so losing this one adapter shows as count - 1.
    const int count = CWidgetAdaptersList::GetInstance().GetCount();
    CCounter destroyed;
    Core::TCommand<CCounter> listener(&destroyed, &CCounter::Count);
    adapter->GetSystemObjectDestroyedEventProvider().AddListener(&listener);

    GUI::CNativeViewWidgetMap& map = GUI::CNativeViewWidgetMap::GetInstance();
    host->removeFromSuperview(); // the superview held the last reference
    EXPECT_EQ(CountMessages("host dealloc"), 1);
    EXPECT_EQ(destroyed.count, 1);
    EXPECT_EQ(CWidgetAdaptersList::GetInstance().GetCount(), count - 1);
    // The view no longer exists; its address serves only as a key here and is not followed.
    EXPECT_EQ(map.Find(host), nullptr);
}

TEST_F(CWidgetAdapterTest, DestroyingTheSystemObjectGivesTheViewItsClassBack)
{
    NSView* host = Host(HostViewClass());
    // An extra reference, because destroying the system object takes the view off its superview,
    // which held the only one.
    host->retain();
    GUI::IWidget* adapter = GUI::FindOrMakeWidgetAdapter(host);
    adapter->DestroySystemObject();
    EXPECT_EQ(host->superview(), nullptr);
    EXPECT_EQ(object_getClass(host), HostViewClass());
    EXPECT_EQ(GUI::FindAdoptedViewWidget(host), nullptr);
    // The adapter object is still there after letting go of its view, only without a system
    // object.
    EXPECT_FALSE(adapter->HasSystemObject());
    host->release();
    EXPECT_EQ(CountMessages("host dealloc"), 1);

    // The last reference may also go during the call.
    NSView* other = Host(HostViewClass());
    // No extra reference this time: the view ends inside the call, and its own dealloc must still
    // run exactly once.
    GUI::FindOrMakeWidgetAdapter(other)->DestroySystemObject();
    EXPECT_EQ(CountMessages("host dealloc"), 2);
}

TEST_F(CWidgetAdapterTest, AViewThatHasAWidgetIsNotTakenOver)
{
    NSView* own = Host(GUITest::RecordingViewClass());
    GUITest::CTestWidget widget;
    widget.Attach(own);
    const int count = CWidgetAdaptersList::GetInstance().GetCount();
    // The widget already attached is returned as it is, and no adapter is added to the list.
    EXPECT_EQ(GUI::FindOrMakeWidgetAdapter(own), &widget);
    EXPECT_EQ(CWidgetAdaptersList::GetInstance().GetCount(), count);

    // Built directly, the adapter stays without a view.
    CWidgetAdapter* direct = new CWidgetAdapter(own);
    EXPECT_FALSE(direct->HasSystemObject());
    EXPECT_EQ(object_getClass(own), GUITest::RecordingViewClass());
    EXPECT_EQ(GUI::FindAdoptedViewWidget(own), nullptr);
    // Ends the binding before the widget goes out of scope.
    widget.Attach(nullptr);
}

TEST_F(CWidgetAdapterTest, NullAndObjectsThatAreNotViewsAreNotAdopted)
{
    EXPECT_EQ(GUI::FindOrMakeWidgetAdapter(nullptr), nullptr);
    EXPECT_EQ(GUI::FindAdoptedViewWidget(nullptr), nullptr);
    id object = class_createInstance(NSObject::classObject(), 0);
    object = objc_msgSend<id()>(object, OBJC_SEL("init"));
    EXPECT_EQ(GUI::FindOrMakeWidgetAdapter(object), nullptr);
    // The cast hides that this is not a view, so the constructor has to find out from the object's
    // class before it switches anything.
    CWidgetAdapter* direct = new CWidgetAdapter(reinterpret_cast<NSView*>(object));
    EXPECT_FALSE(direct->HasSystemObject());
    EXPECT_EQ(object_getClass(object), NSObject::classObject());
    // Done before the release, so the adapters let go while the object still exists.
    CWidgetAdaptersList::GetInstance().DisconnectAll();
    objc_msgSend<void()>(object, OBJC_SEL("release"));
}

TEST_F(CWidgetAdapterTest, TheMapKeepsTheFirstEntryForAView)
{
    GUI::CNativeViewWidgetMap map;
    NSView* view = Host();
    // Made-up addresses are enough because the map only stores and returns them; they must not be
    // followed.
    auto* first = reinterpret_cast<CWidgetAdapter*>(0x10);
    auto* second = reinterpret_cast<CWidgetAdapter*>(0x20);
    map.Insert(view, first);
    map.Insert(view, second);
    EXPECT_EQ(map.Find(view), first);
    map.Remove(view);
    EXPECT_EQ(map.Find(view), nullptr);
}

// Asking a widget for its parent adopts the superview when that has no widget, and asking again
// returns the same adapter.
TEST_F(CWidgetAdapterTest, TheNativeLayerAdoptsTheParentOfAWidgetOnce)
{
    NSView* host = Host();
    NSView* child = AddView(host, NSMakeRect(0, 0, 10, 10), GUITest::RecordingViewClass());
    GUITest::CTestWidget widget;
    widget.Attach(child);
    GUI::IWidget* parent = widget.GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->GetSystemHandle(), host);
    EXPECT_EQ(widget.GetParent(), parent);
    widget.Attach(nullptr);
}

} // namespace
