#include <mach-o/dyld.h>

#include <string.h>
#include <unistd.h>

#include <vector>

namespace
{

// The executable's path from /proc/self/exe; empty when it cannot be read. readlink does not
// tell the length up front, so the buffer grows until the link fits.
std::vector<char> ReadExecutableLink()
{
    std::vector<char> text(256);
    for (;;)
    {
        ssize_t length = readlink("/proc/self/exe", text.data(), text.size());
        if (length <= 0)
        {
            return std::vector<char>();
        }
        if (static_cast<size_t>(length) < text.size())
        {
            text.resize(static_cast<size_t>(length) + 1);
            text[static_cast<size_t>(length)] = '\0';
            return text;
        }
        if (text.size() >= 65536)
        {
            return std::vector<char>();
        }
        text.resize(text.size() * 2);
    }
}

} // namespace

extern "C" int _NSGetExecutablePath(char* buf, uint32_t* bufsize)
{
    if (bufsize == nullptr)
    {
        return -1;
    }
    std::vector<char> path = ReadExecutableLink();
    uint32_t needed = static_cast<uint32_t>(path.size());
    if (needed == 0)
    {
        *bufsize = 0;
        return -1;
    }
    if (buf == nullptr || *bufsize < needed)
    {
        *bufsize = needed;
        return -1;
    }
    memcpy(buf, path.data(), needed);
    return 0;
}
