#pragma once

// What the control classes (NSCell, NSControl, NSButton, NSPopUpButton, NSTextField,
// NSClipView, NSScrollView, NSTabViewItem, NSTabView) and NSNumber share among their source
// files.

#include <AppKit/NSColor.h>
#include <AppKit/NSFont.h>
#include <AppKit/NSView.h>
#include <CoreGraphics/CGContext.h>

struct NSEvent;
struct NSWindow;

namespace OrvexCocoa
{

// Builds NSNumber and the control classes, superclasses first (from BuildAppKitClasses).
void BuildControlClasses();

void BuildNSNumberClass();
void BuildNSCellClass();
void BuildNSControlClass();
void BuildNSButtonClass();
void BuildNSPopUpButtonClass();
void BuildNSTextFieldClass();
void BuildNSClipViewClass();
void BuildNSScrollViewClass();
void BuildNSTabViewItemClass();
void BuildNSTabViewClass();

// Tab views (NSTabView.cpp): the keys that switch pages from anywhere in a window (Control-Tab,
// Control-Page Down and Up); whether the key did.
bool SwitchTabViewByKey(NSWindow* window, NSEvent* event);

// Tab view items (NSTabViewItem.cpp): the tab view an item belongs to (not retained).
void SetTabViewItemTabView(id item, id tabView);

// Drawing in drawRect: (ControlDrawing.cpp): the current context's Quartz context, null when
// nothing is being drawn.
CGContextRef CurrentQuartzContext();

struct CRGB
{
    CGFloat red, green, blue;
};

inline NSRect InsetRect(NSRect rect, CGFloat dx, CGFloat dy)
{
    return NSMakeRect(rect.origin.x + dx, rect.origin.y + dy, rect.size.width - 2 * dx,
                      rect.size.height - 2 * dy);
}

void FillRect(CGContextRef context, NSRect rect, CRGB colour);
void FrameRect(CGContextRef context, NSRect rect, CRGB colour);
// The colour's RGB components (grey for nil or a colour without RGB components).
CRGB ComponentsOf(NSColor* colour);
// One line of text in the rectangle of an unflipped view: vertically centred, from the left
// edge plus inset or horizontally centred; nil font: the system font of size 13.
void DrawLabel(CGContextRef context, const char* text, NSFont* font, NSRect rect, bool centred,
               CGFloat inset, CRGB colour);
// The width of one line of text (nil font: the system font of size 13).
CGFloat MeasureLabel(const char* text, NSFont* font);

// Whether the view has the keyboard: it is the first responder of its window.
bool HasKeyboardFocus(id view);
// The ring around a control that has the keyboard: two pixels just inside the rectangle.
void DrawFocusRing(CGContextRef context, NSRect rect);
// A check mark in the box.
void DrawCheckMark(CGContextRef context, NSRect box, CRGB colour);

} // namespace OrvexCocoa
