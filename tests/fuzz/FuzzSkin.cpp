// Skin texts, as a user downloads them: the bytes as the skin file of a folder that also holds
// the default skin's pictures, through the parser, the model factory and the UI builder into a
// real skin window on the offscreen display, drawn, its model state saved and given back, then
// unloaded. A skin must load or be refused with messages, never crash, hang or exhaust memory.

#include "tests/fuzz/FuzzSupport.h"

#include "SkinEngine/CGUISkinWindow.h"
#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/ui/CSkinUIBuilder.h"
#include "core/Serialization/CMemDataObject.h"
#include "gui/CWidgetAdapter.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CFRunLoop.h>

#include <unistd.h>

#include <string>

using namespace Orvex;

namespace
{

struct CDisplay
{
    CDisplay()
    {
        pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
        OrvexDisplaySetScreenSize(1440, 900);
        window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
            NSMakeRect(100, 100, 400, 300), NSTitledWindowMask, NSBackingStoreBuffered, YES);
        window->setReleasedWhenClosed(NO);
        parent = GUI::FindOrMakeWidgetAdapter(reinterpret_cast<id>(window->contentView()));
        SkinEngine::RegisterSkinUIBuilder();
        // The default skin's pictures, where its own file finds them.
        symlink(ORVEX_SOURCE_DIR "/plugins/data/Skins/default",
                FuzzTests::CScratchFolder::Get().Path("default").c_str());
    }
    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
    GUI::IWidget* parent = nullptr;
};

CDisplay& Display()
{
    static CDisplay display;
    return display;
}

void PumpRunLoop()
{
    for (int i = 0; i < 100; ++i)
    {
        if (CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true) != kCFRunLoopRunHandledSource)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Display();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As large as a skin file may be: depth, text and element counts are reached by the load
    // budget, not by a size cap here.
    if (size > static_cast<size_t>(SkinEngine::CSkinParser::MaxSkinFileSize))
        return 0;
    CDisplay& display = Display();
    const std::string path = FuzzTests::CScratchFolder::Get().Path("skin.xml");
    if (!FuzzTests::WriteFile(path, data, size))
        return 0;
    NSAutoreleasePool* pool = static_cast<NSAutoreleasePool*>(NSAutoreleasePool::alloc()->init());
    auto* skinWindow = new SkinEngine::CGUISkinWindow();
    if (skinWindow->OpenSkin(display.parent, path.c_str(), true))
    {
        display.window->display();
        PumpRunLoop();
        Serialization::CMemDataObject state;
        if (skinWindow->Serialize(state))
            skinWindow->DeSerialize(state);
        display.window->display();
    }
    delete skinWindow;
    PumpRunLoop();
    pool->release();
    return 0;
}
