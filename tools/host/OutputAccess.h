#pragma once

// The access a phaser-host output gets: a replaced file's owner, group, mode, extended
// attributes and access ACL, never widened; a new file what a shell's ">" would give it. Main
// thread.

#include <sys/types.h>

#include <string>

namespace PhaserHost
{

// Gives the temporary file open as descriptor the access of the file named name in folder, or,
// where there is none, the mode a new file would get there.
void CopyAccess(int folder, const std::string& name, int descriptor);

} // namespace PhaserHost
