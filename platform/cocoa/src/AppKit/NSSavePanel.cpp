/*
 * Builds NSSavePanel and its subclass NSOpenPanel, whose modal runs all end in Run. An installed
 * responder answers first; without one the file window runs if panels are live, and otherwise the
 * run counts as cancelled. Each panel keeps its own state struct behind an ivar, while the
 * responder and its context are shared by the process and guarded by responderLock. NSSavePanel
 * must be registered before NSOpenPanel, which inherits its methods and its state.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "FilePanelInternal.h"
#include "PanelsInternal.h"

#include <AppKit/NSOpenPanel.h>
#include <AppKit/NSSavePanel.h>

#include <mutex>
#include <string>

namespace
{

struct PanelState
{
    BOOL treatsPackagesAsDirectories = NO;
    id allowedFileTypes = nil; // retained
    id filename = nil;         // retained
    id directory = nil;        // retained
    id file = nil;             // retained
};

Ivar stateIvar = nullptr;

PanelState& State(id self)
{
    return OrvexCocoa::StateOf<PanelState>(self, stateIvar);
}

// Guards the two values below as a pair, so a run never sees one caller's function with another's
// context.
std::mutex responderLock;
OrvexFilePanelResponder responder = nullptr;
void* responderContext = nullptr;

void Replace(id& slot, id value)
{
    // Retaining before releasing keeps a value alive when it is already in the slot and the slot
    // held the last reference.
    id kept = objc_retain(value);
    objc_release(slot);
    slot = kept;
}

id Init(id self, SEL)
{
    return static_cast<NSWindow*>(self)->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(0, 0, 480, 320), NSTitledWindowMask, NSBackingStoreBuffered, YES);
}

void Dealloc(id self, SEL _cmd)
{
    // The struct holds plain pointers, so its objects are released one by one before it is freed;
    // the superclass's dealloc comes last because self is gone after it.
    PanelState& state = State(self);
    objc_release(state.allowedFileTypes);
    objc_release(state.filename);
    objc_release(state.directory);
    objc_release(state.file);
    OrvexCocoa::FreeState<PanelState>(self, stateIvar);
    OrvexCocoa::SendSuper<void()>(NSSavePanel::classObject(), self, _cmd);
}

void SetTreatsPackages(id self, SEL, BOOL flag)
{
    State(self).treatsPackagesAsDirectories = flag;
}

BOOL TreatsPackages(id self, SEL)
{
    return State(self).treatsPackagesAsDirectories;
}

void SetAllowedFileTypes(id self, SEL, id types)
{
    Replace(State(self).allowedFileTypes, types);
}

id AllowedFileTypes(id self, SEL)
{
    return State(self).allowedFileTypes;
}

id Filename(id self, SEL)
{
    return State(self).filename;
}

void SetFilename(id self, SEL, id path)
{
    Replace(State(self).filename, path);
}

id Directory(id self, SEL)
{
    return State(self).directory;
}

id File(id self, SEL)
{
    return State(self).file;
}

NSInteger Run(id self, id directory, id file)
{
    // Stored before anyone is asked, so a responder can read them back through orvexDirectory and
    // orvexFile.
    Replace(State(self).directory, directory);
    Replace(State(self).file, file);
    OrvexFilePanelResponder answer = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(responderLock);
        answer = responder;
        context = responderContext;
    }
    // Called after the lock is let go: the mutex is not recursive, so a responder that calls
    // OrvexSetFilePanelResponder would otherwise deadlock. Its result is returned as it is, and
    // Run itself leaves filename alone on this path.
    if (answer != nullptr)
    {
        return answer(static_cast<NSSavePanel*>(self), context);
    }
    if (!OrvexCocoa::PanelsAreLive())
    {
        return NSCancelButton;
    }
    std::string chosen;
    // Keeps the panel alive while its window runs, since self is used again afterwards.
    objc_retain(self);
    const bool open = objc_as<NSOpenPanel>(self) != nullptr;
    const bool confirmed = OrvexCocoa::RunFilePanelWindow(
        static_cast<NSSavePanel*>(self), open, static_cast<NSString*>(directory),
        static_cast<NSString*>(file), static_cast<NSArray*>(State(self).allowedFileTypes), chosen);
    if (confirmed)
    {
        // Replace takes its own reference, so the one from alloc is given back. After a cancel,
        // filename keeps its earlier value.
        NSString* path = NSString::alloc()->initWithUTF8String(chosen.c_str());
        Replace(State(self).filename, path);
        objc_release(path);
    }
    objc_release(self);
    return confirmed ? NSOKButton : NSCancelButton;
}

NSInteger RunForDirectoryFile(id self, SEL, id directory, id file)
{
    return Run(self, directory, file);
}

NSInteger RunForDirectoryFileTypes(id self, SEL, id directory, id file, id types)
{
    // The types stay on the panel after the run, and a nil list clears those set before.
    SetAllowedFileTypes(self, nullptr, types);
    return Run(self, directory, file);
}

} // namespace

extern "C" void OrvexSetFilePanelResponder(OrvexFilePanelResponder newResponder, void* context)
{
    std::lock_guard<std::mutex> guard(responderLock);
    responder = newResponder;
    responderContext = context;
}

NSSavePanel* NSSavePanel::savePanel()
{
    return static_cast<NSSavePanel*>(
        static_cast<NSObject*>(NSSavePanel::alloc()->init())->autorelease());
}

NSOpenPanel* NSOpenPanel::openPanel()
{
    return static_cast<NSOpenPanel*>(
        static_cast<NSObject*>(NSOpenPanel::alloc()->init())->autorelease());
}

namespace OrvexCocoa
{

void BuildNSSavePanelClasses()
{
    CClassBuilder builder("NSSavePanel", NSPanel::classObject());
    stateIvar = builder.StateVariable("_orvexSavePanelState");
    builder.Method("init", &Init)
        .Method("dealloc", &Dealloc)
        .Method("setTreatsFilePackagesAsDirectories:", &SetTreatsPackages)
        .Method("treatsFilePackagesAsDirectories", &TreatsPackages)
        .Method("setAllowedFileTypes:", &SetAllowedFileTypes)
        .Method("allowedFileTypes", &AllowedFileTypes)
        .Method("filename", &Filename)
        .Method("orvexSetFilename:", &SetFilename)
        .Method("orvexDirectory", &Directory)
        .Method("orvexFile", &File)
        .Method("runModalForDirectory:file:", &RunForDirectoryFile)
        .Register();
    CClassBuilder open("NSOpenPanel", builder.Get());
    open.Method("runModalForDirectory:file:types:", &RunForDirectoryFileTypes).Register();
}

} // namespace OrvexCocoa
