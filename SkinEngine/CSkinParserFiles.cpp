// File attributes resolved against the skin's folder, and included files.

#include "SkinEngine/CSkinParserFiles.h"

#include "SkinEngine/CSkinParser.h"

#include "core/Core/CFilePath.h"

#include <xercesc/sax/Locator.hpp>

#include <string>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// Turns the file attributes of skin elements into paths under the root folder and reads the files
// that include elements name. The lookups build attribute names from parts, resolve the values
// through ResolvePath and, where they search, keep the first candidate FileExists confirms. The
// include handlers resolve their "file" attribute the same way and hand it to ParseFile, which
// makes it the current file while ReadFile runs and then puts the including file's state back.
// Includes therefore nest by recursion through ParseFile.
Core::CCharString Join(const std::vector<const char*>& parts, int first, int last)
{
    Core::CCharString text;
    // Both ends are inclusive and null parts are skipped. A first beyond last gives an empty text,
    // which SearchFile relies on when no part is left to insert.
    for (int i = first; i <= last && i < static_cast<int>(parts.size()); ++i)
        if (i >= 0 && parts[i] != nullptr)
            text.Append(parts[i]);
    return text;
}

// Copies the pointers, not the texts: the caller's strings must outlive the result.
std::vector<const char*> ToVector(const CSkinParserFiles::TNameParts& parts)
{
    std::vector<const char*> out;
    for (int i = 0; i < parts.count; ++i)
        out.push_back(parts.data[i]);
    return out;
}

} // namespace

bool CSkinParser::ParseFile(const char* path)
{
    const char* text = path != nullptr ? path : "";
    Core::CCharString& currentFile = files.CurrentFile();
    // A copy, because currentFile refers to the member that is overwritten below.
    const Core::CCharString savedFile(currentFile);
    const XERCES_CPP_NAMESPACE::Locator* savedLocator = locator;

    Core::CFilePath normalized(text);
    normalized.Normalize();
    currentFile.SetString(normalized.GetString());

    bool result = false;
    if (files.FileExists(text))
    {
        // A parser that only replays (a collection item's, built when the count changes long
        // after the parse) reads an include outside any parse: the XML library is set up for it.
        const bool outsideParse = !platformInitialized;
        if (!outsideParse || InitializePlatform())
            result = ReadFile(text);
        // Also reached when InitializePlatform failed; TerminatePlatform then does nothing, as
        // platformInitialized is still false.
        if (outsideParse)
            TerminatePlatform();
    }
    else
    {
        Core::CCharString message(text);
        message.Append(": file does not exist");
        AddMessage(0, message.GetString());
    }

    // The including file goes on being read after this: its messages need its own name and
    // locator, not those the include's reader set.
    currentFile = savedFile;
    locator = savedLocator;
    return result;
}

// ---- Files

char* CSkinParserFiles::ResolvePath(const char* value) const
{
    if (value == nullptr)
        return nullptr;
    Core::CFilePath path(rootFolder.GetString());
    path.AppendComponent(value);
    path.Normalize();
    char* text = path.Detach();
    // Null is kept for a missing value, so an empty path becomes an empty new[] text that the
    // caller can still delete[].
    if (text == nullptr)
    {
        text = new char[1];
        text[0] = 0;
    }
    return text;
}

bool CSkinParserFiles::FileExists(const char* path)
{
    if (path == nullptr || *path == 0)
        return false;
    const Core::CCharString key(path);
    auto found = fileCache.find(key);
    if (found != fileCache.end())
        return found->second;
    const bool exists = Core::CFilePath::Exists(path);
    // Absence is cached too: a file created after the first lookup stays missing until
    // ClearFileCache.
    fileCache.emplace(key, exists);
    return exists;
}

Core::CCharString CSkinParserFiles::GetRelativeCurrentFile() const
{
    Core::CFilePath file(currentFile.GetString());
    file.MakeRelative(rootFolder.GetString());
    return Core::CCharString(file.GetString());
}

bool CSkinParserFiles::IsOpen(const char* key) const
{
    for (const Core::CCharString& entry : openFiles)
        if (entry.IsEqualTo(key))
            return true;
    return false;
}

// The attribute with the suffix wins and its value is used unchanged; insertText goes only into
// the plain attribute's value. Neither path is checked for existence.
char* CSkinParserFiles::ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                             const char* name, const char* suffix,
                                             const char* insertText)
{
    if (name == nullptr)
        return nullptr;
    Core::CCharString fullName(name);
    fullName.Append(suffix);
    if (const char* value = attributes.GetAttribute(fullName.GetString()))
        return ResolvePath(value);
    const char* value = attributes.GetAttribute(name);
    if (value == nullptr)
        return nullptr;
    Core::CFilePath path;
    path.Attach(ResolvePath(value));
    path.InsertBeforeExtension(insertText);
    return path.Detach();
}

// Shortens the attribute name from the end and moves the dropped parts into the file name. With
// parts "image", "_on" it tries attribute image_on as given, then image="knob.png" as knob_on.png.
// Only an existing file is returned.
char* CSkinParserFiles::SearchFile(const Containers::IConstNamedAttributes& attributes,
                                   const std::vector<const char*>& parts)
{
    const int count = static_cast<int>(parts.size());
    for (int n = count - 1; n >= 0; --n)
    {
        const char* value = attributes.GetAttribute(Join(parts, 0, n).GetString());
        if (value == nullptr)
            continue;
        Core::CFilePath path;
        path.Attach(ResolvePath(value));
        const Core::CCharString inserted = Join(parts, n + 1, count - 1);
        if (inserted.GetLength() > 0)
            path.InsertBeforeExtension(inserted.GetString());
        if (FileExists(path.GetString()))
            return path.Detach();
    }
    return nullptr;
}

char* CSkinParserFiles::FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                          const TNameParts& parts)
{
    const std::vector<const char*> names = ToVector(parts);
    const int count = static_cast<int>(names.size());
    // An attribute with the full name is an explicit choice: it is returned even if its file does
    // not exist, so that no fallback hides it.
    if (const char* value = attributes.GetAttribute(Join(names, 0, count - 1).GetString()))
        return ResolvePath(value);
    // Each round drops one more trailing part: for "image", "_on", once knob_on.png is not found,
    // the round with "image" alone accepts knob.png.
    for (int k = count; k >= 1; --k)
    {
        const std::vector<const char*> first(names.begin(), names.begin() + k);
        if (char* found = SearchFile(attributes, first))
            return found;
    }
    return nullptr;
}

char* CSkinParserFiles::FindFileAttributeWithSuffix(
    const Containers::IConstNamedAttributes& attributes, const TNameParts& parts,
    const TNameParts& suffixParts)
{
    const std::vector<const char*> names = ToVector(parts);
    const std::vector<const char*> suffixes = ToVector(suffixParts);
    Core::CCharString fullName = Join(names, 0, static_cast<int>(names.size()) - 1);
    fullName.AppendString(Join(suffixes, 0, static_cast<int>(suffixes.size()) - 1));
    if (const char* value = attributes.GetAttribute(fullName.GetString()))
        return ResolvePath(value);
    for (int k = static_cast<int>(names.size()); k >= 1; --k)
    {
        // Leading suffixes are dropped before names are. Names a, b with suffixes x, y give the
        // candidates abxy, aby, axy, ay; the last suffix is never dropped, and without suffixes
        // nothing is searched.
        for (std::size_t i = 0; i < suffixes.size(); ++i)
        {
            std::vector<const char*> candidate(names.begin(), names.begin() + k);
            candidate.insert(candidate.end(), suffixes.begin() + i, suffixes.end());
            if (char* found = SearchFile(attributes, candidate))
                return found;
        }
    }
    return nullptr;
}

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
    if (!loadBudget.CheckExpansionLimit("INCLUDE"))
        return false;
    char* path = files.ResolvePath(attributes.GetAttribute("file"));
    // Without a "file" attribute path is null, which ParseFile reports as a file that does not
    // exist.
    const bool result = ParseFile(path);
    delete[] path;
    return result;
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
    char* path = files.ResolvePath(attributes.GetAttribute("file"));
    const Core::CCharString key(path);
    delete[] path;
    // A repeated include succeeds without counting against the expansion limit.
    if (files.IsIncludedOnce(key))
        return true;
    if (!loadBudget.CheckExpansionLimit("INCLUDE_ONCE"))
        return false;
    // Marked before the read, so that a file reaching itself again through INCLUDE_ONCE is skipped
    // instead of refused as recursive. The mark stays even if the read fails.
    files.MarkIncludedOnce(key);
    return ParseFile(key.GetString());
}

} // namespace SkinEngine
} // namespace Orvex
