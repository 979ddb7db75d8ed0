#pragma once

// The modal runs this library starts (a window's RunModal, the file dialogs, the alerts, a
// pop-up menu's tracking), each with the window it runs over, so that what runs over a window
// its editor leaves can be ended (EndModalRunsOver in PlatformServices.h). Main thread.

struct NSMenu;
struct NSWindow;

namespace Orvex
{
namespace GUI
{
namespace Private
{

class CModalRun
{
public:
    // A run over the owner (its parent windows count too): a null owner is the key window. A
    // menu's run names its menu, which its end cancels; any other run is ended by aborting the
    // innermost modal session.
    explicit CModalRun(NSWindow* owner, NSMenu* menu = nullptr);
    // An enclosing run that was ended meanwhile is ended in turn, now that this one has
    // returned into it.
    ~CModalRun();
    CModalRun(const CModalRun&) = delete;
    CModalRun& operator=(const CModalRun&) = delete;

    // Whether the run is not to start at all: one round it is ending already.
    bool Ended() const { return ending; }

    // Ends the runs over the window and every run started inside one of them.
    static void EndRunsOver(NSWindow* window);
    // The call now, or once every run has returned and the loop is back in its default mode.
    static void After(void (*call)(void*), void* data);

private:
    void End();

    long ownerNumber; // the owner's window number, 0 for none
    NSMenu* menu;
    bool ending;
};

} // namespace Private
} // namespace GUI
} // namespace Orvex
