// A loadable image holding the toolkit's run-time class code.

#include "gui/RuntimeClasses.h"

#include <AppKit/NSView.h>

extern "C" __attribute__((visibility("default"))) const char* ImageClassPrefix()
{
    return Orvex::GUI::GetImageClassPrefix();
}

// The image's class for the base name over NSView, built on first use.
extern "C" __attribute__((visibility("default"))) Class ImageViewClass(const char* baseName)
{
    return Orvex::GUI::FindOrBuildRuntimeClass(
        NSView::classObject(), baseName,
        [](Class superclass, const char* name)
        { return Orvex::GUI::AllocateRuntimeClass(name, class_getName(superclass)); });
}
