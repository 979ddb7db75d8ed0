#pragma once

// The keeper of a light-widget tree's keyboard focus and mouse capture, owned by the tree's
// native host; the light widgets reach it through their root (ILightWidget::GetInputManager).
// The widgets it names are borrowed. Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class ILightWidget;

class IInputManager
{
public:
    // Gives the focus to the widget (null: to none), telling the widget that loses it and the
    // one that gains it through their keyboard dispatchers; answers the previous focus.
    virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
    // The widget with the keyboard focus, null for none.
    virtual ILightWidget* GetFocus() const = 0;
    // Stores the capture holder (null releases) and answers the previous one.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCapture() const = 0;
    // Whether the widget holds the capture (true for null when there is no capture).
    virtual bool IsCaptured(ILightWidget* widget) const = 0;
    virtual ~IInputManager() {}
};

} // namespace GUI
} // namespace Orvex
