#pragma once

// Standard cursors, system colours, the pointer position and alerts. Main (GUI) thread only.

#include "core/Core/C2DPoint.h"
#include "graphics/CColor.h"

#include <objc/objc.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// The standard NSCursor of a cursor number (1 pointing hand, 2 crosshair, 4 resize up, 5 and 6
// resize left-right, 7 resize up-down, 10 not allowed, 12 I-beam, 13 open hand, others the
// arrow); not retained.
id GetStandardNativeCursor(int type);
// The same, retained once for the caller.
id CreateStandardNativeCursor(int type);
id GetCurrentNativeCursor();
// Makes the cursor current unless it already is.
void SetNativeCursor(id cursor);

// 0 the text colour, 1 and 2 the text background colour; other kinds have no colour (black).
Graphics::CColor GetSystemColor(int kind);

// Top-left screen coordinates (screen 0).
Core::C2DPoint GetMouseScreenPosition();

// Modal alerts; they return when the user dismisses them.
void ShowErrorAlert(const char* text, const char* title);
void ShowWarningAlert(const char* text, const char* title);
void ShowInfoAlert(const char* text, const char* title);

} // namespace Private
} // namespace GUI
} // namespace Orvex
