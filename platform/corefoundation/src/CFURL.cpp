/*
 * Represents a file URL as a run-time object built around one absolute POSIX path. Both create
 * functions pass their input to MakeURL, which normalises the path and builds the URL text once.
 * The accessors unwrap their argument through URL and answer null or false when that yields
 * nothing.
 */
#include "CFInternal.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace
{
CFTypeID URLType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CFURL");
    return type;
}
} // namespace

struct OrvexCFURL : OrvexCFObject
{
    OrvexCFURL() : OrvexCFObject(URLType()) {}
    ~OrvexCFURL() override
    {
        if (string)
            CFRelease(string);
    }
    bool Equals(const OrvexCFObject& other) const override
    {
        // Path alone decides equality and the hash, so equal URLs hash alike. The folder slash is
        // part of it: "/a" and "/a/" differ.
        return path == static_cast<const OrvexCFURL&>(other).path;
    }
    CFHashCode Hash() const override { return std::hash<std::string>()(path); }
    std::string Describe() const override { return "file://" + path; }

    std::string path;
    bool isDirectory = false;
    // Owned here and released by the destructor.
    CFStringRef string = nullptr;
};

namespace
{
OrvexCFURL* URL(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCFURL>(ref, URLType());
}

// With "/tmp" as the working directory, "docs//" marked as a folder becomes "/tmp/docs//", then
// "/tmp/docs", then "/tmp/docs/". Parts such as ".." stay unresolved.
CFURLRef MakeURL(std::string path, bool isDirectory)
{
    if (path.empty())
        return nullptr;
    if (path[0] != '/')
    {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd))
            return nullptr;
        std::string base(cwd);
        // A working directory of "/" already ends in a slash; another would give "//docs".
        if (base.empty() || base.back() != '/')
            base += '/';
        path = base + path;
    }
    // The folder flag decides the trailing slash, as the platform keeps it in the URL.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (isDirectory && path != "/")
        path += '/';
    OrvexCFURL* url = new OrvexCFURL;
    url->path = path;
    url->isDirectory = isDirectory;
    url->string = OrvexCF::MakeString("file://" + path);
    return url;
}

std::string PathWithoutSlash(const OrvexCFURL& url)
{
    std::string path = url.path;
    // The size test keeps the root "/" from becoming empty.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

extern "C"
{
    CFTypeID CFURLGetTypeID(void)
    {
        return URLType();
    }

    CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath,
                                           CFURLPathStyle pathStyle, Boolean isDirectory)
    {
        if (!OrvexCF::AsString(filePath) || pathStyle != kCFURLPOSIXPathStyle)
            return nullptr;
        return MakeURL(OrvexCF::ToUTF8(filePath), isDirectory);
    }

    CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer,
                                                     CFIndex bufLen, Boolean isDirectory)
    {
        if (!buffer || bufLen <= 0)
            return nullptr;
        std::string path(reinterpret_cast<const char*>(buffer), static_cast<size_t>(bufLen));
        // A buffer that starts with 0 leaves an empty path, which MakeURL refuses.
        path = path.c_str(); // the representation may carry its terminating 0
        return MakeURL(path, isDirectory);
    }

    Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer,
                                             CFIndex maxBufLen)
    {
        OrvexCFURL* u = URL(url);
        if (!u || !buffer)
            return false;
        std::string path = PathWithoutSlash(*u);
        // Equality fails too, since the terminator needs a byte: "/tmp" takes 5.
        if (static_cast<CFIndex>(path.size()) >= maxBufLen)
            return false;
        memcpy(buffer, path.c_str(), path.size() + 1);
        return true;
    }

    CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle)
    {
        OrvexCFURL* u = URL(url);
        if (!u || pathStyle != kCFURLPOSIXPathStyle)
            return nullptr;
        return OrvexCF::MakeString(PathWithoutSlash(*u));
    }

    CFStringRef CFURLGetString(CFURLRef url)
    {
        OrvexCFURL* u = URL(url);
        // Not retained for the caller, so it lasts only as long as the URL unless retained.
        return u ? u->string : nullptr;
    }

    Boolean CFURLHasDirectoryPath(CFURLRef url)
    {
        OrvexCFURL* u = URL(url);
        // Answers the flag given at creation; the disk is not consulted.
        return u && u->isDirectory;
    }
}
