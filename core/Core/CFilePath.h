#pragma once

#include "core/Core/CCharString.h"

namespace Orvex
{
namespace Core
{

// A '/'-separated file path held as text: joining, cleaning, making relative or absolute, and
// cutting into folder, file name and extension. A path that begins with '/' is absolute. The
// operations work on any text and never touch the file system, except the two static ones.
// Comparisons are case-sensitive, as the file system is.
//
// The Get... operations answer new texts that the caller frees with delete[].
class CFilePath
{
public:
    explicit CFilePath(const char* path = nullptr);
    ~CFilePath();

    // The path, '' when empty.
    const char* GetString() const;
    // Hands the buffer (delete[]) to the caller and leaves the path empty.
    char* Detach();
    // Takes ownership of a text allocated with new[].
    void Attach(char* path);

    // Appends '/' unless the path is empty or already ends with '/', then name.
    void AppendComponent(const char* name);
    // Backslashes become '/' and empty components are dropped; '.' and '..' stay, and so does a
    // trailing '/'.
    void Normalize();
    // A relative path becomes basePath, normalized, followed by the path (which is not
    // normalized); false, and no change, for an absolute path.
    bool MakeAbsolute(const char* basePath);
    // Normalizes the path; when it lies inside basePath it becomes the part below basePath and
    // the answer is true.
    bool MakeRelative(const char* basePath);
    // Inserts text before the path's last '.'; nothing when it has none.
    void InsertBeforeExtension(const char* text);

    // The text after the last '/' (the whole path when there is none).
    char* GetFileName() const;
    // The text up to and including the last '/' ('' when there is none).
    char* GetDirectory() const;
    // The text from the path's last '.' on, the dot included ('' when there is none). The last
    // '.' of the whole path counts, also inside a folder name.
    char* GetFileNameWithoutExtension() const;
    char* GetExtension() const;

    // Makes one folder with owner-only permissions (0700); true when it was made or a folder is
    // already there. Parents are not made.
    static bool CreateDirectory(const char* path);
    // The file or folder exists.
    static bool Exists(const char* path);

private:
    CCharString path;
};

} // namespace Core
} // namespace Orvex
