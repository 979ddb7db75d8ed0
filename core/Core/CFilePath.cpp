/*
 * Keeps a path as text and edits it with '/' as the separator; only CreateDirectory and Exists ask
 * the file system. Normalize, MakeAbsolute and MakeRelative share the clean-up in NormalizedText.
 * The getters for parts of the path return new arrays that the caller frees with delete[].
 */
#include "core/Core/CFilePath.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace Orvex
{
namespace Core
{

namespace
{

char* NewText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Turns backslashes into slashes and joins runs of slashes into one; "." and ".." stay as they
// are. "a//b\c" becomes "a/b/c": the slash at 2 directly follows the one at 1 and is skipped, then
// "b/" and "c" are added.
std::string NormalizedText(const char* source)
{
    std::string text(source != nullptr ? source : "");
    for (char& c : text)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    size_t first = text.find('/');
    if (first == std::string::npos)
    {
        return text;
    }
    std::string result = text.substr(0, first + 1);
    size_t previous = first;
    for (size_t b = text.find('/', first + 1); b != std::string::npos; b = text.find('/', b + 1))
    {
        if (b - previous > 1)
        {
            result.append(text, previous + 1, b - previous);
        }
        previous = b;
    }
    result.append(text, previous + 1, std::string::npos);
    return result;
}

} // namespace

CFilePath::CFilePath(const char* path) : path(path) {}

CFilePath::~CFilePath() {}

const char* CFilePath::GetString() const
{
    return path.GetString();
}

char* CFilePath::Detach()
{
    return path.Detach();
}

void CFilePath::Attach(char* text)
{
    path.Attach(text);
}

void CFilePath::AppendComponent(const char* name)
{
    int length = path.GetLength();
    if (length > 0 && path.GetString()[length - 1] != '/')
    {
        path.Append("/");
    }
    path.Append(name);
}

void CFilePath::Normalize()
{
    if (path.GetLength() == 0)
    {
        return;
    }
    path.SetString(NormalizedText(path.GetString()).c_str());
}

bool CFilePath::MakeAbsolute(const char* basePath)
{
    if (path.GetLength() > 0 && path.GetString()[0] == '/')
    {
        return false;
    }
    // Saved first, because the path is about to be overwritten with the base.
    std::string relative(path.GetString());
    path.SetString(NormalizedText(basePath).c_str());
    AppendComponent(relative.c_str());
    return true;
}

bool CFilePath::MakeRelative(const char* basePath)
{
    // The path stays normalized even when the base does not match.
    Normalize();
    std::string prefix(basePath != nullptr ? basePath : "");
    // Ends the prefix in exactly one slash after normalizing, so "/a/b" does not match "/a/bc".
    // Base "/data" turns "/data/x/y" into "x/y".
    prefix += '\\';
    prefix = NormalizedText(prefix.c_str());
    const char* text = path.GetString();
    if (strncmp(text, prefix.c_str(), prefix.size()) != 0)
    {
        return false;
    }
    path.SetString(std::string(text + prefix.size()).c_str());
    return true;
}

void CFilePath::InsertBeforeExtension(const char* text)
{
    if (text == nullptr)
    {
        return;
    }
    // The -1 starts the search at the end: "img.png" with "_1" becomes "img_1.png". Without a dot
    // nothing is inserted.
    int dot = path.ReverseFindChar('.', -1);
    if (dot >= 0)
    {
        path.Insert(text, dot);
    }
}

char* CFilePath::GetFileName() const
{
    std::string text(path.GetString());
    size_t slash = text.rfind('/');
    return NewText(slash == std::string::npos ? text : text.substr(slash + 1));
}

char* CFilePath::GetDirectory() const
{
    std::string text(path.GetString());
    size_t slash = text.rfind('/');
    // Keeps the final slash, so directory and file name joined give the path again.
    return NewText(slash == std::string::npos ? std::string() : text.substr(0, slash + 1));
}

char* CFilePath::GetExtension() const
{
    std::string text(path.GetString());
    size_t dot = text.rfind('.');
    return NewText(dot == std::string::npos ? std::string() : text.substr(dot));
}

char* CFilePath::GetFileNameWithoutExtension() const
{
    char* name = GetFileName();
    // Searches the file name only, so dots in folder names do not count; "a.tar.gz" gives "a.tar".
    char* dot = strrchr(name, '.');
    if (dot != nullptr)
    {
        *dot = '\0';
    }
    return name;
}

bool CFilePath::CreateDirectory(const char* folder)
{
    if (folder == nullptr || folder[0] == '\0')
    {
        return false;
    }
    // Creates the last folder only; a missing parent makes it fail.
    if (mkdir(folder, S_IRWXU) == 0)
    {
        return true;
    }
    if (errno != EEXIST)
    {
        return false;
    }
    // Something is there already: it counts only when it is a folder.
    struct stat info;
    // stat follows links, so a link to a folder is accepted.
    return stat(folder, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CFilePath::Exists(const char* file)
{
    return file != nullptr && access(file, F_OK) == 0;
}

} // namespace Core
} // namespace Orvex
