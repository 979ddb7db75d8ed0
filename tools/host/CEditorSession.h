#pragma once

// One "phaser-host editor" run: makes an instance as render does, opens its editor in a window of
// the size the editor asks for and runs the application's loop; then either draws the window into
// a PNG file or, without one, keeps it on screen (the X11 display back end when ORVEX_DISPLAY is
// "x11") until the time runs out or the process is interrupted.

#include "tools/host/CCommandLine.h"

#include <string>

namespace PhaserHost
{

// False with a one-line reason in error.
bool RunEditor(const CCommandLine& line, std::string& error);

} // namespace PhaserHost
