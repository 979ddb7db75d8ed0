#pragma once

// A tooltip showing the text of a text source as the platform's tooltip over a widget, over the
// content widget of a window, or over a light widget (in its host's view). The platform draws it;
// the tooltip registers one rectangle of the target's view with its owner object, answers the
// text when the platform asks for it at a point of the target, and follows the target's size.
// It is attached to at most one target: each CreateIn... detaches it first. The text source and
// the targets are borrowed: the source must outlive the tooltip, a target its attachment. Font,
// colours, delay, show time and show-on-click are accepted and not used (the platform's look and
// timing). Main (GUI) thread.

#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/CColor.h"
#include "gui/IChildCreate.h"

#include <Foundation/NSGeometry.h>
#include <Foundation/NSObjCRuntime.h>
#include <objc/objc.h>

namespace Orvex
{
namespace Graphics
{
class IFont;
}

namespace GUI
{

class ILightWidget;
class IWidget;
class IWindow;

namespace Widgets
{

class CTooltipBase : public virtual IChildCreate
{
public:
    // With balloon, the platform draws the tooltip as a balloon instead of the plain box.
    CTooltipBase(Core::TIConstValue<const char*>* text, bool balloon);
    // Stops listening to the text, deletes the font, detaches, releases the owner object.
    ~CTooltipBase() override;
    CTooltipBase(const CTooltipBase&) = delete;
    CTooltipBase& operator=(const CTooltipBase&) = delete;

    // In the light widget's host view, over the light widget's visible part; false (and no
    // rectangle) without a host widget.
    bool CreateInLightWidget(ILightWidget* lightWidget) override;
    // Over the whole widget.
    bool CreateInWidget(IWidget* widget) override;
    // Over the window's content widget; false without one.
    bool CreateInWindow(IWindow& window) override;

    void SetFont(const Graphics::IFont& font);
    void SetBackgroundColor(const Graphics::CColor&) {}
    void SetTextColor(const Graphics::CColor&) {}
    void SetDelay(int) {}
    void SetShowTime(int) {}
    void SetShowOnClick(bool) {}

    bool IsBalloon() const { return balloon; }
    // The native tag of the current rectangle (-1 before the first one).
    NSInteger GetTag() const { return tag; }
    // The owner's view:stringForToolTip:point:userData: for a point of the view: the text when
    // the point hits the target, else nil.
    id OnStringForToolTip(id view, NSInteger tag, NSPoint point);

    // The owner class of this image (built and registered on first use).
    static Class GetOwnerClass();

protected:
    // Removes the rectangle and stops following the targets' sizes; forgets both targets.
    void Detach();
    // The rectangle listener: registers the rectangle again for the target's new size.
    void UpdateToolTipRect();
    void OnTextChanged() {}

    Core::TIConstValue<const char*>* textSource; // borrowed
    Graphics::IFont* font;                       // owned
    IWidget* widgetTarget;                       // borrowed
    ILightWidget* lightWidgetTarget;             // borrowed
    Core::TCommand<CTooltipBase> textListener;
    Core::TCommand<CTooltipBase> rectListener;
    NSInteger tag;
    id owner; // owned (released by the destructor)
    const bool balloon;

private:
    void WatchTargetSize();
    void RemoveRect();
    void AddWidgetRect();
    void AddLightWidgetRect();
    // The view the rectangle belongs to: the widget target's, or the light widget's host's.
    id TargetView() const;
};

} // namespace Widgets
} // namespace GUI
} // namespace Orvex
