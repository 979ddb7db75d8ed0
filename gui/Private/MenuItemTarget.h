#pragma once

// The target object of menu items and pop-up lists: its menuItemSelected: runs a command with
// the index of the chosen item in the target's menu. The command and the menu are borrowed.
// Main thread.

#include "core/Core/TArgCommand.h"

#include <AppKit/NSMenu.h>

namespace Orvex
{
namespace GUI
{
namespace Private
{

// The target class of this image, made on first use.
Class GetMenuItemTargetClass();

// A new target (the caller releases it) holding the command and the menu.
id CreateMenuItemTarget(Core::TIArgCommand<int>* command, NSMenu* menu);

void SetMenuItemTargetMenu(id target, NSMenu* menu);

} // namespace Private
} // namespace GUI
} // namespace Orvex
