#pragma once

// The live open and save panels (FilePanelWindow.cpp).

#include <AppKit/NSSavePanel.h>

#include <string>

namespace OrvexCocoa
{

// Runs the panel as a window in the directory (the home folder when it is none) with the file
// name typed in, the files of the types shown (nil or empty: any); true with the chosen path
// when the user confirmed a file, false when cancelled.
bool RunFilePanelWindow(NSSavePanel* panel, bool open, NSString* directory, NSString* file,
                        NSArray* types, std::string& chosen);

} // namespace OrvexCocoa
