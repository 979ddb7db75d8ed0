#pragma once

// The common operations on native windows; positions are top-left screen coordinates (screen 0),
// y downwards. Every handle is untyped: it is used only when it is a kind of NSWindow, and a null
// handle or one of another class makes the operation do nothing and answer zero, false or null.
// Main (GUI) thread only.

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"
#include "core/Core/CCharString.h"

#include <objc/objc.h>

struct NSWindow;

namespace Orvex
{
namespace GUI
{

class CWindowRoot;
class IWindow;

namespace Private
{

// Framework windows point back to their window object through this instance variable. It holds
// the CWindowRoot part of the window.
extern const char* const kWindowOwnerVariable; // "m_GUIWindowBaseMember"

IWindow* GetWindowOfNativeWindow(id window);
void SetNativeWindowOwner(id window, CWindowRoot* object);

bool IsNativeWindowKey(id window);
// Makes a key window stop being key (no framework window is key afterwards).
void ResignNativeWindowKey(id window);
NSWindow* GetNativeParentWindow(id window);
bool IsNativeWindowVisible(id window);
// UTF-8; null is the empty title.
void SetNativeWindowTitle(id window, const char* title);
// Leaves out unchanged without a window.
void GetNativeWindowTitle(id window, Core::CCharString& out);
void SetNativeWindowAlpha(id window, float alpha);
bool IsNativeWindowOpaque(id window);
void MakeNativeWindowKey(id window);
void BringNativeWindowToFront(id window);
void ShowNativeWindow(id window, bool show);
// The screen-saver level, then key and front.
void ShowNativeWindowTopmost(id window);
void CloseNativeWindow(id window);
Core::C2DSize GetNativeWindowSize(id window);
// The top edge stays.
void SetNativeWindowSize(id window, const Core::C2DSize& size);
void MoveNativeWindowBy(id window, const Core::C2DPoint& offset);
// The content rectangle: origin in platform screen coordinates (truncated), size rounded.
Core::C2DRectangle GetNativeWindowClientRect(id window);
Core::C2DSize GetNativeWindowClientSize(id window);
// Between the window's top-left coordinates and top-left screen coordinates.
void WindowToScreenPoint(id window, Core::C2DPoint& point);
void ScreenToWindowPoint(id window, Core::C2DPoint& point);
Core::C2DPoint GetNativeWindowPosition(id window);
void SetNativeWindowPosition(id window, const Core::C2DPoint& position);

} // namespace Private
} // namespace GUI
} // namespace Orvex
