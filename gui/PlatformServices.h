#pragma once

// The platform services the portable code reaches without calling Cocoa itself: message boxes,
// the current cursor, system colours, the mouse position, window opacity, re-parenting a native
// view, screen-to-view conversion, the Preferences folder, opening documents and the fonts.
// Main (GUI) thread only.

#include "core/Core/C2DPoint.h"
#include "graphics/CColor.h"

#include <objc/objc.h>

struct NSWindow;

namespace Orvex
{
namespace Graphics
{
class CFontManager;
}

namespace GUI
{

// Application-modal alerts; the owner is not used. They return when the user dismisses them.
void ShowErrorMessage(id owner, const char* text, const char* caption);
void ShowWarningMessage(id owner, const char* text, const char* caption);
void ShowInformationMessage(id owner, const char* text, const char* caption);

// Ends what this library runs over the window (or a window it owns), as cancelled: a modal
// window's run, a file dialog, an alert, a pop-up menu, and whatever runs inside one of them. For
// an editor whose host takes its view or window away while one of them is open.
void EndModalRunsOver(NSWindow* window);
// Runs the call now when none of those runs is open; else once they have all returned and the
// main loop is back in its default mode, out of the frames that started them. For an owner
// deleted from a call on the host's loop inside one of its runs: what those frames still use
// after their run returns goes only then.
void AfterModalRuns(void (*call)(void*), void* data);

// 0 the text colour, 1 and 2 the text background colour, any other kind black.
Graphics::CColor GetSystemColor(int kind);

// Makes the cursor current unless it already is; anything that is not a cursor is ignored.
void SetSystemCursor(id cursor);
// The current cursor, not retained.
id GetCurrentSystemCursor();

// The pointer in top-left screen coordinates; the handle is not used.
Core::C2DPoint GetMousePosition(id handle);
// Converts the point in place from top-left screen coordinates into the view's top-left
// coordinates; false, the point unchanged, when the handle is no view or the view is in no window.
bool ScreenToClient(id view, Core::C2DPoint& point);

// A window of the toolkit answers through its object; any other window by its alpha value.
bool IsSystemWindowOpaque(id window);
void SetSystemWindowOpacity(id window, float opacity);

// Widgets of the toolkit re-parent through their widgets; other views move under the parent
// keeping their top-left position.
void SetSystemParent(id child, id parent);

// out receives a new array (delete[]) with the user's Preferences folder, or null.
void GetUserPreferencesFolder(char*& out);

// Opens a document, folder or web address with the system's opener, started without a shell;
// true when the opener started. It does not wait for the opener to finish (nor leaves it behind
// as a zombie). A target that begins with "-" (an option to the opener) or holds control
// characters is refused.
bool ShellOpen(const char* target);

// The process-wide font manager.
Graphics::CFontManager& GetFontManager();

} // namespace GUI
} // namespace Orvex
