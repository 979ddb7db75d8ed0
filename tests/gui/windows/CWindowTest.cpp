/*
 * The tests drive toolkit windows against their native NSWindow: creation and refusal, panels,
 * child windows, modal runs, content ownership, resizing and destruction. Modal runs would block,
 * so a responder installed in SetUp is called with the running window and forwards to the action a
 * test has stored. That action has to be set before RunModal, and it must bring the run to an end
 * by itself. Events are checked in two ways, through the handler's log and by counting the
 * notifications of a provider during one action.
 */
#include "tests/gui/creatable/CreatableTestSupport.h"
#include "tests/gui/light/LightWidgetFakes.h"

#include "core/Core/TCommand.h"
#include "gui/CFrameWindow.h"
#include "gui/CWidgetAdapter.h"
#include "gui/Dialogs/CFileOpenDialog.h"
#include "gui/PlatformServices.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/NSSavePanel.h>

#include <functional>
#include <string>

using namespace Orvex;
using GUITest::CNames;
using GUITest::CocoaTest;
using GUITest::CRecordingHandler;
using GUITest::CTestWidget;

namespace
{

// A window of a chosen style whose events handler records.
class CTestWindow : public GUI::CWindow
{
public:
    // The handler writes into the caller's log, so the log must outlive the window.
    explicit CTestWindow(CNames& log, int style = NSTitledWindowMask | NSClosableWindowMask)
        : handler(log), style(style)
    {
    }
    bool CreateNativeWindow(NSWindow* parent) override
    {
        return CreateNativeWindowOfClass(parent, NSWindow::classObject(), "CWindow", style);
    }
    GUI::IWidgetEventsTarget* GetWindowEventsHandler() override { return &handler; }

    CRecordingHandler handler;
    int style;
};

// A content widget that tells when it is deleted.
class CDeletedWidget : public CTestWidget
{
public:
    explicit CDeletedWidget(bool& deleted) : deleted(deleted) {}
    // Writes through a reference, so the flag has to outlive the widget.
    ~CDeletedWidget() override { deleted = true; }
    bool& deleted;
};

// Returns how often the provider fires while the action runs. The provider must survive the
// action: one that destroys the native window is fine, since the provider belongs to the toolkit
// object.
int Count(Core::IEventProvider& provider, const std::function<void()>& action)
{
    struct CCounter
    {
        void Count() { ++count; }
        int count = 0;
    } counter;
    Core::TCommand<CCounter> command(&counter, &CCounter::Count);
    provider.AddListener(&command);
    action();
    provider.RemoveListener(&command);
    return counter.count;
}

// What the modal responder does while RunModal runs.
std::function<void(NSWindow*)>& ModalAction()
{
    // Shared between the tests and the plain callback function, which cannot capture anything. An
    // empty action makes the responder do nothing.
    static std::function<void(NSWindow*)> action;
    return action;
}

void RespondToModal(NSWindow* window, void*)
{
    if (ModalAction())
    {
        // Called once for every modal run, nested ones included, so an action that starts a second
        // run is entered again with the inner window.
        ModalAction()(window);
    }
}

// Builds an Escape key press addressed to the window by its number: the character is 0x1b in both
// strings and the key code is 53.
NSEvent* EscapeEvent(NSWindow* window)
{
    return NSEvent::
        keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
            NSKeyDown, NSMakePoint(0, 0), 0, 0, window->windowNumber(), nullptr,
            NSString::stringWithUTF8String("\x1b"), NSString::stringWithUTF8String("\x1b"), NO, 53);
}

class CWindowTest : public CocoaTest
{
protected:
    void SetUp() override
    {
        CocoaTest::SetUp();
        OrvexDisplaySetModalResponder(&RespondToModal, nullptr);
    }
    void TearDown() override
    {
        OrvexDisplaySetModalResponder(nullptr, nullptr);
        // The stored action captures locals of the finished test by reference, so it must not stay
        // behind for the next one.
        ModalAction() = nullptr;
        CocoaTest::TearDown();
    }

    CNames log;
};

TEST_F(CWindowTest, AFrameWindowIsTitledAndClosableWithTheStoredState)
{
    GUI::CFrameWindow frame;
    frame.SetPosition(Core::C2DPoint(100, 50));
    frame.SetSize(Core::C2DPoint(300, 222));
    frame.SetTitle("Editor");
    frame.SetOpacity(0.75f);
    ASSERT_TRUE(frame.Create(nullptr));
    NSWindow* native = frame.GetNativeWindow();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->styleMask(), NSUInteger(NSTitledWindowMask | NSClosableWindowMask));
    // The native class is made at run time, so the expected name is computed with the same helper
    // from the base name and the superclass.
    EXPECT_EQ(
        class_getName(object_getClass(native)),
        std::string(GUI::MakeRuntimeClassName("CWindow", NSWindow::classObject()).GetString()));
    EXPECT_STREQ(native->title()->UTF8String(), "Editor");
    EXPECT_TRUE(native->isVisible());
    EXPECT_TRUE(native->isReleasedWhenClosed());
    EXPECT_FLOAT_EQ(native->alphaValue(), 0.75f);
    EXPECT_EQ(frame.GetPosition().x, 100);
    EXPECT_EQ(frame.GetPosition().y, 50);
    EXPECT_EQ(frame.GetSize().y, 222);
    // The stored size is that of the whole frame: of the 222 in height the title bar takes 22,
    // leaving 200 for the client area.
    EXPECT_EQ(frame.GetClientSize().height, 200);
    EXPECT_EQ(GUI::CWindowRoot::FromSystemHandle(native), static_cast<GUI::IWindow*>(&frame));
    // The content widget is the adopted content view.
    GUI::IWidget* content = frame.GetContentWidget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetSystemHandle(), native->contentView());

    // Closed: events once, and the window goes away with its close.
    EXPECT_EQ(Count(frame.GetSystemObjectDestroyedEventProvider(),
                    [&]() { frame.DestroySystemObject(); }),
              1);
    EXPECT_FALSE(frame.HasSystemObject());
    // Created again from the stored state.
    frame.SetVisible(false);
    // The same object makes a second native window, and the visibility set in between is honoured
    // at creation.
    ASSERT_TRUE(frame.Create(nullptr));
    EXPECT_FALSE(frame.GetNativeWindow()->isVisible());
}

TEST_F(CWindowTest, ARefusedCreationClosesTheWindowAtOnce)
{
    CTestWindow refused(log);
    // The handler turns the creation down when it is asked, at which point the native window
    // already exists. It is closed again, and OnDestroy still follows OnCreate.
    refused.handler.accept = false;
    const size_t windowsBefore = NSApp->windows()->count();
    EXPECT_FALSE(refused.Create(nullptr));
    EXPECT_FALSE(refused.HasSystemObject());
    EXPECT_EQ(log, (CNames{"OnCreate", "OnDestroy"}));
    EXPECT_EQ(NSApp->windows()->count(), windowsBefore) << "nothing is left behind";
}

TEST_F(CWindowTest, AWindowOfTheToolkitCanBecomeKeyAWindowLetGoCannot)
{
    CTestWindow borderless(log, NSBorderlessWindowMask);
    ASSERT_TRUE(borderless.Create(nullptr));
    NSWindow* native = borderless.GetNativeWindow();
    // Cocoa does not let a plain borderless window become key, so the YES comes from the toolkit's
    // own window class.
    EXPECT_EQ(native->canBecomeKeyWindow(), YES);
    EXPECT_EQ(
        Count(borderless.GetFocusChangedEventProvider(), [&]() { borderless.BringToFront(); }), 1);
    EXPECT_TRUE(borderless.HasFocus());

    // Holds the native window beyond its owner's end, to show that without an owner it refuses key
    // and first responder status.
    native->retain();
    borderless.DestroySystemObject();
    EXPECT_EQ(native->canBecomeKeyWindow(), NO) << "no owner";
    EXPECT_EQ(native->acceptsFirstResponder(), NO);
    native->release();
}

TEST_F(CWindowTest, APanelTakesItsParentsLevelAndStaysFree)
{
    GUI::CFrameWindow parent;
    ASSERT_TRUE(parent.Create(nullptr));
    // The level is set before the panel exists, because the panel copies it when it is created.
    parent.GetNativeWindow()->setLevel(NSFloatingWindowLevel);
    CTestWindow panelOwner(log);
    ASSERT_TRUE(panelOwner.CreateNativePanel(parent.GetNativeWindow()));
    NSWindow* panel = panelOwner.GetNativeWindow();
    EXPECT_TRUE(panel->isKindOfClass(NSPanel::classObject()));
    // The panel's style does not come from the constructor argument, which defaults to titled and
    // closable.
    EXPECT_EQ(panel->styleMask(), NSUInteger(NSTitledWindowMask | NSUtilityWindowMask));
    EXPECT_EQ(panel->level(), NSInteger(NSFloatingWindowLevel));
    // The parent supplies the level but no child window link, so the panel does not move or close
    // as an attached window would.
    EXPECT_EQ(panel->parentWindow(), nullptr);
    EXPECT_EQ(parent.GetNativeWindow()->childWindows()->count(), 0u);
    EXPECT_TRUE(panel->standardWindowButton(NSWindowZoomButton)->isHidden());
    EXPECT_TRUE(panel->standardWindowButton(NSWindowMiniaturizeButton)->isHidden());
    EXPECT_FALSE(panel->standardWindowButton(NSWindowCloseButton)->isHidden());
    EXPECT_TRUE(panel->isReleasedWhenClosed());
}

TEST_F(CWindowTest, AChildWindowIsAttachedToTheWindowItIsCreatedIn)
{
    CTestWidget widget; // outlives the window that borrows it
    GUI::CFrameWindow parent;
    ASSERT_TRUE(parent.Create(nullptr));
    ASSERT_TRUE(widget.CreateInWindow(parent));

    GUI::CFrameWindow child;
    ASSERT_TRUE(child.CreateInWidget(&widget));
    EXPECT_EQ(child.GetNativeWindow()->parentWindow(), parent.GetNativeWindow());
    // For a window created inside another, the system window is the parent's native window and not
    // its own.
    EXPECT_EQ(child.GetSystemWindow(), parent.GetNativeWindow());

    GUI::CFrameWindow second;
    GUI::Tests::CTestLightWidget light("light", nullptr, 10, 10);
    // A light widget has no view of its own and reaches a window through its host. The failed
    // attempt leaves the second window usable for the next one.
    EXPECT_FALSE(second.CreateInLightWidget(&light)) << "no host";
    light.SetHost(&widget, nullptr);
    light.SetPosition(Core::C2DPoint(7, 8));
    ASSERT_TRUE(second.CreateInLightWidget(&light));
    EXPECT_EQ(second.GetNativeWindow()->parentWindow(), parent.GetNativeWindow());
    light.SetHost(nullptr, nullptr);

    // The second window already exists here; creating it again attaches it to the child instead of
    // the parent.
    ASSERT_TRUE(second.CreateInWindow(child));
    EXPECT_EQ(second.GetNativeWindow()->parentWindow(), child.GetNativeWindow());
    child.DestroySystemObject();
    // Zero also proves that the second window's earlier attachment to the parent is gone.
    EXPECT_EQ(parent.GetNativeWindow()->childWindows()->count(), 0u);
}

TEST_F(CWindowTest, EscapeClosesAWindowThatAsksForItAndEndsItsModalRun)
{
    CTestWindow modal(log);
    modal.SetCloseOnEscape(true);
    ASSERT_TRUE(modal.Create(nullptr));
    bool ranModally = false;
    ModalAction() = [&](NSWindow* window)
    {
        ranModally = modal.IsRunningModally();
        // The event is queued rather than sent, so the modal loop itself picks it up after the
        // responder has returned.
        NSApp->postEvent_atStart(EscapeEvent(window), NO);
    };
    int destroyed = 0;
    // RunModal returns once Escape has closed the window, so the count covers the whole run.
    destroyed = Count(modal.GetSystemObjectDestroyedEventProvider(), [&]() { modal.RunModal(); });
    EXPECT_TRUE(ranModally);
    EXPECT_FALSE(modal.IsRunningModally());
    EXPECT_FALSE(modal.HasSystemObject());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(log.back(), "OnDestroy");

    // Without the flag the key goes on to the platform and the window stays.
    CTestWindow plain(log);
    ASSERT_TRUE(plain.Create(nullptr));
    // Sent directly, because no modal loop is running that would take it from the queue.
    plain.GetNativeWindow()->sendEvent(EscapeEvent(plain.GetNativeWindow()));
    EXPECT_TRUE(plain.HasSystemObject());
}

TEST_F(CWindowTest, ClosingTheWindowEndsTheModalRun)
{
    GUI::CFrameWindow modal;
    modal.RunModal(); // no native window: returns at once
    ASSERT_TRUE(modal.Create(nullptr));
    ModalAction() = [&](NSWindow* window) { window->close(); };
    modal.RunModal();
    EXPECT_FALSE(modal.IsRunningModally());
    EXPECT_FALSE(modal.HasSystemObject()) << "the close button ends the binding too";
}

// What a host's call ends when it takes an editor's window away (EndModalRunsOver): a dialog's
// run over that window and the run of a dialog of that dialog inside it, both as cancelled; a
// dialog over another window runs on.
TEST_F(CWindowTest, EndingTheRunsOverAWindowEndsItsDialogAndWhatRunsInsideOnly)
{
    GUI::CFrameWindow editor;
    GUI::CFrameWindow other;
    ASSERT_TRUE(editor.Create(static_cast<NSWindow*>(nullptr)));
    ASSERT_TRUE(other.Create(static_cast<NSWindow*>(nullptr)));
    // Hides the fixture's log and is declared before the dialogs, whose handlers write to it.
    CNames log;
    CTestWindow dialog(log);
    // The parents form a chain, editor to dialog to inner, and that chain decides which runs count
    // as being over the editor.
    ASSERT_TRUE(dialog.Create(editor.GetNativeWindow()));
    CTestWindow inner(log);
    ASSERT_TRUE(inner.Create(dialog.GetNativeWindow()));
    bool innerRan = false;
    bool wentOn = false;
    // Entered twice: first for the dialog, where it starts the nested run, then for the inner
    // window, where it ends both runs from the innermost level.
    ModalAction() = [&](NSWindow* window)
    {
        if (window == dialog.GetNativeWindow())
        {
            inner.RunModal();
            return;
        }
        innerRan = true;
        GUI::EndModalRunsOver(editor.GetNativeWindow());
        // Runs only if the inner run went on: it ends every run then, so the test fails rather
        // than hangs.
        CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes,
                              [&wentOn]
                              {
                                  wentOn = true;
                                  OrvexDisplayEndModalRuns();
                              });
    };
    dialog.RunModal();
    // Checked before the loop is turned once more, because the leftover block sets the flag when
    // it runs. That turn is needed as well: the block holds a reference to this local and must not
    // run after the test.
    EXPECT_FALSE(wentOn) << "the inner dialog's run went on";
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false); // the block, had it not run
    EXPECT_TRUE(innerRan);
    EXPECT_FALSE(inner.IsRunningModally());
    EXPECT_FALSE(dialog.IsRunningModally());
    EXPECT_EQ(NSApp->modalWindow(), nullptr) << "a run stayed";

    CTestWindow unrelated(log);
    ASSERT_TRUE(unrelated.Create(other.GetNativeWindow()));
    bool ranOn = false;
    ModalAction() = [&](NSWindow* window)
    {
        // This dialog's parent is the other window, so the call should leave its run alone; the
        // queued block then closes it.
        GUI::EndModalRunsOver(editor.GetNativeWindow());
        // Runs only if the dialog's run went on; its close then ends it.
        CFRunLoopPerformBlock(CFRunLoopGetMain(), kCFRunLoopCommonModes,
                              [&ranOn, window]
                              {
                                  ranOn = true;
                                  window->close();
                              });
        // Queuing a block does not wake a sleeping run loop, so it is woken explicitly.
        CFRunLoopWakeUp(CFRunLoopGetMain());
    };
    unrelated.RunModal();
    EXPECT_TRUE(ranOn) << "the dialog over the other window was ended";
}

// A file panel runs over the window it was opened from even while another window is key (a
// window manager that gives no focus on map): taking that window away ends the panel, and a
// panel that panel would open inside is not started.
TEST_F(CWindowTest, AFilePanelRunsOverItsOwnWindowNotTheKeyOne)
{
    GUI::CFrameWindow editor;
    GUI::CFrameWindow other;
    ASSERT_TRUE(editor.Create(static_cast<NSWindow*>(nullptr)));
    ASSERT_TRUE(other.Create(static_cast<NSWindow*>(nullptr)));
    other.GetNativeWindow()->makeKeyWindow();
    // The responder is a plain function pointer and its lambda cannot capture, so everything it
    // needs travels through the context pointer.
    struct SPanels
    {
        NSWindow* editor;
        GUI::IWidget* from;
        int runs;
    } panels{editor.GetNativeWindow(), editor.GetContentWidget(), 0};
    OrvexSetFilePanelResponder(
        [](NSSavePanel*, void* context) -> NSInteger
        {
            SPanels& at = *static_cast<SPanels*>(context);
            // The first run takes the editor away and then tries to open another panel from the
            // same widget. If that panel did start, the responder would be entered again and the
            // count would reach 2.
            if (++at.runs == 1)
            {
                GUI::EndModalRunsOver(at.editor);
                GUI::Dialogs::CFileOpenDialog inner;
                char* path = nullptr;
                EXPECT_FALSE(inner.Show(at.from, path));
                delete[] path;
            }
            return NSCancelButton;
        },
        &panels);
    GUI::Dialogs::CFileOpenDialog dialog;
    char* path = nullptr;
    EXPECT_FALSE(dialog.Show(editor.GetContentWidget(), path));
    // The context is a local of this test, so the responder is removed before it goes out of
    // scope.
    OrvexSetFilePanelResponder(nullptr, nullptr);
    delete[] path;
    EXPECT_EQ(panels.runs, 1) << "the panel's run was not ended with the window it was opened from";
}

TEST_F(CWindowTest, OwnedContentIsDeletedWhenReplacedBorrowedContentNever)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    // Allocated on the heap because the frame will delete it; the borrowed widget is on the stack
    // and outlives the frame's scope.
    CDeletedWidget* first = new CDeletedWidget(firstDeleted);
    CDeletedWidget borrowed(secondDeleted);
    {
        GUI::CFrameWindow frame;
        frame.SetSize(Core::C2DPoint(200, 122));
        ASSERT_TRUE(frame.Create(nullptr));
        first->SetSize(Core::C2DPoint(150, 90));
        ASSERT_TRUE(first->CreateInWidget(frame.GetContentWidget()));
        // The second argument tells who owns the content: with 1 the window deletes it, with 0 it
        // leaves it to the caller.
        frame.SetContentWidget(first, 1);
        EXPECT_EQ(frame.GetNativeWindow()->contentView(), first->GetSystemHandle());
        // The window adapts to the content and not the reverse: the client area was 200 by 100
        // (122 less the title bar) and becomes 150 by 90.
        EXPECT_EQ(frame.GetClientSize().width, 150);
        EXPECT_EQ(frame.GetClientSize().height, 90);
        // The client area follows the content's size.
        first->SetSize(Core::C2DPoint(160, 100));
        EXPECT_EQ(frame.GetClientSize().height, 100);

        frame.SetContentWidget(first, 1); // the same widget stays
        EXPECT_FALSE(firstDeleted);
        frame.SetContentWidget(&borrowed, 0);
        EXPECT_TRUE(firstDeleted);
    }
    // Checked after the frame has been destroyed, so it covers the destructor as well as the
    // replacement.
    EXPECT_FALSE(secondDeleted);
}

TEST_F(CWindowTest, AResizeUpdatesTheStoredSizeAndNotifiesOnce)
{
    GUI::CFrameWindow frame;
    frame.SetSize(Core::C2DPoint(300, 222));
    ASSERT_TRUE(frame.Create(nullptr));
    NSWindow* native = frame.GetNativeWindow();
    NSRect bigger = native->frame();
    bigger.size.width = 340;
    EXPECT_EQ(
        Count(frame.GetSizeChangedEventProvider(), [&]() { native->setFrame_display(bigger, NO); }),
        1);
    EXPECT_EQ(frame.GetSize().x, 340);
    // The same frame is set a second time, so the size does not change.
    EXPECT_EQ(
        Count(frame.GetSizeChangedEventProvider(), [&]() { native->setFrame_display(bigger, NO); }),
        0)
        << "no resize, no notification";
}

TEST_F(CWindowTest, TheDestructorClosesTheWindowWithoutEvents)
{
    NSWindow* native = nullptr;
    {
        CTestWindow window(log);
        ASSERT_TRUE(window.Create(nullptr));
        native = window.GetNativeWindow();
        // Keeps the native window valid for the checks after its owner is gone.
        native->retain();
        // Removes the creation's entries, so anything found later comes from the destructor.
        log.clear();
    }
    EXPECT_TRUE(log.empty()) << "no OnDestroy";
    EXPECT_FALSE(native->isVisible());
    EXPECT_EQ(native->canBecomeKeyWindow(), NO) << "let go";
    native->release();
}

} // namespace
