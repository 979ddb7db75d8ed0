#pragma once

// A window that makes its own native window, free or attached to a parent window. Main (GUI)
// thread only.

#include "gui/IChildCreate.h"
#include "gui/IWindow.h"

struct NSWindow;

namespace Orvex
{
namespace GUI
{

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate
{
public:
    ~ICreatableWindow() override {}

    // Makes the native window (an existing one is closed first), attached to the parent window
    // when there is one; false when it could not be made or its creation was refused.
    virtual bool Create(NSWindow* parent) = 0;
};

} // namespace GUI
} // namespace Orvex
