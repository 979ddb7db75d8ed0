#pragma once

// A file descriptor read and written through one large buffer, for libsndfile's virtual I/O:
// libsndfile moves a few kilobytes at a time, the disk sees a megabyte. The buffer holds one
// window of the file, read from it or written to it; the window goes to the disk when it is left
// or on Flush. The descriptor stays the caller's. Main thread.

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <vector>

namespace PhaserHost
{

class CBufferedFile
{
public:
    explicit CBufferedFile(int descriptor, size_t bufferBytes = 1 << 20);
    CBufferedFile(const CBufferedFile&) = delete;
    CBufferedFile& operator=(const CBufferedFile&) = delete;

    // The length of the file with what is still in the buffer.
    int64_t GetLength() const;
    // lseek's whence; the new position, or -1 for a position before the start.
    int64_t Seek(int64_t offset, int whence);
    int64_t Tell() const { return position; }
    // From now on a seek from the end fails, as on a stream: a reader that sizes the data by the
    // file's length then finds none, and reads to the data's end.
    void HideLength() { lengthHidden = true; }
    // The bytes moved: fewer than count at the end of the file or on an error (GetError).
    int64_t Read(void* data, int64_t count);
    int64_t Write(const void* data, int64_t count);
    // Writes what the buffer holds that the file does not; false on an error (GetError).
    bool Flush();
    // The errno of the first failed read or write; 0 when there was none.
    int GetError() const { return error; }

private:
    int descriptor;
    std::vector<unsigned char> buffer;
    // The window: the bytes of the file from windowStart, windowFill of them valid.
    off_t windowStart = 0;
    size_t windowFill = 0;
    bool dirty = false;
    off_t position = 0;
    int error = 0;
    bool lengthHidden = false;
};

} // namespace PhaserHost
