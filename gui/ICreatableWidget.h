#pragma once

// A native widget that makes its own view: inside a parent widget's view, inside the host widget
// of a light widget, or inside a window's content view. Main (GUI) thread only.

#include "gui/IChildCreate.h"
#include "gui/IWidget.h"

namespace Orvex
{
namespace GUI
{

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
public:
    ~ICreatableWidget() override {}
};

} // namespace GUI
} // namespace Orvex
