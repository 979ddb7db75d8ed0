#pragma once

// Creation of a native object as the child of something: inside the host widget of a light
// widget (at the light widget's position), inside a widget's view, or inside a window's content
// view. False when there is nothing to create it in or the creation fails. Main (GUI) thread.

namespace Orvex
{
namespace GUI
{

class ILightWidget;
class IWidget;
class IWindow;

class IChildCreate
{
public:
    virtual bool CreateInLightWidget(ILightWidget* parent) = 0;
    virtual bool CreateInWidget(IWidget* parent) = 0;
    virtual bool CreateInWindow(IWindow& window) = 0;
    virtual ~IChildCreate() {}
};

} // namespace GUI
} // namespace Orvex
