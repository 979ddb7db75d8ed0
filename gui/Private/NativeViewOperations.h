#pragma once

// The common operations on native views, and the conversions between the framework's
// coordinates (integers, origin at the top-left, y downwards) and the platform's (floats, origin
// at the bottom-left, y upwards): a point flips inside a height H as max(H - 1, 0) - y, a
// rectangle of height h as max(H - 1, 0) - y - max(h - 1, 0); flipped views leave coordinates as
// they are. Every handle is untyped: it is used only when it is a kind of NSView, and a null
// handle or one of another class makes the operation do nothing and answer zero, false or null,
// unless said otherwise. Main (GUI) thread only.

#include "core/Core/C2DPoint.h"
#include "core/Core/C2DRectangle.h"
#include "core/Core/C2DSize.h"

#include <objc/objc.h>

struct NSView;
struct NSWindow;

namespace Orvex
{
namespace GUI
{

class CWidgetRoot;
class IWidget;

namespace Private
{

// Framework views point back to their widget through this instance variable. It holds the
// CWidgetRoot part of the widget.
extern const char* const kWidgetOwnerVariable; // "m_GUIWidgetBaseMember"

// The widget of a framework view (its owner variable), else the adapter of an adopted view, else
// null.
IWidget* GetWidgetOfNativeView(id view);
// Stores the widget (or null) in the view's owner variable.
void SetNativeViewOwner(id view, CWidgetRoot* widget);

// Adopted views (views the system did not create) are found and adopted by the widget adapters,
// which install their lookups here when they are linked in. findAdopted answers the adapter of an
// adopted view or null; findOrMake answers the view's widget, adopting the view when it has none.
typedef IWidget* (*TWidgetLookup)(id view);
void SetWidgetAdapterLookup(TWidgetLookup findAdopted, TWidgetLookup findOrMake);
// The view's widget, adopting a foreign view when an adapter lookup is installed; null for null.
IWidget* FindOrMakeWidgetOfNativeView(id view);

bool HasNativeViewFocus(id view);
NSWindow* GetNativeViewWindow(id view);
// The superview; null for a window's content view.
NSView* GetNativeParentView(id view);
bool IsNativeViewOpaque(id view);
// True for a null view: nothing hides it.
bool IsNativeViewShown(id view);
// First responder of its window, which becomes key.
void FocusNativeView(id view);
// When the view has the focus, its window takes the first responder back.
void UnfocusNativeView(id view);
void MoveNativeViewAbove(id view, id sibling);
void BringNativeViewToFront(id view);
void RemoveNativeView(id view);
// Only views that answer setEnabled: are touched.
void EnableNativeView(id view, bool enable);
void ShowNativeView(id view, bool show);
void MoveNativeViewBy(id view, const Core::C2DPoint& offset);
void InvalidateNativeView(id view);
void InvalidateNativeViewRect(id view, const Core::C2DRectangle& rect);
// Whether a point in the view's top-left coordinates hits the view or one of its subviews.
bool HitTestNativeView(id view, const Core::C2DPoint& point);
Core::C2DSize GetNativeViewSize(id view);
Core::C2DRectangle GetNativeViewClientRect(id view);
// The view's top-left corner in its superview; (0, 0) for a content view.
Core::C2DPoint GetNativeViewFramePosition(id view);
void SetNativeViewPosition(id view, const Core::C2DPoint& position);
// Keeps the top-left corner where views allow it; a content view resizes its window.
void SetNativeViewSize(id view, const Core::C2DSize& size);
// Moves the view under another (existing) superview, keeping its top-left position.
void SetNativeViewParent(id view, id newSuperview);
// From the view's top-left coordinates to top-left screen coordinates.
void ViewToScreenPoint(id view, Core::C2DPoint& point);
Core::C2DPoint GetNativeViewScreenPosition(id view);
// The reverse; false (point unchanged) without a view or window.
bool ScreenToViewPoint(id view, Core::C2DPoint& point);

} // namespace Private
} // namespace GUI
} // namespace Orvex
