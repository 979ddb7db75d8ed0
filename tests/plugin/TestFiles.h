#pragma once

// Files for the plug-in core's tests: a temporary folder removed at the end, and whole-file
// reads and writes.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <ftw.h>
#include <stdlib.h>

namespace Orvex::Audio::Plugin::Tests
{

// A fresh folder under /tmp, removed with everything in it at the end of the test.
class CTempFolder
{
public:
    CTempFolder()
    {
        char pattern[] = "/tmp/orvex-plugin-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "";
    }
    ~CTempFolder()
    {
        if (!path.empty())
            nftw(path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& relative) const { return path + "/" + relative; }

    std::string path;

private:
    static int Remove(const char* file, const struct stat*, int, struct FTW*)
    {
        return ::remove(file);
    }
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

} // namespace Orvex::Audio::Plugin::Tests
