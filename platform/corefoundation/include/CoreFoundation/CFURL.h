#pragma once
// File URLs: what the image reader and writer are given. Only file-system paths are handled; a
// relative path is made absolute against the working folder at creation.

#include <CoreFoundation/CFBase.h>

typedef const struct OrvexCFURL* CFURLRef;

typedef enum
{
    kCFURLPOSIXPathStyle = 0,
    kCFURLHFSPathStyle = 1,
    kCFURLWindowsPathStyle = 2
} CFURLPathStyle;

extern "C"
{
    CFTypeID CFURLGetTypeID(void);
    // Null for a null or empty path, or a style other than POSIX.
    CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef alloc, CFStringRef filePath,
                                           CFURLPathStyle pathStyle, Boolean isDirectory);
    CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef alloc, const UInt8* buffer,
                                                     CFIndex bufLen, Boolean isDirectory);
    // The absolute path, with a terminating 0; false when the buffer is too small.
    Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase,
                                             UInt8* buffer, CFIndex maxBufLen);
    CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle pathStyle);
    // "file://" followed by the path.
    CFStringRef CFURLGetString(CFURLRef url);
    Boolean CFURLHasDirectoryPath(CFURLRef url);
}
