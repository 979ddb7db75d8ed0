#pragma once

// Small Cocoa-facing helpers shared by the widget, window, event and control code. Main thread,
// except where a function says otherwise.

#include "graphics/CColor.h"

#include <AppKit/AppKit.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// 0 option (modifierFlags bit 19), 1 shift (bit 17), 2 control (bit 18); false for a null event
// or another number.
bool IsModifierDown(int modifier, NSEvent* event);

// The framework key code of a key or flags-changed event (1 Return, 2 Space, 4 Escape, 5 Shift,
// 6 Alt or the menu key, 7-10 arrows up, down, left, right, 11-12 page up and down, 0 another
// single character, 15 anything else).
int TranslateKeyCode(NSEvent* event);

// A modal alert with the text as informative text and the caption as message; style 0 warning,
// 1 information, 2 error. The owner is not used.
void ShowAlert(id owner, const char* text, const char* caption, int style);

// A new string the caller releases; the empty string for null.
NSString* CreateNSString(const char* utf8);

// A calibrated RGB colour of the bytes, opaque, retained for the caller.
NSColor* CreateNSColor(const Graphics::CColor& color);

// The colour's RGB bytes (calibrated, else device RGB); black when it converts to neither.
Graphics::CColor ColorFromNSColor(NSColor* color);

NSScreen* GetMainScreen();
NSRect GetMainScreenFrame();

// The object when it is of that class, else null.
NSFont* AsNSFont(id object);
NSEvent* AsNSEvent(id object);
NSCursor* AsNSCursor(id object);
NSWindow* AsNSWindow(id object);
NSView* AsNSView(id object);

// NSApplicationLoad: makes Cocoa usable in a host that did not load it.
BOOL LoadApplication();

} // namespace Private
} // namespace GUI
} // namespace Orvex
