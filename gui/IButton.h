#pragma once

// A push button: it can be its window's default button (the one Return presses) and be pressed
// by code. Main (GUI) thread.

#include "gui/IWidget.h"

namespace Orvex
{
namespace GUI
{

class IButton : public virtual IWidget
{
public:
    ~IButton() override {}

    virtual void SetDefault(bool isDefault) = 0;
    // Presses the button as a click would, running its action.
    virtual void Click() = 0;
};

} // namespace GUI
} // namespace Orvex
