#pragma once

// What the fuzz targets share: the libFuzzer entry points, a scratch folder of the process's own
// (removed at exit) and whole-file writes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace Orvex::FuzzTests
{

// A folder under /tmp made on first use and removed with everything in it when the process ends.
class CScratchFolder
{
public:
    static CScratchFolder& Get()
    {
        static CScratchFolder folder;
        return folder;
    }
    std::string Path(const std::string& relative) const { return path + "/" + relative; }
    const std::string& GetPath() const { return path; }

private:
    CScratchFolder()
    {
        char pattern[] = "/tmp/orvex-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        path = made != nullptr ? made : "/tmp";
        owner = getpid();
    }
    ~CScratchFolder()
    {
        // A forked child (libFuzzer's -fork mode) leaves the folder to its parent.
        if (path != "/tmp" && owner == getpid())
            nftw(path.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    static int Remove(const char* file, const struct stat*, int, struct FTW*)
    {
        return ::remove(file);
    }

    std::string path;
    pid_t owner;
};

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

inline bool WriteFile(const std::string& path, const std::string& text)
{
    return WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace Orvex::FuzzTests
