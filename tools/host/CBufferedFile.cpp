/*
 * Serves reads and writes on a file descriptor from one window of memory, which holds windowFill
 * bytes of the file from windowStart on. Read and Write copy to or from the window while position
 * lies in it; otherwise they call Flush and restart the window at position. Seek only moves
 * position, so the window survives it. The first failure stays in error, and Flush reports it from
 * then on.
 */
#include "tools/host/CBufferedFile.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace PhaserHost
{

CBufferedFile::CBufferedFile(int fileDescriptor, size_t bufferBytes)
    : descriptor(fileDescriptor), buffer(bufferBytes)
{
}

int64_t CBufferedFile::GetLength() const
{
    struct stat status
    {
    };
    const int64_t onDisk = fstat(descriptor, &status) == 0 ? int64_t(status.st_size) : 0;
    // Unflushed bytes may reach past the end on disk: with 100 bytes there and 10 dirty ones from
    // 96, the length is 106.
    return dirty ? std::max(onDisk, int64_t(windowStart) + int64_t(windowFill)) : onDisk;
}

int64_t CBufferedFile::Seek(int64_t offset, int whence)
{
    if (whence == SEEK_END && lengthHidden)
    {
        return -1;
    }
    const int64_t base = whence == SEEK_CUR   ? int64_t(position)
                         : whence == SEEK_END ? GetLength()
                                              : 0;
    if (base + offset < 0)
    {
        return -1;
    }
    position = off_t(base + offset);
    return position;
}

int64_t CBufferedFile::Read(void* data, int64_t count)
{
    auto* bytes = static_cast<unsigned char*>(data);
    int64_t done = 0;
    while (done < count)
    {
        const off_t windowEnd = windowStart + off_t(windowFill);
        if (position >= windowStart && position < windowEnd)
        {
            const size_t length = size_t(std::min<int64_t>(count - done, windowEnd - position));
            memcpy(bytes + done, buffer.data() + (position - windowStart), length);
            done += int64_t(length);
            position += off_t(length);
            continue;
        }
        // The refill overwrites the buffer, so dirty bytes must be written out first.
        if (!Flush())
        {
            break;
        }
        windowStart = position;
        windowFill = 0;
        ssize_t got;
        do
        {
            got = pread(descriptor, buffer.data(), buffer.size(), position);
        } while (got < 0 && errno == EINTR);
        if (got <= 0)
        {
            // Zero bytes means end of file: the count comes back short and error is unchanged.
            error = got < 0 && error == 0 ? errno : error;
            break;
        }
        windowFill = size_t(got);
    }
    return done;
}

int64_t CBufferedFile::Write(const void* data, int64_t count)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    int64_t done = 0;
    while (done < count)
    {
        const off_t windowEnd = windowStart + off_t(windowFill);
        // Writes may extend the fill up to the buffer's size but leave no gap: with 10 bytes
        // filled from 0, a write at 10 appends, while one at 12 starts a new window.
        const off_t windowLimit = windowStart + off_t(buffer.size());
        // Into the window where it holds the file's bytes or ends at them.
        if (position >= windowStart && position <= windowEnd && position < windowLimit)
        {
            const size_t at = size_t(position - windowStart);
            const size_t length = size_t(std::min<int64_t>(count - done, windowLimit - position));
            memcpy(buffer.data() + at, bytes + done, length);
            // Overwriting the middle must not shrink the fill.
            windowFill = std::max(windowFill, at + length);
            dirty = true;
            done += int64_t(length);
            position += off_t(length);
            continue;
        }
        if (!Flush())
        {
            break;
        }
        // The empty window at position accepts the next pass without reading the file.
        windowStart = position;
        windowFill = 0;
    }
    return done;
}

bool CBufferedFile::Flush()
{
    if (!dirty)
    {
        return error == 0;
    }
    size_t done = 0;
    while (done < windowFill)
    {
        const ssize_t written =
            pwrite(descriptor, buffer.data() + done, windowFill - done, windowStart + off_t(done));
        if (written < 0 && errno == EINTR)
        {
            continue;
        }
        if (written <= 0)
        {
            // A write of zero bytes sets no errno, so it is recorded as ENOSPC. The window stays
            // dirty, and a later Flush starts it again from windowStart.
            error = error == 0 ? (written < 0 ? errno : ENOSPC) : error;
            return false;
        }
        done += size_t(written);
    }
    dirty = false;
    return error == 0;
}

} // namespace PhaserHost
