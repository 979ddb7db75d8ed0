#pragma once

// A stand-in for the system's opener (xdg-open), first in PATH while it lives: each run records
// the target it was given on a line of its own. The opener runs on its own after the call that
// started it has returned, so a test waits for the lines it expects (Opened); that nothing was
// opened shows once a later target that is opened arrives with nothing before it. Main thread.

#include "tests/support/TestFolder.h"
#include "tests/support/WaitFor.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace OrvexTest
{

class CFakeOpener
{
public:
    CFakeOpener() : folder(TestFolder() + "/opener"), record(folder + "/opened.txt")
    {
        std::filesystem::create_directories(folder);
        const std::string script = folder + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record << "'\n";
        chmod(script.c_str(), 0755);
        const char* path = std::getenv("PATH");
        saved = path != nullptr ? path : "/usr/bin:/bin";
        setenv("PATH", (folder + ":" + saved).c_str(), 1);
    }
    ~CFakeOpener() { setenv("PATH", saved.c_str(), 1); }
    CFakeOpener(const CFakeOpener&) = delete;
    CFakeOpener& operator=(const CFakeOpener&) = delete;

    // The targets opened so far, once there are at least count of them (or the wait gave up).
    std::vector<std::string> Opened(size_t count)
    {
        std::vector<std::string> lines;
        WaitFor(
            [&]
            {
                lines.clear();
                std::ifstream in(record);
                for (std::string line; std::getline(in, line);)
                {
                    lines.push_back(line);
                }
                return lines.size() >= count;
            });
        return lines;
    }

private:
    std::string folder;
    std::string record;
    std::string saved;
};

} // namespace OrvexTest
