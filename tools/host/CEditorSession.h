#pragma once

// One "phaser-host editor" run: makes an instance as render does, opens its editor in a window
// named after the plug-in, of the size the editor asks for, and runs the application's loop; then
// either draws the window into a PNG file or, without one, keeps it on screen (the X11 display back
// end when ORVEX_DISPLAY is "x11") until its window is closed, the time (when given) runs out or
// the process is interrupted.

#include "tools/host/CCommandLine.h"
#include "tools/host/COutputFile.h"

#include <memory>
#include <string>

struct NSAutoreleasePool;
struct NSWindow;

namespace AAXHost
{
class CHostInstance;
}

namespace PhaserHost
{

class CRenderSession;

// The steps of a run, for the run itself and for tests that drive a live editor. Main thread.
class CEditorSession
{
public:
    CEditorSession();
    CEditorSession(const CEditorSession&) = delete;
    CEditorSession& operator=(const CEditorSession&) = delete;
    // Closes what is still open, ignoring failures, and writes no output: only Close does.
    ~CEditorSession();

    // Prepares the instance as render does, opens its editor in a window and shows it. False
    // with a one-line reason in error.
    bool Open(const CCommandLine& line, std::string& error);
    // Runs the application's loop for the time (one pass at the least), following the editor's
    // size requests and delivering its automation to the instance. False once the window has
    // been closed (by its close box, say).
    bool Run(double seconds);
    // Runs the loop's passes until two in a row find nothing to do (what the editor opened with
    // is drawn, and what drawing it posted has run), at most for the time. False once the window
    // has been closed.
    bool RunUntilIdle(double seconds);
    // Draws the window into the line's PNG file (when it names one), closes the editor, saves
    // the chunk when the line asks for it and lets the instance and the bundle go. The picture
    // and the chunk file replace what was there only when both are written. False with a reason
    // in error.
    bool Close(std::string& error);

    NSWindow* GetWindow() const { return window; }
    AAXHost::CHostInstance& GetInstance();

private:
    // Draws the window and runs the loop until idle, so that what the drawing queued has run
    // and the picture shows what the editor settled on. False, naming the cap, when the drawing
    // ran past kLongestDrawSeconds (here or in an earlier RunUntilIdle).
    bool DrawSettled(std::string& error);

    CCommandLine line;
    COutputFile pngOutput;
    COutputFile chunkOutput;
    std::unique_ptr<CRenderSession> session;
    NSAutoreleasePool* pool = nullptr;
    NSWindow* window = nullptr;
    bool opened = false;
    bool guiOpen = false;
    bool viewAttached = false;
    size_t sizeRequestsSeen = 0;
    // RunUntilIdle stopped at the cap of drawing with work left.
    bool drawingCapped = false;
};

// False with a one-line reason in error.
bool RunEditor(const CCommandLine& line, std::string& error);

} // namespace PhaserHost
