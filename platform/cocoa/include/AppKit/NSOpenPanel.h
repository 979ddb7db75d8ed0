#pragma once

// Open panels: save panels that choose an existing file. Main thread.

#include <AppKit/NSSavePanel.h>

struct NSOpenPanel : NSSavePanel
{
    OBJC_CLASS_VIEW(NSOpenPanel)

    static NSOpenPanel* openPanel();

    // types: extensions without dot, or nil for any file.
    NSInteger runModalForDirectory_file_types(NSString* directory, NSString* file, NSArray* types)
    {
        return objc_msgSend<NSInteger(id, id, id)>(
            this, OBJC_SEL("runModalForDirectory:file:types:"), directory, file, types);
    }
};
