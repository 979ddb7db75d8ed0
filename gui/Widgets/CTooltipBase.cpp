/*
 * Shows a tooltip by registering a rectangle on a native view and answering the platform when it
 * asks for the text. Attaching drops the old target, stores the new one, adds its rectangle with a
 * runtime-built owner object and this object as user data, then listens for size changes, each of
 * which replaces the rectangle. A text request arrives at the owner's method and is passed on to
 * OnStringForToolTip, which hit-tests the point before it answers.
 */
#include "gui/Widgets/CTooltipBase.h"

#include "graphics/CFont.h"
#include "graphics/CFontDescription.h"
#include "gui/ILightWidget.h"
#include "gui/IWidget.h"
#include "gui/IWindow.h"
#include "gui/LightWidgetGeometry.h"
#include "gui/Private/CocoaCoordinates.h"
#include "gui/RuntimeClasses.h"

#include <AppKit/NSView.h>

namespace Orvex
{
namespace GUI
{
namespace Widgets
{

namespace
{

const char* const kOwnerVariable = "m_CallbackDataMember";

// The user data is the pointer that AddRect registered, so the call reaches its tooltip without
// reading the owner's instance variable.
id MethodStringForToolTip(id self, SEL, id view, NSInteger tag, NSPoint point, void* userData)
{
    (void)self;
    if (userData == nullptr)
    {
        return nil;
    }
    return static_cast<CTooltipBase*>(userData)->OnStringForToolTip(view, tag, point);
}

// addToolTipRect:owner:userData: of the view, then the balloon style where asked for and the
// view offers it; -1 when the view keeps no tooltips.
NSInteger AddRect(id view, NSRect rect, id owner, void* userData, bool balloon)
{
    if (view == nil || !objc_msgSend<BOOL(SEL)>(view, OBJC_SEL("respondsToSelector:"),
                                                OBJC_SEL("addToolTipRect:owner:userData:")))
    {
        return -1;
    }
    const NSInteger tag = objc_msgSend<NSInteger(NSRect, id, void*)>(
        view, OBJC_SEL("addToolTipRect:owner:userData:"), rect, owner, userData);
    // The style belongs to a tag, so it can be set only after the rectangle has been added.
    if (balloon && objc_msgSend<BOOL(SEL)>(view, OBJC_SEL("respondsToSelector:"),
                                           OBJC_SEL("setToolTipStyle:forTag:")))
    {
        objc_msgSend<void(NSInteger, NSInteger)>(view, OBJC_SEL("setToolTipStyle:forTag:"),
                                                 NSToolTipStyleBalloon, tag);
    }
    return tag;
}

} // namespace

Class CTooltipBase::GetOwnerClass()
{
    char* name = MakeImageUniqueClassName("CTooltipBase_COSXTooltipOwner");
    // A class name can be registered only once in a process, so later calls must find the class
    // here instead of building it again.
    Class cls = FindClass(name);
    if (cls == nullptr)
    {
        cls = AllocateRuntimeClass(name, "NSObject");
        if (cls != nullptr)
        {
            // The runtime accepts new instance variables only between allocating a class and
            // registering it.
            AddOwnerInstanceVariable(cls, kOwnerVariable, "^{CTooltipBase=}");
            // The tag is an NSInteger ("q" in this 64-bit build, where the platform's 32-bit
            // form is "i").
            class_addMethod(cls, OBJC_SEL("view:stringForToolTip:point:userData:"),
                            objc_imp(&MethodStringForToolTip),
                            MakeMethodTypes("@", "@q{_NSPoint=ff}^v").GetString());
            RegisterRuntimeClass(cls);
        }
    }
    delete[] name;
    return cls;
}

CTooltipBase::CTooltipBase(Core::TIConstValue<const char*>* text, bool balloon)
    : textSource(text), font(new Graphics::CFont(Graphics::CFontDescription())),
      widgetTarget(nullptr), lightWidgetTarget(nullptr),
      textListener(this, &CTooltipBase::OnTextChanged),
      rectListener(this, &CTooltipBase::UpdateToolTipRect), tag(-1), owner(nullptr),
      balloon(balloon)
{
    owner = class_createInstance(GetOwnerClass(), 0);
    object_setInstanceVariable(owner, kOwnerVariable, this);
    if (textSource != nullptr)
    {
        textSource->GetValueChangedEventProvider().AddListener(&textListener);
    }
}

CTooltipBase::~CTooltipBase()
{
    if (textSource != nullptr)
    {
        textSource->GetValueChangedEventProvider().RemoveListener(&textListener);
    }
    delete font;
    font = nullptr;
    // Detach runs while the owner still exists, because the rectangle it removes names that owner
    // and carries this object as user data.
    Detach();
    object_setInstanceVariable(owner, kOwnerVariable, nullptr);
    objc_release(owner);
    owner = nullptr;
}

void CTooltipBase::SetFont(const Graphics::IFont& newFont)
{
    // Cloning before deleting keeps a call with the tooltip's own current font valid.
    Graphics::IFont* clone = newFont.Clone();
    delete font;
    font = clone;
}

id CTooltipBase::TargetView() const
{
    if (widgetTarget != nullptr)
    {
        return widgetTarget->GetSystemHandle();
    }
    if (lightWidgetTarget != nullptr)
    {
        IWidget* host = lightWidgetTarget->GetHostWidget();
        return host != nullptr ? host->GetSystemHandle() : nil;
    }
    return nil;
}

void CTooltipBase::RemoveRect()
{
    if (tag == -1)
    {
        return;
    }
    id view = TargetView();
    if (view != nil &&
        objc_msgSend<BOOL(SEL)>(view, OBJC_SEL("respondsToSelector:"), OBJC_SEL("removeToolTip:")))
    {
        objc_msgSend<void(NSInteger)>(view, OBJC_SEL("removeToolTip:"), tag);
    }
}

// Needs widgetTarget set, which both callers check. A widget of 80 by 20 gives the rectangle 0, 0,
// 80, 20 in its own coordinates, before RectToView converts it for the view.
void CTooltipBase::AddWidgetRect()
{
    NSView* view = widgetTarget->GetSystemHandle();
    const Core::C2DPoint size = widgetTarget->GetSize();
    tag = AddRect(view, Private::RectToView(Core::C2DRectangle(0, 0, size.x, size.y), view), owner,
                  this, balloon);
}

void CTooltipBase::AddLightWidgetRect()
{
    IWidget* host = lightWidgetTarget->GetHostWidget();
    if (host == nullptr)
    {
        return;
    }
    NSView* view = host->GetSystemHandle();
    tag = AddRect(view, Private::RectToView(GetVisibleRectInHost(*lightWidgetTarget), view), owner,
                  this, balloon);
}

void CTooltipBase::WatchTargetSize()
{
    if (widgetTarget != nullptr)
    {
        widgetTarget->GetSizeChangedEventProvider().AddListenerRef(&rectListener);
    }
    if (lightWidgetTarget != nullptr)
    {
        lightWidgetTarget->GetSizeChangedEventProvider().AddListenerRef(&rectListener);
    }
}

bool CTooltipBase::CreateInWidget(IWidget* widget)
{
    // Detaching comes before the null check, so a null widget just ends the current attachment.
    Detach();
    widgetTarget = widget;
    if (widgetTarget == nullptr)
    {
        return false;
    }
    AddWidgetRect();
    WatchTargetSize();
    return true;
}

bool CTooltipBase::CreateInLightWidget(ILightWidget* lightWidget)
{
    Detach();
    lightWidgetTarget = lightWidget;
    if (lightWidgetTarget == nullptr)
    {
        return false;
    }
    const bool hasHost = lightWidgetTarget->GetHostWidget() != nullptr;
    AddLightWidgetRect();
    // The size is watched even without a host, so a later size change tries again to add the
    // rectangle.
    WatchTargetSize();
    return hasHost;
}

bool CTooltipBase::CreateInWindow(IWindow& window)
{
    IWidget* content = window.GetContentWidget();
    return content != nullptr && CreateInWidget(content);
}

void CTooltipBase::UpdateToolTipRect()
{
    // The old rectangle must go first: tag holds one value, and adding would overwrite the one
    // needed for the removal.
    RemoveRect();
    if (widgetTarget != nullptr)
    {
        AddWidgetRect();
    }
    else if (lightWidgetTarget != nullptr)
    {
        AddLightWidgetRect();
    }
}

// RemoveRect and the listener removal both go through the target pointers, so these are cleared
// last.
void CTooltipBase::Detach()
{
    RemoveRect();
    if (widgetTarget != nullptr)
    {
        widgetTarget->GetSizeChangedEventProvider().RemoveListener(&rectListener);
    }
    if (lightWidgetTarget != nullptr)
    {
        lightWidgetTarget->GetSizeChangedEventProvider().RemoveListener(&rectListener);
    }
    widgetTarget = nullptr;
    lightWidgetTarget = nullptr;
}

id CTooltipBase::OnStringForToolTip(id view, NSInteger, NSPoint nativePoint)
{
    Core::C2DPoint point = Private::PointFromView(nativePoint, static_cast<NSView*>(view));
    bool hit = false;
    if (widgetTarget != nullptr)
    {
        hit = widgetTarget->HitTest(point);
    }
    if (lightWidgetTarget != nullptr)
    {
        const Core::C2DPoint corner = lightWidgetTarget->GetPositionInSystemParent();
        const Core::C2DPoint size = lightWidgetTarget->GetSize();
        // The bounds are half-open, and HitTest gets a point relative to the light widget. With
        // corner 10, 5 and size 80 by 20, the point 89, 24 passes and becomes 79, 19, while x = 90
        // is outside.
        if (point.x >= corner.x && point.y >= corner.y && point.x < corner.x + size.x &&
            point.y < corner.y + size.y)
        {
            hit =
                lightWidgetTarget->HitTest(Core::C2DPoint(point.x - corner.x, point.y - corner.y));
        }
    }
    if (!hit)
    {
        return nil;
    }
    // The text is read afresh at each request, which is why OnTextChanged has nothing to do.
    const char* text = textSource != nullptr ? textSource->GetValue() : nullptr;
    // stringWithUTF8String must not be given null, so a missing source or a null text becomes an
    // empty string.
    return NSString::stringWithUTF8String(text != nullptr ? text : "");
}

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
