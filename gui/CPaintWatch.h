#pragma once

// The processor time that drawing one frame of a widget tree may take. A widget whose tree it
// watches (CWidget::SetPaintWatch) checks it before each view and each light widget it draws,
// and after each view, and a plot within its loop over its samples (CBatch); once a frame has taken
// more of the drawing thread's processor time than the bound, the rest of the frame is not drawn,
// nor is anything of the tree afterwards until the watch is rearmed, and the refusal command runs
// once, inside the paint (it may only schedule what follows). A frame is what the run loop's pass
// draws: it opens at the first check and closes when the thread's run loop next runs its queued
// calls, after the pass's drawing. Main (GUI) thread.

#include <time.h>

#include <memory>

namespace Orvex
{
namespace Core
{
class ICommand;
}

namespace GUI
{

class CPaintWatch
{
public:
    explicit CPaintWatch(double boundSeconds);
    ~CPaintWatch();
    CPaintWatch(const CPaintWatch&) = delete;
    CPaintWatch& operator=(const CPaintWatch&) = delete;

    void SetBound(double seconds) { bound = seconds; }
    double GetBound() const { return bound; }
    // Run once when a frame passes the bound, inside the paint; borrowed, may be null.
    void SetRefusedCommand(Core::ICommand* command) { refusedCommand = command; }

    // Whether the tree may go on drawing: false once a frame has passed the bound.
    bool Check();
    bool IsRefused() const { return refused; }
    // Refuses the tree as a frame past the bound does (the refusal command runs, once), for a
    // cost known before it is drawn.
    void Refuse();
    // A new tree to watch (a skin loaded again): draws again, from a new frame.
    void Rearm();

    // The watch of the view being drawn on this thread, for the light widgets it hosts; null
    // outside a watched view's drawing.
    static CPaintWatch* Current();
    // Makes a watch current for the drawing of one view.
    class CScope
    {
    public:
        explicit CScope(CPaintWatch* watch);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        CPaintWatch* previous;
    };

    // A loop that computes one position a step (a plot's samples) reads the watch of the view
    // being drawn at its first step and once every Batch steps after: a check costs about as
    // much as one light position, and a loop of heavy ones stops within a batch of the frame's
    // bound.
    class CBatch
    {
    public:
        static constexpr int Positions = 256;

        CBatch() : watch(Current()) {}
        explicit CBatch(CPaintWatch* watch) : watch(watch) {}
        // Whether the next position may be computed: false once the frame has been refused.
        bool Next()
        {
            if (watch == nullptr || --left > 0)
            {
                return true;
            }
            left = Positions;
            return watch->Check();
        }

    private:
        CPaintWatch* watch;
        int left = 1;
    };

    // What the frames spend: the open frame and where it began, shared with the queued call
    // that closes it, which may run after the watch is gone.
    struct CFrame
    {
        bool open = false;
        double startSeconds = 0;
        double startWallSeconds = 0;
    };

private:
    double ProcessorSeconds() const;
    static double WallSeconds();

    double bound;
    clockid_t clock;
    std::shared_ptr<CFrame> frame;
    bool refused = false;
    Core::ICommand* refusedCommand = nullptr;
};

} // namespace GUI
} // namespace Orvex
