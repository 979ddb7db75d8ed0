#pragma once

// Tool tips shown live (ToolTipTracking.cpp): the views' tool-tip rectangles come to show their
// owners' texts when the pointer rests in them. Main thread.

#include <AppKit/NSEvent.h>
#include <AppKit/NSWindow.h>

namespace OrvexCocoa
{

// Every event a window is sent (before the window handles it): moves start the wait, presses,
// keys, the wheel and drags hide a shown tip.
void NoteToolTipEvent(NSWindow* window, NSEvent* event);
// The pointer left the window.
void NoteToolTipPointerLeft(NSWindow* window);
// The tip window while a tip shows, else null.
NSWindow* ShownToolTipWindow();

} // namespace OrvexCocoa
