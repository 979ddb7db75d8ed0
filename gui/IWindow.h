#pragma once

// A top-level window (an NSWindow or NSPanel) with one content widget. Like a widget it keeps
// its state in its own fields until the native window exists. Main (GUI) thread only.

#include "gui/IObject.h"
#include "gui/ISystemObject.h"

namespace Orvex
{
namespace GUI
{

class CDefaultButtonManager;
class IWidget;

class IWindow : public virtual IObject, public virtual ISystemObject
{
public:
    ~IWindow() override {}

    // Null before the native window is made.
    virtual NSWindow* GetNativeWindow() const = 0;
    // Raises the window above normal windows and makes it key.
    virtual void ShowTopmost() = 0;
    // UTF-8; null is the empty title.
    virtual void SetTitle(const char* title) = 0;
    // Valid until the title changes or is read again.
    virtual const char* GetTitle() = 0;
    virtual IWidget* GetContentWidget() = 0;
    // Ownership 1: the window deletes the widget when it is replaced or the window goes away.
    virtual void SetContentWidget(IWidget* widget, int ownership) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    // An Escape key-down closes the window.
    virtual void SetCloseOnEscape(bool closeOnEscape) = 0;
};

} // namespace GUI
} // namespace Orvex
