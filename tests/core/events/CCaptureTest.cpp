/*
 * Checks that a capture is a plain on/off state which announces each real change through its begin
 * and end event providers. Listeners are commands bound to member functions, so one capture can
 * drive another.
 */
#include "core/Core/CCapture.h"
#include "core/Core/TCommand.h"

#include <gtest/gtest.h>

using namespace Orvex::Core;

namespace
{

struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

} // namespace

TEST(CCaptureTest, CapturesDoNotNestAndNotifyOnlyOnChange)
{
    CCapture capture;
    CCounter begins, ends;
    TCommand<CCounter> onBegin(&begins, &CCounter::Count);
    TCommand<CCounter> onEnd(&ends, &CCounter::Count);
    capture.GetBeginCaptureEventProvider().AddListener(&onBegin);
    capture.GetEndCaptureEventProvider().AddListener(&onEnd);
    EXPECT_FALSE(capture.IsCaptured());

    capture.EndCapture(); // no capture: no event
    EXPECT_EQ(0, ends.count);

    capture.BeginCapture();
    // The second begin changes nothing and is not counted, so the first EndCapture already ends
    // the capture and the second one is silent too.
    capture.BeginCapture();
    EXPECT_TRUE(capture.IsCaptured());
    capture.EndCapture();
    capture.EndCapture();
    EXPECT_FALSE(capture.IsCaptured());
    EXPECT_EQ(1, begins.count);
    EXPECT_EQ(1, ends.count);
}

TEST(CCaptureTest, CommandsBoundToCaptureDriveIt)
{
    // Viewers forward a parameter's capture events to their own capture this way.
    CCapture source, follower;
    // The commands call the follower's own BeginCapture and EndCapture, so its state follows the
    // source without the source knowing of it.
    TCommand<CCapture> begin(&follower, &CCapture::BeginCapture);
    TCommand<CCapture> end(&follower, &CCapture::EndCapture);
    source.GetBeginCaptureEventProvider().AddListener(&begin);
    source.GetEndCaptureEventProvider().AddListener(&end);
    source.BeginCapture();
    EXPECT_TRUE(follower.IsCaptured());
    source.EndCapture();
    EXPECT_FALSE(follower.IsCaptured());
}
