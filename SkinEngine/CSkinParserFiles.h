#pragma once

#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/TDynamicVector.h"
#include "core/CoreUtilities/CCharStringHash.h"

#include <set>
#include <unordered_map>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

// The files of a parse: the folder of the root file that file attributes resolve against, the
// file being read, the files open while includes nest (the root file counts), the files
// included once, and which files exist (looked up once per path until ClearFileCache).
class CSkinParserFiles
{
public:
    using TNameParts =
        Core::TDynamicVector<const char*, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;

    // Paths resolved against the root folder, as new[] texts the caller frees, or null. See the
    // source for the search order of the image lookups.
    char* ResolvePath(const char* value) const;
    char* ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes,
                               const char* name, const char* suffix = nullptr,
                               const char* insertText = nullptr);
    char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                            const TNameParts& parts);
    char* FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                      const TNameParts& parts, const TNameParts& suffixParts);
    // Cached per path until ClearFileCache; false for null or ''.
    bool FileExists(const char* path);
    void ClearFileCache() { fileCache.clear(); }

    // The normalized path of the file being read, and the folder of the root file (ending with
    // '/', or '').
    Core::CCharString& CurrentFile() { return currentFile; }
    const Core::CCharString& CurrentFile() const { return currentFile; }
    Core::CCharString& RootFolder() { return rootFolder; }
    const Core::CCharString& RootFolder() const { return rootFolder; }
    // The current file relative to the root folder, for messages.
    Core::CCharString GetRelativeCurrentFile() const;

    // The files being read, by canonical path.
    bool IsOpen(const char* key) const;
    int GetOpenCount() const { return static_cast<int>(openFiles.size()); }
    void Open(const Core::CCharString& key) { openFiles.push_back(key); }
    void Close() { openFiles.pop_back(); }

    // INCLUDE_ONCE: true the first time for key in a parse.
    bool IsIncludedOnce(const Core::CCharString& key) const { return includedOnce.count(key) != 0; }
    void MarkIncludedOnce(const Core::CCharString& key) { includedOnce.insert(key); }
    // A parse starts or ends: the includes it made are forgotten (the cache is kept).
    void ClearIncludes() { includedOnce.clear(); }

private:
    using TFileCache = std::unordered_map<Core::CCharString, bool, CoreUtilities::CCharStringHash,
                                          CoreUtilities::CCharStringEquals>;

    // Search of the image lookups over the names in parts.
    char* SearchFile(const Containers::IConstNamedAttributes& attributes,
                     const std::vector<const char*>& parts);

    TFileCache fileCache;
    Core::CCharString currentFile;
    Core::CCharString rootFolder;
    std::set<Core::CCharString> includedOnce;
    std::vector<Core::CCharString> openFiles;
};

} // namespace SkinEngine
} // namespace Orvex
