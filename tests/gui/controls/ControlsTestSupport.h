#pragma once

// A window whose content view holds an isolation widget filling it (the parent of the controls
// under test), and the injection of clicks at widget coordinates.

#include "tests/gui/native/CocoaTestSupport.h"

#include "gui/CIsolationWidget.h"

namespace GUITest
{

class ControlsTest : public CocoaTest
{
protected:
    void SetUp() override
    {
        CocoaTest::SetUp();
        root.SetSize(Orvex::Core::C2DPoint(300, 200));
        ASSERT_TRUE(root.CreateInSystemView(window->contentView()));
    }

    void TearDown() override
    {
        root.DestroySystemObject();
        CocoaTest::TearDown();
    }

    // A press and a release at a point of the widget's view (top-left widget coordinates).
    void ClickAt(Orvex::GUI::IWidget& widget, int x, int y)
    {
        NSView* view = widget.GetSystemHandle();
        const NSRect bounds = view->bounds();
        const NSPoint local = NSMakePoint(x + 0.5f, bounds.size.height - y - 0.5f);
        const NSPoint base = view->convertPoint_toView(local, nullptr);
        window->sendEvent(MouseEvent(NSLeftMouseDown, base, window));
        window->sendEvent(MouseEvent(NSLeftMouseUp, base, window));
    }

    void Key(NSEventType type, const char* characters)
    {
        window->sendEvent(KeyEvent(type, characters, characters));
    }

    Orvex::GUI::CIsolationWidget root;
};

} // namespace GUITest
