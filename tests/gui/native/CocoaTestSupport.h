#pragma once

// Views, windows and events of the offscreen Cocoa stand-in for the GUI tests: run-time view
// classes that record the messages the toolkit sends them, and a fixture with an autorelease
// pool and a window.

#include "gui/Private/NativeViewOperations.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GUITest
{

// Messages received by recording views and windows, as "selector" texts.
inline std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

inline int CountMessages(const std::string& name)
{
    int count = 0;
    for (const std::string& message : Messages())
    {
        count += message == name ? 1 : 0;
    }
    return count;
}

inline BOOL AnswerYes(id, SEL)
{
    return YES;
}

inline BOOL AnswerNo(id, SEL)
{
    return NO;
}

inline Class SuperOf(id self)
{
    return class_getSuperclass(object_getClass(self));
}

inline void RecordSetFrame(id self, SEL cmd, NSRect frame)
{
    Messages().push_back("setFrame:");
    objc_super target{self, class_getSuperclass(objc_getClass("GUITest_RecordingView"))};
    objc_msgSendSuper<void(NSRect)>(&target, cmd, frame);
}

inline void RecordSetFrameOrigin(id self, SEL cmd, NSPoint origin)
{
    Messages().push_back("setFrameOrigin:");
    objc_super target{self, class_getSuperclass(objc_getClass("GUITest_RecordingView"))};
    objc_msgSendSuper<void(NSPoint)>(&target, cmd, origin);
}

inline void RecordSetFrameSize(id self, SEL cmd, NSSize size)
{
    Messages().push_back("setFrameSize:");
    objc_super target{self, class_getSuperclass(objc_getClass("GUITest_RecordingView"))};
    objc_msgSendSuper<void(NSSize)>(&target, cmd, size);
}

inline void RecordSetNeedsDisplay(id self, SEL cmd, BOOL needs)
{
    Messages().push_back("setNeedsDisplay:");
    objc_super target{self, class_getSuperclass(objc_getClass("GUITest_RecordingView"))};
    objc_msgSendSuper<void(BOOL)>(&target, cmd, needs);
}

inline NSRect& LastRectMarked()
{
    static NSRect rect;
    return rect;
}

inline void RecordSetNeedsDisplayInRect(id self, SEL cmd, NSRect rect)
{
    Messages().push_back("setNeedsDisplayInRect:");
    LastRectMarked() = rect;
    objc_super target{self, class_getSuperclass(objc_getClass("GUITest_RecordingView"))};
    objc_msgSendSuper<void(NSRect)>(&target, cmd, rect);
}

inline void RecordSetEnabled(id, SEL, BOOL enabled)
{
    Messages().push_back(enabled ? "setEnabled:YES" : "setEnabled:NO");
}

// A view that records its frame changes and redisplay marks, answers setEnabled:, accepts the
// first responder and has the toolkit's owner variable, like the views of framework widgets.
inline Class RecordingViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "GUITest_RecordingView", 0);
        class_addMethod(made, OBJC_SEL("setFrame:"), objc_imp(&RecordSetFrame),
                        objc_imp_types(&RecordSetFrame));
        class_addMethod(made, OBJC_SEL("setFrameOrigin:"), objc_imp(&RecordSetFrameOrigin),
                        objc_imp_types(&RecordSetFrameOrigin));
        class_addMethod(made, OBJC_SEL("setFrameSize:"), objc_imp(&RecordSetFrameSize),
                        objc_imp_types(&RecordSetFrameSize));
        class_addMethod(made, OBJC_SEL("setNeedsDisplay:"), objc_imp(&RecordSetNeedsDisplay),
                        objc_imp_types(&RecordSetNeedsDisplay));
        class_addMethod(made, OBJC_SEL("setNeedsDisplayInRect:"),
                        objc_imp(&RecordSetNeedsDisplayInRect),
                        objc_imp_types(&RecordSetNeedsDisplayInRect));
        class_addMethod(made, OBJC_SEL("acceptsFirstResponder"), objc_imp(&AnswerYes), "c@:");
        class_addMethod(made, OBJC_SEL("setEnabled:"), objc_imp(&RecordSetEnabled), "v@:B");
        class_addIvar(made, Orvex::GUI::Private::kWidgetOwnerVariable, sizeof(void*), 3, "^v");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

inline Class FlippedViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "GUITest_FlippedView", 0);
        class_addMethod(made, OBJC_SEL("isFlipped"), objc_imp(&AnswerYes), "c@:");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

// A view that asks to keep its top-left corner while it is resized.
inline Class TopAnchoredViewClass()
{
    static Class cls = []()
    {
        Class made = objc_allocateClassPair(NSView::classObject(), "GUITest_TopAnchoredView", 0);
        class_addMethod(made, OBJC_SEL("skvExtShouldNotMoveWhileResize"), objc_imp(&AnswerNo),
                        "c@:");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

inline NSView* MakeView(Class cls, NSRect frame)
{
    return static_cast<NSView*>(class_createInstance(cls, 0))->initWithFrame(frame);
}

inline NSView* MakeView(NSRect frame)
{
    return MakeView(NSView::classObject(), frame);
}

inline NSRect FrameOf(NSView* view)
{
    return view->frame();
}

inline NSEvent* MouseEvent(NSEventType type, NSPoint location, NSWindow* window,
                           NSUInteger flags = 0)
{
    return NSEvent::
        mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, location, flags, 0, window != nullptr ? window->windowNumber() : 0, nullptr, 0, 1,
            1.0f);
}

inline NSEvent* KeyEvent(NSEventType type, const char* characters, const char* ignoringModifiers,
                         NSUInteger flags = 0)
{
    return NSEvent::
        keyEventWithType_location_modifierFlags_timestamp_windowNumber_context_characters_charactersIgnoringModifiers_isARepeat_keyCode(
            type, NSMakePoint(0, 0), flags, 0, 0, nullptr,
            NSString::stringWithUTF8String(characters),
            NSString::stringWithUTF8String(ignoringModifiers), NO, 0);
}

// An autorelease pool per test and a titled window whose content area is 300 x 200 at (100, 100)
// on a 1440 x 900 screen (its frame is 22 points higher).
class CocoaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Messages().clear();
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexDisplaySetScreenSize(1440, 900);
        window = MakeWindow(NSMakeRect(100, 100, 300, 200), NSTitledWindowMask);
    }

    void TearDown() override
    {
        for (NSWindow* made : windows)
        {
            made->orderOut(nullptr);
            made->release();
        }
        pool->release();
    }

    NSWindow* MakeWindow(NSRect content, NSUInteger style)
    {
        NSWindow* made = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            content, style, NSBackingStoreBuffered, YES);
        made->setReleasedWhenClosed(NO);
        windows.push_back(made);
        return made;
    }

    // A view added to a superview; the superview retains it.
    NSView* AddView(NSView* superview, NSRect frame, Class cls = NSView::classObject())
    {
        NSView* view = MakeView(cls, frame);
        superview->addSubview(view);
        view->release();
        return view;
    }

    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
    std::vector<NSWindow*> windows;
};

} // namespace GUITest
