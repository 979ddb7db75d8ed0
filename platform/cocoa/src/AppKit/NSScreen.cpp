/*
 * Presents one main screen, whose frame is shared state behind screenLock and starts at 1440 by
 * 900. OrvexDisplaySetScreenSize replaces it, and both frame methods read it through
 * MainScreenFrame.
 */
#include "../CocoaInternal.h"
#include "../Foundation/FoundationInternal.h"
#include "AppKitInternal.h"

#include "X11Display.h"

#include <AppKit/NSScreen.h>
#include <AppKit/OrvexDisplay.h>

#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{

std::mutex screenLock;
NSRect screenFrame = {{0, 0}, {1440, 900}};

const CGFloat kMenuBarHeight = 22;

NSRect Frame(id, SEL)
{
    return OrvexCocoa::MainScreenFrame();
}

NSRect VisibleFrame(id, SEL)
{
    NSRect frame = OrvexCocoa::MainScreenFrame();
    // The height shrinks while the origin stays, so the strip comes off the top: 900 becomes 878.
    // A screen no taller than the bar gives 0.
    frame.size.height = frame.size.height > kMenuBarHeight ? frame.size.height - kMenuBarHeight : 0;
    return frame;
}

NSScreen* TheScreen()
{
    static NSScreen* screen = NSScreen::alloc()->init();
    return screen;
}

} // namespace

NSArray* NSScreen::screens()
{
    return OrvexCocoa::MakeArray(std::vector<id>{TheScreen()});
}

NSScreen* NSScreen::mainScreen()
{
    return TheScreen();
}

void OrvexDisplaySetScreenSize(CGFloat width, CGFloat height)
{
    std::lock_guard<std::mutex> guard(screenLock);
    screenFrame = NSMakeRect(0, 0, width, height);
}

namespace OrvexCocoa
{

NSRect MainScreenFrame()
{
    // With a live display the screen is the X server's: asked once, on the main thread.
    static bool asked = false;
    // On Linux the two ids match only on the main thread; other threads take the stored frame as
    // it is.
    if (!asked && syscall(SYS_gettid) == getpid())
    {
        // Set before the call, so a nested MainScreenFrame does not ask again.
        asked = true;
        X11DisplayActive();
    }
    std::lock_guard<std::mutex> guard(screenLock);
    return screenFrame;
}

void BuildNSScreenClass()
{
    CClassBuilder builder("NSScreen", NSObject::classObject());
    builder.Method("frame", &Frame).Method("visibleFrame", &VisibleFrame).Register();
}

} // namespace OrvexCocoa
