#pragma once

// A monotonic clock that the test moves by hand. A test executable that compiles
// ManualClock.cpp gets it in place of the host's tick counter, so every elapsed-time watch in it
// (timed links, animations) reads this clock. One tick is one nanosecond.
namespace Orvex::DataModel::Tests
{

void SetClockMs(double ms);
void AdvanceClockMs(double ms);

} // namespace Orvex::DataModel::Tests
