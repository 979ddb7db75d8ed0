/*
 * Checks push buttons and check boxes against their native AppKit buttons, and the starting size
 * and focusability of three other controls. A control begins as a plain object, gets its native
 * view from CreateInWidget and loses it in DestroySystemObject; the tests look at its behaviour
 * before, between and after these calls. Clicks are sent to the window as mouse events, pass
 * through the native button and come back as handler calls and clicked events, which a counter or
 * a log records. The last test reads pixels from the window's backing store.
 */
#include "tests/gui/controls/ControlsTestSupport.h"

#include "core/Core/TCommand.h"
#include "gui/Widgets/CButton.h"
#include "gui/Widgets/CCheckBoxBase.h"
#include "gui/Widgets/CDropDownListWidgetBase.h"
#include "gui/Widgets/CScrollablePane.h"
#include "gui/Widgets/CTabWidget.h"

#include <AppKit/NSButton.h>

#include <string>
#include <vector>

using namespace Orvex;
using GUITest::ControlsTest;

namespace
{

typedef std::vector<std::string> CLog;

class CCounter
{
public:
    void Count() { ++count; }
    int count = 0;
};

// Acts as its own click handler and also listens to its own clicked event. Both write to one log,
// so the log shows which of them came first.
class CTestCheckBox : public GUI::Widgets::CCheckBoxBase, public GUI::IButtonEventsHandler
{
public:
    explicit CTestCheckBox(CLog& log) : log(log), clickedListener(this, &CTestCheckBox::Clicked)
    {
        GetClickedEventProvider().AddListener(&clickedListener);
    }
    // The listener is a member and is destroyed before the base class, so it has to leave the
    // event provider here.
    ~CTestCheckBox() override { GetClickedEventProvider().RemoveListener(&clickedListener); }
    GUI::IButtonEventsHandler& GetClickHandler() override { return *this; }
    // Asks for the state inside the handler, which shows whether the native button has already
    // changed when the handler runs.
    void OnClick() override { log.push_back(IsChecked() ? "OnClick checked" : "OnClick clear"); }
    void InvalidateAll() override
    {
        log.push_back("InvalidateAll");
        CCheckBoxBase::InvalidateAll();
    }
    void Clicked() { log.push_back("clicked"); }

    // Held by reference, so the test's log must be declared before the check box and outlive it.
    CLog& log;
    Core::TCommand<CTestCheckBox> clickedListener;
};

class CTestList : public GUI::Widgets::CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
    IDropDownListEventsHandler& GetSelectionHandler() override { return *this; }
    void OnSelectionBegin() override {}
    void OnItemSelected(int) override {}
    void OnSelectionEnd(int) override {}
};

// Adds nothing, so the test sees the base class's own starting values.
class CTestPane : public GUI::Widgets::CScrollablePane
{
};

// There is a native button only between CreateInWidget and DestroySystemObject, and a new one
// after each creation, so a result must not be kept across them.
NSButton* ButtonOf(GUI::IWidget& widget)
{
    return objc_as<NSButton>(widget.GetSystemHandle());
}

TEST_F(ControlsTest, ControlsStartWithTheirSizeAndFocusability)
{
    CLog log;
    GUI::Widgets::CButton button;
    CTestCheckBox checkBox(log);
    CTestList list;
    GUI::Widgets::CTabWidget tabs;
    CTestPane pane;
    struct
    {
        GUI::IWidget* widget;
        int width, height;
        bool focusable;
    } cases[] = {{&button, 80, 25, true},
                 {&checkBox, 18, 18, true},
                 {&list, 80, 25, true},
                 {&tabs, 200, 200, true},
                 {&pane, 0, 0, false}};
    // Sizes are compared before a native view exists, so they come from the control itself.
    // Creation belongs to a different interface than IWidget, hence the cross-cast in the loop.
    for (const auto& item : cases)
    {
        EXPECT_EQ(item.width, item.widget->GetSize().x);
        EXPECT_EQ(item.height, item.widget->GetSize().y);
        EXPECT_FALSE(item.widget->HasSystemObject());
        // Focusability is answered by the view.
        ASSERT_TRUE(dynamic_cast<GUI::IChildCreate*>(item.widget)->CreateInWidget(&root));
        EXPECT_EQ(item.focusable, item.widget->IsKeyboardFocusable());
    }
}

TEST_F(ControlsTest, ButtonClicksNotifyOncePerClickByUserAndByCode)
{
    GUI::Widgets::CButton button;
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    button.GetClickedEventProvider().AddListener(&listener);
    ASSERT_TRUE(button.CreateInWidget(&root));
    NSButton* native = ButtonOf(button);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(NSMomentaryLightButton, OrvexButtonGetType(native));
    EXPECT_EQ(NSRoundedBezelStyle, native->bezelStyle());
    EXPECT_FALSE(native->allowsMixedState());
    button.SetTitle("Ok");
    EXPECT_STREQ("Ok", native->title()->UTF8String());
    // A null title empties the native title instead of leaving "Ok" in place.
    button.SetTitle(nullptr);
    EXPECT_STREQ("", native->title()->UTF8String());

    // About the middle of the button's 80 by 25 area.
    ClickAt(button, 40, 12);
    EXPECT_EQ(1, counter.count);
    ClickAt(button, 40, 12);
    EXPECT_EQ(2, counter.count);
    // A click from code reaches the same listeners, and also exactly once.
    button.Click();
    EXPECT_EQ(3, counter.count);
    // The listener is destroyed before the button, so it is taken off first.
    button.GetClickedEventProvider().RemoveListener(&listener);
}

TEST_F(ControlsTest, ButtonWithoutNativeControlIgnoresEverything)
{
    GUI::Widgets::CButton button;
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    button.GetClickedEventProvider().AddListener(&listener);
    button.SetTitle("x");
    button.SetDefault(true);
    button.Click();
    EXPECT_EQ(0, counter.count);

    ASSERT_TRUE(button.CreateInWidget(&root));
    // Brings the button back to having no native control, now after it once had one. Clicks and
    // the default setting must again have no effect.
    button.DestroySystemObject();
    button.Click();
    button.SetDefault(true);
    EXPECT_EQ(0, counter.count);
    EXPECT_EQ(nil, window->defaultButtonCell());
    button.GetClickedEventProvider().RemoveListener(&listener);
}

TEST_F(ControlsTest, DefaultButtonIsPressedByReturnAndClearedOnlyByItself)
{
    GUI::Widgets::CButton ok;
    GUI::Widgets::CButton cancel;
    CCounter counter;
    Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    ok.GetClickedEventProvider().AddListener(&listener);
    ASSERT_TRUE(ok.CreateInWidget(&root));
    ASSERT_TRUE(cancel.CreateInWidget(&root));

    ok.SetDefault(true);
    EXPECT_EQ(ButtonOf(ok)->cell(), window->defaultButtonCell());
    // This button is not the default one, so turning its default off must not clear the setting
    // made by the other.
    cancel.SetDefault(false);
    EXPECT_EQ(ButtonOf(ok)->cell(), window->defaultButtonCell())
        << "another button leaves the default alone";

    // The key goes to the window, not to the button, so the count rises only if the window passes
    // Return on to its default button.
    Key(NSKeyDown, "\r");
    EXPECT_EQ(1, counter.count);

    ok.SetDefault(false);
    EXPECT_EQ(nil, window->defaultButtonCell());
    ok.GetClickedEventProvider().RemoveListener(&listener);
}

TEST_F(ControlsTest, DefaultOutsideAnyWindowDoesNothing)
{
    // This view is never put into a window, so a button inside it has none either.
    NSView* loose = GUITest::MakeView(NSMakeRect(0, 0, 100, 100));
    GUI::CIsolationWidget parent;
    ASSERT_TRUE(parent.CreateInSystemView(loose));
    GUI::Widgets::CButton button;
    ASSERT_TRUE(button.CreateInWidget(&parent));
    button.SetDefault(true); // no window: nothing to set
    EXPECT_EQ(nil, window->defaultButtonCell());
    // Taken down from the inside out: the button, the widget around it, then the view this test
    // created itself.
    button.DestroySystemObject();
    parent.DestroySystemObject();
    loose->release();
}

TEST_F(ControlsTest, CheckBoxPushLikeIsAppliedAtCreationAndAtOnceAfterwards)
{
    CLog log;
    CTestCheckBox box(log);
    // Set while there is no native button, so the value has to be kept and applied by
    // CreateInWidget.
    box.SetPushLike(true);
    ASSERT_TRUE(box.CreateInWidget(&root));
    NSButton* native = ButtonOf(box);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(NSPushOnPushOffButton, OrvexButtonGetType(native));
    EXPECT_EQ(NSRoundedBezelStyle, native->bezelStyle());
    EXPECT_EQ(CLog{"InvalidateAll"}, log) << "the derived class updates its state at creation";

    // With a native button present the change shows at once, on the same button object.
    box.SetPushLike(false);
    EXPECT_EQ(NSSwitchButton, OrvexButtonGetType(native));
    EXPECT_FALSE(box.IsPushLike());
}

TEST_F(ControlsTest, CheckBoxClickTellsTheHandlerTheNewStateBeforeTheClickedEvent)
{
    CLog log;
    CTestCheckBox box(log);
    EXPECT_FALSE(box.IsChecked()) << "no native button";
    ASSERT_TRUE(box.CreateInWidget(&root));
    // Creation itself logs "InvalidateAll", which would spoil the exact comparison below.
    log.clear();

    ClickAt(box, 5, 5);
    // The whole log is compared, so an extra or repeated call would fail as well as a wrong order.
    EXPECT_EQ((CLog{"OnClick checked", "clicked"}), log);
    EXPECT_TRUE(box.IsChecked());
    ClickAt(box, 5, 5);
    EXPECT_FALSE(box.IsChecked());

    log.clear();
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(log.empty()) << "setting the state calls no handler";
    box.SetTitle("Enabled");
    EXPECT_STREQ("Enabled", ButtonOf(box)->title()->UTF8String());
}

TEST_F(ControlsTest, ControlsCanBeCreatedAgainAfterTheirViewWent)
{
    CLog log;
    CTestCheckBox box(log);
    box.SetPushLike(true);
    ASSERT_TRUE(box.CreateInWidget(&root));
    box.DestroySystemObject();
    EXPECT_FALSE(box.HasSystemObject());
    // The second creation builds a new native button, which can know about push-like only from
    // what the control kept.
    ASSERT_TRUE(box.CreateInWidget(&root));
    EXPECT_EQ(NSPushOnPushOffButton, OrvexButtonGetType(ButtonOf(box)))
        << "kept properties apply again";
}

} // namespace

namespace
{

// The B G R A bytes of a pixel of the window's backing store (row 0 at the top).
const unsigned char* PixelAt(NSWindow* window, size_t x, size_t y)
{
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t stride = 0;
    // Null is returned when there is no backing store or the point lies outside it, which is why
    // callers assert before reading a pixel.
    if (!OrvexWindowGetBackingStore(window, &data, &width, &height, &stride) || x >= width ||
        y >= height)
    {
        return nullptr;
    }
    // Rows are stride bytes apart, which need not equal width * 4, and a pixel takes 4 bytes.
    // Pixel (14,14) starts at 14 * stride + 56.
    return static_cast<const unsigned char*>(data) + y * stride + x * 4;
}

TEST_F(ControlsTest, ControlsDrawIntoTheWindow)
{
    CLog log;
    GUI::Widgets::CButton button;
    button.SetPosition(Core::C2DPoint(10, 10));
    CTestCheckBox box(log);
    box.SetPosition(Core::C2DPoint(10, 50));
    ASSERT_TRUE(button.CreateInWidget(&root));
    ASSERT_TRUE(box.CreateInWidget(&root));
    box.SetChecked(true);
    // Draws now, so that the backing store holds both controls before any pixel is read.
    window->display();
    // Inside the button's bezel: its light grey face.
    const unsigned char* face = PixelAt(window, 14, 14);
    ASSERT_NE(nullptr, face);
    // Index 2 is the red byte in B G R A order; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(237, face[2], 1);
    // The middle of the check box's box: the dark mark of the checked state.
    const unsigned char* mark = PixelAt(window, 10 + 2 + 7, 50 + 9);
    ASSERT_NE(nullptr, mark);
    EXPECT_LT(mark[2], 60);
}

} // namespace
