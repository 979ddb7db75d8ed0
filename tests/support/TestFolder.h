#pragma once

#include <string>

namespace OrvexTest
{

// A folder of this test process's own, made empty when the process starts and removed when it
// ends (kept, and named on stderr, when a test failed): for the files a test writes. The user's
// configuration folder (XDG_CONFIG_HOME) is its "config" subfolder, so settings written by code
// under test stay there too. Test processes running side by side, of this checkout or another,
// share none of it. Empty before main has run.
const std::string& ProcessFolder();

} // namespace OrvexTest
