#pragma once

// Small helpers of the native controls: their views by class, titles, and the default button
// cell of a window. Main thread.

#include <AppKit/NSButton.h>
#include <AppKit/NSPopUpButton.h>
#include <AppKit/NSScrollView.h>
#include <AppKit/NSTabView.h>
#include <AppKit/NSTextField.h>
#include <AppKit/NSWindow.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// The view when it is of that class, else null.
NSButton* AsNSButton(id view);
NSPopUpButton* AsNSPopUpButton(id view);
NSTextField* AsNSTextField(id view);
NSScrollView* AsNSScrollView(id view);
NSTabView* AsNSTabView(id view);

// UTF-8; null gives the empty title. Nothing for a null button.
void SetButtonTitle(NSButton* button, const char* title);

// The cell Return presses in the window (nil for none); nothing, and nil, for a window that keeps
// no default button cell.
id GetWindowDefaultButtonCell(NSWindow* window);
void SetWindowDefaultButtonCell(NSWindow* window, id cell);

} // namespace Private
} // namespace GUI
} // namespace Orvex
