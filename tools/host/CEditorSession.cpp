#include "tools/host/CEditorSession.h"

#include "tools/host/CRenderSession.h"

#include "AAX_Errors.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <Foundation/NSAutoreleasePool.h>
#include <ImageIO/ImageIO.h>

#include <signal.h>

#include <atomic>

namespace PhaserHost
{

namespace
{

const double kDefaultDrawSeconds = 1.0;
// The loop runs in slices so that the editor's size requests and an interruption are seen.
const double kSliceSeconds = 0.05;

std::atomic<bool> interrupted{false};

void OnInterrupt(int)
{
    interrupted.store(true);
}

bool WritePng(NSWindow* window, const std::string& path, std::string& error)
{
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    if (!OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow))
    {
        error = "the editor's window has nothing to draw (an empty size)";
        return false;
    }
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef context =
        CGBitmapContextCreate(data, width, height, 8, bytesPerRow, space,
                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    CGColorSpaceRelease(space);
    CGImageRef image = context != nullptr ? CGBitmapContextCreateImage(context) : nullptr;
    if (context != nullptr)
    {
        CGContextRelease(context);
    }
    if (image == nullptr)
    {
        error = "cannot read the editor's window back";
        return false;
    }
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), CFIndex(path.size()), false);
    CGImageDestinationRef destination =
        url != nullptr ? CGImageDestinationCreateWithURL(url, CFSTR("public.png"), 1, nullptr)
                       : nullptr;
    bool written = false;
    if (destination != nullptr)
    {
        CGImageDestinationAddImage(destination, image, nullptr);
        written = CGImageDestinationFinalize(destination);
        CFRelease(destination);
    }
    if (url != nullptr)
    {
        CFRelease(url);
    }
    CGImageRelease(image);
    if (!written)
    {
        error = "cannot write " + path;
    }
    return written;
}

// Follows the editor's last size request, if it made one since the last look.
void FollowSizeRequests(AAXHost::CHostInstance& instance, NSWindow* window, size_t& seen)
{
    const std::vector<AAX_Point> requests = instance.GetViewSizeRequests();
    if (requests.size() > seen)
    {
        seen = requests.size();
        const AAX_Point& size = requests.back();
        window->setContentSize(NSMakeSize(CGFloat(size.horz), CGFloat(size.vert)));
        window->contentView()->setNeedsDisplay(YES);
    }
}

} // namespace

bool RunEditor(const CCommandLine& line, std::string& error)
{
    CRenderSession session;
    if (!session.Prepare(line, 44100.0, error))
    {
        return false;
    }
    AAXHost::CHostInstance& instance = session.GetInstance();
    NSApplicationLoad();
    NSAutoreleasePool* pool = NSAutoreleasePool::alloc()->init();
    if (!instance.OpenGUI(error))
    {
        pool->drain();
        return false;
    }
    AAX_Point size = {0.0f, 0.0f};
    instance.GetViewSize(size);
    const char* name = line.bundle.c_str();
    NSWindow* window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 100, CGFloat(size.horz), CGFloat(size.vert)),
        NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered, NO);
    window->setReleasedWhenClosed(NO);
    NSString* title = NSString::stringWithUTF8String(name);
    window->setTitle(title);

    bool result = instance.AttachView(window->contentView()) == AAX_SUCCESS;
    if (!result)
    {
        error = "the editor refused the window's view";
    }
    else
    {
        size_t seen = 0;
        FollowSizeRequests(instance, window, seen);
        window->makeKeyAndOrderFront(nil);
        const bool drawing = !line.png.empty();
        const double seconds =
            line.seconds > 0.0 ? line.seconds : (drawing ? kDefaultDrawSeconds : 0.0);
        interrupted.store(false);
        void (*previous)(int) = signal(SIGINT, &OnInterrupt);
        double elapsed = 0.0;
        while (!interrupted.load() && (seconds == 0.0 || elapsed < seconds) &&
               (drawing || window->isVisible()))
        {
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, kSliceSeconds, false);
            elapsed += kSliceSeconds;
            FollowSizeRequests(instance, window, seen);
            instance.DeliverAutomation();
        }
        signal(SIGINT, previous);
        if (drawing)
        {
            window->display();
            result = WritePng(window, line.png, error);
        }
        instance.DetachView();
    }
    instance.CloseGUI();
    window->close();
    window->release();
    pool->drain();
    if (result)
    {
        result = session.SaveChunkOption(line, error);
    }
    session.Close();
    return result;
}

} // namespace PhaserHost
