#pragma once

// Save panels. runModalForDirectory:file: shows the panel modally and answers NSOKButton or
// NSCancelButton; filename is the chosen path. In the offscreen back end the file-panel responder
// below chooses (it may set the chosen path with orvexSetFilename:); without one the panel is
// cancelled at once. Main thread.

#include <AppKit/NSWindow.h>

enum
{
    NSCancelButton = 0,
    NSOKButton = 1
};

struct NSSavePanel : NSPanel
{
    OBJC_CLASS_VIEW(NSSavePanel)

    static NSSavePanel* savePanel();

    void setTreatsFilePackagesAsDirectories(BOOL flag)
    {
        objc_msgSend<void(BOOL)>(this, OBJC_SEL("setTreatsFilePackagesAsDirectories:"), flag);
    }
    BOOL treatsFilePackagesAsDirectories()
    {
        return objc_msgSend<BOOL()>(this, OBJC_SEL("treatsFilePackagesAsDirectories"));
    }
    // An array of extensions without dot, or nil for any.
    void setAllowedFileTypes(NSArray* types)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("setAllowedFileTypes:"), types);
    }
    NSArray* allowedFileTypes()
    {
        return static_cast<NSArray*>(objc_msgSend<id()>(this, OBJC_SEL("allowedFileTypes")));
    }
    NSInteger runModalForDirectory_file(NSString* directory, NSString* file)
    {
        return objc_msgSend<NSInteger(id, id)>(this, OBJC_SEL("runModalForDirectory:file:"),
                                               directory, file);
    }
    // The chosen path (nil before a file was chosen).
    NSString* filename()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("filename")));
    }

    // Ours: what the last run was given (nil before a run; empty strings stay empty).
    NSString* orvexDirectory()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("orvexDirectory")));
    }
    NSString* orvexFile()
    {
        return static_cast<NSString*>(objc_msgSend<id()>(this, OBJC_SEL("orvexFile")));
    }
    void orvexSetFilename(NSString* path)
    {
        objc_msgSend<void(id)>(this, OBJC_SEL("orvexSetFilename:"), path);
    }
};

extern "C"
{
    // Stand-in extension: answers a file panel's modal run (NSOKButton or NSCancelButton).
    typedef NSInteger (*OrvexFilePanelResponder)(NSSavePanel* panel, void* context);
    void OrvexSetFilePanelResponder(OrvexFilePanelResponder responder, void* context);
}
