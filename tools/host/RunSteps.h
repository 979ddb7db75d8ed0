#pragma once

// For tests: the steps of a run at which a test makes a failure happen (an exception, a fault, a
// signal), as it could happen there in a real run. Main thread.

namespace PhaserHost
{

// Called with each step reached; null: nothing is called.
void SetStepHookForTests(void (*hook)(const char* step));

// The steps: "prepared" (the instance is made and the options are applied; nothing is rendered
// yet), "rendering" (a piece of the input has been read), "complete" (every output is written
// and none has replaced its file yet).
void ReachStepForTests(const char* step);

} // namespace PhaserHost
