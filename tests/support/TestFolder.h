#pragma once

#include <string>

namespace OrvexTest
{

// A folder of this test process's own, made empty when the process starts and removed when it
// ends (kept, and named on stderr, when a test failed). Test processes running side by side, of
// this checkout or another, share none of it. Empty before main has run.
const std::string& ProcessFolder();

// A folder of the running test's own inside the process folder, made when the test starts and
// removed when it ends (kept with the process folder when it failed): for the files a test
// writes. The user's configuration folder (XDG_CONFIG_HOME) is its "config" subfolder while the
// test runs, so settings written by code under test stay with the test, and no test sees another
// test's settings. Empty outside a test.
const std::string& TestFolder();

} // namespace OrvexTest
