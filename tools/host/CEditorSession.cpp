#include "tools/host/CEditorSession.h"

#include "tools/host/CRenderSession.h"
#include "tools/host/CSignalCleanup.h"
#include "tools/host/EditorLibrary.h"
#include "tools/host/FileAccess.h"
#include "tools/host/MemoryWatch.h"
#include "tools/host/MessageText.h"
#include "tools/host/RunSteps.h"
#include "tools/host/StateFiles.h"

#include "platform/aax/host/CHostCollection.h"

#include "AAX_Errors.h"

#include <AppKit/AppKit.h>
#include <AppKit/OrvexDisplay.h>
#include <CoreFoundation/CoreFoundation.h>
#include <CoreGraphics/CoreGraphics.h>
#include <Foundation/NSAutoreleasePool.h>
#include <ImageIO/ImageIO.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace PhaserHost
{

namespace
{

// Drawn to a file without --seconds: the loop runs until a pass finds nothing to do, at most this.
const double kDefaultDrawSeconds = 1.0;
// ... and with the passes that took long, at most this (the editor's frame bound is 3 s of
// processor time, 30 s unoptimised, and drawing the fallbacks of a skin refused for it takes
// more passes).
const double kLongestDrawSeconds = 90.0;
// A pass of RunUntilIdle that took longer than this does not count against its time.
const double kSliceSeconds = 0.05;
// What is left of a run's time when it ended a moment early.
const double kLeftOverSeconds = 0.001;
// A run without an end: the loop sleeps until something wakes it.
const double kForeverSeconds = 1.0e10;

// Set when the time runs out. While it is set, or once a signal has asked the tool to end
// (Ctrl-C, kill, the terminal closing), every modal run (a dialog, a panel, an alert) and menu is
// ended, so that the editor's loop comes back and closes the editor.
std::atomic<bool> timeUp{false};
CFAbsoluteTime deadline = 0; // main thread; 0: none
// Set when the X server the editor showed on has gone: nobody can see or close the window any
// more, so the run ends as if it had been closed, and fails.
bool displayLost = false; // main thread

bool Ending()
{
    displayLost = displayLost || OrvexDisplayLost();
    return timeUp.load() || CSignalCleanup::GetSignal() != 0 || displayLost;
}

void EndModalRunsWhenQuitting()
{
    if (deadline > 0 && CFAbsoluteTimeGetCurrent() >= deadline)
    {
        timeUp.store(true);
    }
    if (Ending())
    {
        OrvexDisplayEndModalRuns();
    }
}

// Nothing polls: the loop sleeps until an event, a wake or a timer that is due. A signal wakes
// it (the handler interrupts its sleep, and the signal watcher wakes it as well), a lost display
// wakes it from the display's reader, and the time ends by a timer at the deadline. After every
// pass, in every common mode (modal runs and menu tracking too), the loop looks whether the run
// ends.
void LookAfterPass(CFRunLoopObserverRef, CFRunLoopActivity, void*)
{
    EndModalRunsWhenQuitting();
}

void EndAtDeadline(CFRunLoopTimerRef, void*)
{
    EndModalRunsWhenQuitting();
}

CFRunLoopRef wokenLoop = nullptr; // set before the signal watcher may use it

void WakeOnSignal()
{
    CFRunLoopWakeUp(wokenLoop);
}

// What a default-mode pass of Run leaves for the host: the editor's size requests and its
// automation; and the run ends once the window is closed or the editor is to end.
struct CPassFollower
{
    AAXHost::CHostInstance* instance;
    NSWindow* window;
    size_t* seen;
};

// Drawn into a file, the editor has nobody to show an alert to (a skin that did not load, say):
// what it says goes to stderr as a warning, and its first button answers it, as it would at once.
// The warnings are said when the editor has closed: a run in which memory ran out ends in that
// one line instead, as what the alerts said followed from it (a skin that did not load because
// its reader ran out of memory).
std::vector<std::string> alertLines; // main thread

NSInteger ReportAlert(NSAlert* alert, void*)
{
    std::string text;
    for (NSString* part : {alert->messageText(), alert->informativeText()})
    {
        const char* utf8 = part != nullptr ? part->UTF8String() : nullptr;
        if (utf8 != nullptr && *utf8 != '\0')
        {
            text += (text.empty() ? "" : ": ") + std::string(utf8);
        }
    }
    // Escaped whole when said, as every line is: a line feed in a file's name reads apart from
    // a space.
    alertLines.push_back("warning: the editor showed an alert: " + text);
    return NSAlertFirstButtonReturn;
}

void SayAlerts()
{
    std::vector<std::string> lines;
    lines.swap(alertLines);
    if (AllocationFailed())
    {
        return;
    }
    for (const std::string& line : lines)
    {
        PrintMessage(stderr, line);
    }
}

// Draws the window into path (the output's temporary file, in folder); error names shownPath.
bool WritePng(NSWindow* window, const std::string& path, const std::string& folder,
              const std::string& shownPath, std::string& error)
{
    void* data = nullptr;
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    if (!OrvexWindowGetBackingStore(window, &data, &width, &height, &bytesPerRow))
    {
        error = "the editor's window has nothing to draw (an empty size: no skin loaded)";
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
        // The window's pixels are there: what failed is the memory for their copy.
        NoteAllocationFailed();
        error = "out of memory";
        return false;
    }
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        nullptr, reinterpret_cast<const UInt8*>(path.c_str()), CFIndex(path.size()), false);
    CGImageDestinationRef destination =
        url != nullptr ? CGImageDestinationCreateWithURL(url, CFSTR("public.png"), 1, nullptr)
                       : nullptr;
    bool written = false;
    int code = 0;
    if (destination != nullptr)
    {
        CGImageDestinationAddImage(destination, image, nullptr);
        errno = 0;
        written = CGImageDestinationFinalize(destination);
        code = errno;
        CFRelease(destination);
    }
    if (url != nullptr)
    {
        CFRelease(url);
    }
    CGImageRelease(image);
    if (!written)
    {
        // The encoder writes the file itself: a write the system refused left its reason.
        struct statvfs space
        {
        };
        if (code != ENOSPC && code != EDQUOT && code != EFBIG && code != EIO && code != EROFS &&
            statvfs(folder.empty() ? "." : folder.c_str(), &space) == 0 && space.f_bavail == 0)
        {
            code = ENOSPC;
        }
        const bool refused =
            code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO || code == EROFS;
        error = "cannot write " + shownPath + ": " +
                (refused ? PhaserHost::SystemText(code)
                         : std::string("the picture could not be encoded"));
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

void FollowPass(CFRunLoopObserverRef, CFRunLoopActivity, void* info)
{
    CPassFollower& follower = *static_cast<CPassFollower*>(info);
    FollowSizeRequests(*follower.instance, follower.window, *follower.seen);
    follower.instance->DeliverAutomation();
    if (!follower.window->isVisible() || Ending())
    {
        CFRunLoopStop(CFRunLoopGetCurrent());
    }
}

// The window is named after the plug-in: its full name, which its MIDI input carries (the
// effect's names are shortened for a host's narrow displays), else its longest name, else the
// bundle's.
std::string WindowTitle(const AAXHost::CHostInstance& instance, const CCommandLine& line)
{
    const AAXHost::CHostEffectDescriptor* effect = instance.GetEffect();
    std::string title;
    if (effect == nullptr)
    {
        return line.bundle;
    }
    for (const AAXHost::CHostComponentDescriptor* component : effect->GetComponents())
    {
        for (const AAXHost::CFieldDescription& field : component->GetFields())
        {
            if (title.empty() && field.kind == AAXHost::EFieldKind::MIDINode &&
                field.midiType == AAX_eMIDINodeType_LocalInput && !field.name.empty())
            {
                title = field.name;
            }
        }
    }
    for (const std::string& name : effect->GetNames())
    {
        title = name.size() > title.size() ? name : title;
    }
    return title.empty() ? line.bundle : title;
}

} // namespace

CEditorSession::CEditorSession() = default;

CEditorSession::~CEditorSession()
{
    // An editor left without Close (a failure, an exception on its way out) writes no output;
    // what is still open is closed, and nothing thrown meanwhile ends the process.
    opened = false;
    try
    {
        std::string ignored;
        Close(ignored);
    }
    catch (...)
    {
    }
}

bool CEditorSession::Open(const CCommandLine& commandLine, std::string& error)
{
    line = commandLine;
    // The picture and the chunk file are checked before the editor runs, and written together
    // when it closes.
    if ((!line.png.empty() && !pngOutput.Check(line.png, error)) ||
        (!line.saveChunk.empty() && !chunkOutput.Check(line.saveChunk, error)))
    {
        return false;
    }
    if (!line.png.empty() && !line.saveChunk.empty() && pngOutput.NamesSameFile(chunkOutput))
    {
        error = "--png and --save-chunk name the same file, " + line.png;
        return false;
    }
    ReportLockProblems(
        {line.png.empty() ? nullptr : &pngOutput, line.saveChunk.empty() ? nullptr : &chunkOutput},
        stderr);
    session = std::make_unique<CRenderSession>();
    if (!session->Prepare(line, 44100.0, error) ||
        !session->GetReadFiles().CheckOutputsReadNothing(
            line.png.empty() ? nullptr : &pngOutput,
            line.saveChunk.empty() ? nullptr : &chunkOutput, error))
    {
        session.reset();
        return false;
    }
    // Without its editor library the instance has no editor, and the window would open empty.
    std::string libraryPath;
    switch (LoadEditorLibrary(session->GetModulePath(), libraryPath, error))
    {
    case EEditorLibrary::Loaded:
        break;
    case EEditorLibrary::Missing:
        error = "the bundle has no editor library (" + libraryPath +
                " is missing): it has no editor";
        session.reset();
        return false;
    case EEditorLibrary::Failed:
        session.reset();
        return false;
    }
    AAXHost::CHostInstance& instance = session->GetInstance();
    NSApplicationLoad();
    pool = NSAutoreleasePool::alloc()->init();
    if (!line.png.empty())
    {
        OrvexDisplaySetAlertResponder(&ReportAlert, nullptr);
    }
    if (!instance.OpenGUI(error))
    {
        Close(error);
        return false;
    }
    guiOpen = true;
    AAX_Point size = {0.0f, 0.0f};
    instance.GetViewSize(size);
    window = NSWindow::alloc()->initWithContentRect_styleMask_backing_defer(
        NSMakeRect(100, 100, CGFloat(size.horz), CGFloat(size.vert)),
        NSTitledWindowMask | NSClosableWindowMask, NSBackingStoreBuffered, NO);
    window->setReleasedWhenClosed(NO);
    window->setTitle(NSString::stringWithUTF8String(WindowTitle(instance, line).c_str()));
    if (instance.AttachView(window->contentView()) != AAX_SUCCESS)
    {
        error = "the editor refused the window's view";
        Close(error);
        return false;
    }
    viewAttached = true;
    FollowSizeRequests(instance, window, sizeRequestsSeen);
    // Where a new window goes: the window manager's choice, centred without one.
    window->center();
    window->makeKeyAndOrderFront(nil);
    opened = true;
    return true;
}

bool CEditorSession::Run(double seconds)
{
    if (window == nullptr)
    {
        return false;
    }
    AAXHost::CHostInstance& instance = session->GetInstance();
    CPassFollower follower = {&instance, window, &sizeRequestsSeen};
    CFRunLoopObserverContext context = {0, &follower, nullptr, nullptr, nullptr};
    // Before the display observer, so that a size followed is drawn in the same pass.
    CFRunLoopObserverRef observer = CFRunLoopObserverCreate(
        nullptr, kCFRunLoopBeforeWaiting | kCFRunLoopExit, true, 0, &FollowPass, &context);
    CFRunLoopAddObserver(CFRunLoopGetMain(), observer, kCFRunLoopDefaultMode);
    const CFAbsoluteTime end = CFAbsoluteTimeGetCurrent() + std::max(seconds, 0.0);
    do
    {
        const double left = std::max(end - CFAbsoluteTimeGetCurrent(), 0.0);
        CFRunLoopRunInMode(kCFRunLoopDefaultMode, left, false);
    } while (end - CFAbsoluteTimeGetCurrent() > kLeftOverSeconds && window->isVisible() &&
             !Ending());
    CFRunLoopObserverInvalidate(observer);
    CFRelease(observer);
    FollowSizeRequests(instance, window, sizeRequestsSeen);
    instance.DeliverAutomation();
    return window->isVisible();
}

bool CEditorSession::RunUntilIdle(double seconds)
{
    if (window == nullptr)
    {
        return false;
    }
    AAXHost::CHostInstance& instance = session->GetInstance();
    const CFAbsoluteTime start = CFAbsoluteTimeGetCurrent();
    CFAbsoluteTime end = start + std::max(seconds, 0.0);
    // A pass draws as it ends, and what it draws may post work of its own (a skin refused for
    // what its frame took falls back): idle is a pass that found nothing after another one did.
    // A pass that took long (a frame slow to draw) does not count against the time, up to
    // kLongestDrawSeconds in all, so that what its drawing posted still runs.
    int idlePasses = 0;
    while (window->isVisible() && CFAbsoluteTimeGetCurrent() < end)
    {
        const size_t requests = sizeRequestsSeen;
        const CFAbsoluteTime passStart = CFAbsoluteTimeGetCurrent();
        const CFRunLoopRunResult result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
        const double took = CFAbsoluteTimeGetCurrent() - passStart;
        if (took > kSliceSeconds)
        {
            end = std::min(end + took, start + kLongestDrawSeconds);
        }
        FollowSizeRequests(instance, window, sizeRequestsSeen);
        instance.DeliverAutomation();
        if (result == kCFRunLoopRunHandledSource || requests != sizeRequestsSeen)
        {
            idlePasses = 0;
        }
        else if (++idlePasses == 2)
        {
            break;
        }
    }
    // Stopped by the cap with work still to do: what is on screen is not what the editor draws.
    drawingCapped = drawingCapped ||
                    (idlePasses < 2 && window->isVisible() && end >= start + kLongestDrawSeconds);
    return window->isVisible();
}

bool CEditorSession::DrawSettled(std::string& error)
{
    window->display();
    // What the drawing queued runs before the picture is taken (a skin refused for what its frame
    // took falls back to the next one), and what that changes is drawn as the passes end.
    RunUntilIdle(kDefaultDrawSeconds);
    if (drawingCapped)
    {
        error = "the editor was still drawing when the " +
                std::to_string(static_cast<int>(kLongestDrawSeconds)) +
                " s cap of drawing for --png ran out (a frame, or the skins it fell back to, took "
                "that long): no picture written";
        return false;
    }
    return true;
}

AAXHost::CHostInstance& CEditorSession::GetInstance()
{
    return session->GetInstance();
}

bool CEditorSession::Close(std::string& error)
{
    if (session == nullptr)
    {
        return true;
    }
    AAXHost::CHostInstance& instance = session->GetInstance();
    bool result = true;
    // An interrupted run changes no output.
    if (CSignalCleanup::GetSignal() != 0)
    {
        opened = false;
    }
    if (window != nullptr && viewAttached && opened && !line.png.empty())
    {
        result = DrawSettled(error) && pngOutput.Create(line.png, error) &&
                 WritePng(window, pngOutput.GetTemporaryPath(),
                          pngOutput.GetTarget().substr(
                              0, pngOutput.GetTarget().find_last_of('/') + 1),
                          line.png, error) &&
                 pngOutput.Finish(error);
    }
    if (viewAttached)
    {
        instance.DetachView();
        viewAttached = false;
    }
    if (guiOpen)
    {
        instance.CloseGUI();
        guiOpen = false;
    }
    if (window != nullptr)
    {
        window->close();
        window->release();
        window = nullptr;
    }
    if (pool != nullptr)
    {
        pool->drain();
        pool = nullptr;
    }
    // What the editor changed last (a knob turned in the pass that found the display gone) is
    // still queued for the instance: delivered before its state is saved.
    instance.DeliverAutomation();
    if (result && opened && !line.saveChunk.empty())
    {
        result = WriteChunkFile(instance, chunkOutput, error);
    }
    if (result && opened && (!line.png.empty() || !line.saveChunk.empty()))
    {
        ReachStepForTests("complete");
        result = session->GetReadFiles().CommitOutputs(
            line.png.empty() ? nullptr : &pngOutput,
            line.saveChunk.empty() ? nullptr : &chunkOutput, error);
    }
    pngOutput.Discard();
    chunkOutput.Discard();
    opened = false;
    if (!line.png.empty())
    {
        OrvexDisplaySetAlertResponder(nullptr, nullptr);
    }
    session->Close();
    session.reset();
    return result;
}

bool RunEditor(const CCommandLine& line, std::string& error)
{
    const bool drawing = !line.png.empty();
    const double seconds =
        line.seconds > 0.0 ? line.seconds : (drawing ? kDefaultDrawSeconds : 0.0);
    // The time and the signals end modal runs from the start: the editor may show an alert while
    // it opens (a skin that did not load), and that alert must not outlast them either.
    timeUp.store(false);
    displayLost = false;
    deadline = line.seconds > 0.0 ? CFAbsoluteTimeGetCurrent() + line.seconds : 0;
    wokenLoop = CFRunLoopGetMain();
    CSignalCleanup::SetSignalNotice(&WakeOnSignal);
    CFRunLoopObserverRef quitCheck = CFRunLoopObserverCreate(
        nullptr, kCFRunLoopBeforeWaiting | kCFRunLoopExit, true, 0, &LookAfterPass, nullptr);
    CFRunLoopAddObserver(CFRunLoopGetMain(), quitCheck, kCFRunLoopCommonModes);
    CFRunLoopTimerRef deadlineTimer = nullptr;
    const auto setDeadline = [&]
    {
        if (deadlineTimer != nullptr)
        {
            CFRunLoopTimerInvalidate(deadlineTimer);
            CFRelease(deadlineTimer);
            deadlineTimer = nullptr;
        }
        if (deadline > 0)
        {
            deadlineTimer =
                CFRunLoopTimerCreate(nullptr, deadline, 0, 0, 0, &EndAtDeadline, nullptr);
            CFRunLoopAddTimer(CFRunLoopGetMain(), deadlineTimer, kCFRunLoopCommonModes);
        }
    };
    setDeadline();
    const auto endChecks = [&]
    {
        CSignalCleanup::SetSignalNotice(nullptr);
        CFRunLoopObserverInvalidate(quitCheck);
        CFRelease(quitCheck);
        deadline = 0;
        setDeadline();
    };
    alertLines.clear();
    // Said once the editor is closed, whatever way it ends.
    struct CAlertsSaid
    {
        ~CAlertsSaid() { SayAlerts(); }
    } alertsSaid;
    CEditorSession editor;
    if (!editor.Open(line, error))
    {
        endChecks();
        return false;
    }
    // The editor's time runs from when it is open.
    if (line.seconds > 0.0 && !timeUp.load())
    {
        deadline = CFAbsoluteTimeGetCurrent() + line.seconds;
        setDeadline();
    }
    // Shown, the editor runs until its window is closed; drawn, for its time, or without one
    // until it has drawn what it opened with.
    const CFAbsoluteTime end = CFAbsoluteTimeGetCurrent() + seconds;
    if (drawing && line.seconds <= 0.0)
    {
        editor.RunUntilIdle(seconds);
    }
    while (!Ending() && (seconds == 0.0 || CFAbsoluteTimeGetCurrent() < end) &&
           !(drawing && line.seconds <= 0.0))
    {
        const double left =
            seconds == 0.0 ? kForeverSeconds : std::max(end - CFAbsoluteTimeGetCurrent(), 0.0);
        if (!editor.Run(left) && !drawing)
        {
            break;
        }
    }
    endChecks();
    const bool closed = editor.Close(error);
    if (displayLost)
    {
        // What the user changed is in the outputs: they were written as on a normal close.
        error = closed ? "the connection to the X display was lost; the editor was closed and "
                         "its outputs written"
                       : "the connection to the X display was lost, and " + error;
        return false;
    }
    return closed;
}

} // namespace PhaserHost
