#pragma once

#include "core/Core/ICommand.h"
#include "gui/IChildCreate.h"
#include "gui/ILightWidget.h"
#include "gui/IWidget.h"

namespace Orvex::SkinEngine
{

// Creation of a native view in a native (GUI::IWidget) or light (GUI::ILightWidget) parent.
template <class P> struct TChildCreateIn;

template <> struct TChildCreateIn<GUI::IWidget>
{
    static bool Create(GUI::IChildCreate& child, GUI::IWidget* parent)
    {
        return child.CreateInWidget(parent);
    }
};

template <> struct TChildCreateIn<GUI::ILightWidget>
{
    static bool Create(GUI::IChildCreate& child, GUI::ILightWidget* parent)
    {
        return child.CreateInLightWidget(parent);
    }
};

// Creates a window (a tooltip) in its parent once the skin has been read. Everything is
// borrowed; the result of the creation is not looked at.
template <class P> class TOpenWindowCommand : public virtual Core::ICommand
{
public:
    TOpenWindowCommand(GUI::IChildCreate* window, P* parent) : window(window), parent(parent) {}

    void Execute() override { TChildCreateIn<P>::Create(*window, parent); }

private:
    GUI::IChildCreate* window;
    P* parent;
};

// Creates a widget's native view in its parent, then stacks it just above the previous native
// sibling (when there is one), so that the stacking order follows the document order.
template <class P> class TOpenWidgetCommand : public virtual Core::ICommand
{
public:
    TOpenWidgetCommand(GUI::IChildCreate* child, GUI::IWidget* widget, P* parent,
                       GUI::IWidget* reference)
        : child(child), widget(widget), parent(parent), reference(reference)
    {
    }

    void Execute() override
    {
        TChildCreateIn<P>::Create(*child, parent);
        if (reference != nullptr && widget != nullptr)
        {
            widget->MoveAbove(reference);
        }
    }

private:
    GUI::IChildCreate* child;
    GUI::IWidget* widget;
    P* parent;
    GUI::IWidget* reference;
};

} // namespace Orvex::SkinEngine
