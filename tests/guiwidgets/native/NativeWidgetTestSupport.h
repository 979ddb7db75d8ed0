/*
 * Provides the common fixture for tests of native controls: a root widget in a real window, and
 * helpers that send mouse and key events through that window as AppKit would. SetUp builds the
 * root on top of the window made by the base fixture, and TearDown removes it first. Tests create
 * their controls in root, send events, and read the result from the native views.
 */
#pragma once

// A window whose content view holds an isolation widget (the parent of the native controls under
// test), with clicks and keys injected at widget coordinates.

#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CIsolationWidget.h"

#include <AppKit/NSApplication.h>
#include <AppKit/NSTextField.h>

#include <cstring>

namespace Orvex::DataModel::GUIWidgets::Tests
{

class NativeWidgetTest : public GUITest::CocoaTest
{
protected:
    // The base class must run first because it provides the window. A failed ASSERT here makes
    // gtest skip the test body.
    void SetUp() override
    {
        CocoaTest::SetUp();
        root.SetSize(Core::C2DPoint(300, 200));
        ASSERT_TRUE(root.CreateInSystemView(window->contentView()));
    }

    // Opposite order to SetUp: root leaves the content view while the window still exists.
    void TearDown() override
    {
        root.DestroySystemObject();
        CocoaTest::TearDown();
    }

    // Takes x and y from the top left, while the view counts from the bottom. In a view 18 high, y
    // = 9 becomes 18 - 9 - 0.5 = 8.5; the halves aim at the centre of the pixel. This holds for
    // views that are not flipped.
    void ClickAt(GUI::IWidget& widget, int x, int y)
    {
        NSView* view = widget.GetSystemHandle();
        const NSRect bounds = view->bounds();
        const NSPoint local = NSMakePoint(x + 0.5f, bounds.size.height - y - 0.5f);
        // A null target view converts to window coordinates, which mouse events carry.
        const NSPoint base = view->convertPoint_toView(local, nullptr);
        window->sendEvent(GUITest::MouseEvent(NSLeftMouseDown, base, window));
        window->sendEvent(GUITest::MouseEvent(NSLeftMouseUp, base, window));
    }

    void Key(NSEventType type, const char* characters)
    {
        window->sendEvent(GUITest::KeyEvent(type, characters, characters));
    }

    // Sends one byte per key press, so only ASCII text arrives as written. The focused view of the
    // test window receives it.
    void Type(const char* text)
    {
        for (const char* c = text; *c != 0; ++c)
        {
            const char character[] = {*c, 0};
            Key(NSKeyDown, character);
            Key(NSKeyUp, character);
        }
    }

    // The windows on screen with the title: a dialog that replaced another is the only one.
    static int ShownWindowsTitled(const char* title)
    {
        // Hidden windows may stay in the application's list, so visibility is checked along with
        // the exact title.
        int shown = 0;
        NSArray* windows = NSApp->windows();
        for (NSUInteger i = 0; i < windows->count(); ++i)
        {
            NSWindow* other = static_cast<NSWindow*>(windows->objectAtIndex(i));
            NSString* text = other->title();
            shown += other->isVisible() != NO && text != nullptr &&
                             std::strcmp(text->UTF8String(), title) == 0
                         ? 1
                         : 0;
        }
        return shown;
    }

    // Gives null when the widget has no text field, for example after its window has closed. The
    // characters belong to the field's string, so copy them if they must outlast a change.
    static const char* FieldText(GUI::IWidget& widget)
    {
        NSTextField* field = objc_as<NSTextField>(widget.GetSystemHandle());
        return field != nullptr ? field->stringValue()->UTF8String() : nullptr;
    }

    GUI::CIsolationWidget root;
};

} // namespace Orvex::DataModel::GUIWidgets::Tests
