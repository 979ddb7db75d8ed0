// What drawing a frame may cost: the watch refuses a frame past its bound once, and a frame is
// what one pass of the run loop draws.

#include "core/Core/ICommand.h"
#include "gui/CPaintWatch.h"
#include "tests/support/ThreadCpuTime.h"

#include <CoreFoundation/CFRunLoop.h>
#include <gtest/gtest.h>

namespace
{

using Orvex::GUI::CPaintWatch;

struct CCountingCommand : public virtual Orvex::Core::ICommand
{
    void Execute() override { ++runs; }
    int runs = 0;
};

void Spend(double seconds)
{
    const double start = OrvexTest::ThreadCpuSeconds();
    while (OrvexTest::ThreadCpuSeconds() - start < seconds)
    {
    }
}

// One pass, in which the calls queued meanwhile run (the frame closes).
void RunOnePass()
{
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
}

} // namespace

TEST(PaintWatch, AFramePastItsBoundIsRefusedOnceUntilRearmed)
{
    CPaintWatch watch(0.02);
    CCountingCommand refused;
    watch.SetRefusedCommand(&refused);
    EXPECT_TRUE(watch.Check());
    Spend(0.04);
    EXPECT_FALSE(watch.Check());
    EXPECT_FALSE(watch.Check());
    EXPECT_EQ(1, refused.runs);
    // Refused stays refused in the frames after, until a new tree is watched.
    RunOnePass();
    EXPECT_FALSE(watch.Check());
    EXPECT_TRUE(watch.IsRefused());
    watch.Rearm();
    EXPECT_TRUE(watch.Check());
    EXPECT_TRUE(watch.Check());
    EXPECT_EQ(1, refused.runs);
}

TEST(PaintWatch, EachPassOfTheRunLoopIsAFrameOfItsOwn)
{
    CPaintWatch watch(0.03);
    CCountingCommand refused;
    watch.SetRefusedCommand(&refused);
    // Five frames of 20 ms: 100 ms in all, each within 30 ms.
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_TRUE(watch.Check());
        Spend(0.02);
        EXPECT_TRUE(watch.Check()) << frame;
        RunOnePass();
    }
    EXPECT_EQ(0, refused.runs);
    // A watch gone before its frame closed leaves the queued call nothing to touch.
    {
        CPaintWatch gone(0.03);
        EXPECT_TRUE(gone.Check());
    }
    RunOnePass();
}
