#include "gui/CWidgetAdapter.h"

#include "gui/CNativeViewWidgetMap.h"
#include "gui/CWidgetAdaptersList.h"
#include "gui/Private/NativeViewOperations.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/AppKit.h>
#include <Foundation/Foundation.h>

namespace Orvex
{
namespace GUI
{

using namespace Private;

namespace
{

// Built at load, destroyed at unload after the live list (which is made later, on first use).
CNativeViewWidgetMap viewMap;

// The native layer finds and adopts foreign views through these.
struct CInstallLookups
{
    CInstallLookups() { SetWidgetAdapterLookup(&FindAdoptedViewWidget, &FindOrMakeWidgetAdapter); }
} installLookups;

} // namespace

CNativeViewWidgetMap& CNativeViewWidgetMap::GetInstance()
{
    return viewMap;
}

IWidget* FindAdoptedViewWidget(id handle)
{
    NSView* asView = static_cast<NSView*>(CastObjectToClass(handle, NSView::classObject()));
    if (asView == nullptr)
    {
        return nullptr;
    }
    return viewMap.Find(asView);
}

IWidget* FindOrMakeWidgetAdapter(id handle)
{
    if (handle == nullptr)
    {
        return nullptr;
    }
    IWidget* existing = CWidgetRoot::FromSystemHandle(handle);
    if (existing != nullptr)
    {
        return existing;
    }
    NSView* asView = static_cast<NSView*>(CastObjectToClass(handle, NSView::classObject()));
    if (asView == nullptr)
    {
        return nullptr; // not a view: nothing could be adopted
    }
    return new CWidgetAdapter(asView);
}

CWidgetAdapter::CWidgetAdapter(NSView* newView)
{
    Attach(newView);
    const Core::C2DPoint current = GetSize();
    lastSize = Core::C2DSize(current.x, current.y);
    CWidgetAdaptersList::GetInstance().Add(this);
}

CWidgetAdapter::~CWidgetAdapter()
{
    if (view != nullptr)
    {
        CWidgetAdaptersList::GetInstance().Remove(this);
        // The host's view must not keep a class that is disposed of at unload, nor be taken from
        // its superview by the widget base.
        Detach();
    }
}

void CWidgetAdapter::Attach(NSView* newView)
{
    if (GetWidgetOfNativeView(newView) != nullptr)
    {
        return;
    }
    view = static_cast<NSView*>(CastObjectToClass(newView, NSView::classObject()));
    if (view != nullptr)
    {
        // Asked before the switch, so that the view keeps its own answer.
        keyboardFocusable = view->respondsToSelector(OBJC_SEL("canBecomeKeyView")) != NO &&
                            objc_msgSend<BOOL()>(view, OBJC_SEL("canBecomeKeyView")) != NO;
        Class own = object_getClass(view);
        Class adopted = GetNativeViewClass(own, "GUIWidgetAdapter");
        if (adopted == nullptr)
        {
            view = nullptr;
            nativeSuperclass = nullptr;
            return;
        }
        SetObjectClass(view, adopted);
        SetInvokerThread(NSThread::currentThread());
    }
    InstallViewObservers();
    if (view != nullptr)
    {
        viewMap.Insert(view, this);
    }
}

void CWidgetAdapter::Release()
{
    if (view != nullptr && nativeSuperclass != nullptr)
    {
        SetObjectClass(view, nativeSuperclass);
    }
    if (view != nullptr)
    {
        viewMap.Remove(view);
    }
}

void CWidgetAdapter::Detach()
{
    RemoveViewObservers();
    Release();
    view = nullptr;
}

void CWidgetAdapter::SetBufferingMode(int) {}

void CWidgetAdapter::DestroySystemObject()
{
    NSView* held = view;
    if (held != nullptr)
    {
        held->retain();
    }
    CWidgetBase::DestroySystemObject();
    if (held != nullptr)
    {
        held->release(); // with its own class again: the adapter is not involved any more
    }
}

void CWidgetAdapter::OnNativeViewDealloc(const INativeEvent& event)
{
    Release();
    CWidgetBase::OnNativeViewDealloc(event);
    view = nullptr;
    CWidgetAdaptersList::GetInstance().Remove(this);
    delete this;
}

void CWidgetAdapter::OnNativeViewDestroyed(const INativeEvent& event)
{
    CWidgetBase::OnNativeViewDestroyed(event);
    // DestroySystemObject lets the view go while it lives on: it gets its own class back here,
    // since its switched class is disposed of at unload.
    if (view != nullptr && nativeSuperclass != nullptr && object_getClass(view) != nativeSuperclass)
    {
        Release();
    }
}

} // namespace GUI
} // namespace Orvex
