/*
 * Checks CFilePath on literal paths: clean-up, joining, resolving against a base folder, cutting
 * into parts and handing the buffer over. The table-driven tests build a fresh path object per row
 * and stream the input path into the failure message, so a failing row can be told from the
 * others. The operations that cut out a part answer a char array which the caller has to free, so
 * those answers pass through Take. Only the last test touches the disk: it works inside a
 * temporary folder of its own and removes what it made at the end.
 */
#include "core/Core/CFilePath.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

using Orvex::Core::CFilePath;

namespace
{

// Takes over a text answered by one of the Get... operations.
std::string Take(char* text)
{
    // Owning the array before the copy is made frees it with delete[] on every way out, even if
    // building the string throws. A null answer turns into "<null>", so it cannot be mistaken for
    // an empty text.
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string("<null>");
}

} // namespace

TEST(CFilePathTest, NormalizeDropsEmptyComponentsAndTurnsBackslashesIntoSlashes)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // A run of separators shrinks to one, yet a leading or trailing one survives: "/a//b/" gives
    // "/a/b/". Components "." and ".." stay as they are, so normalizing never climbs to a parent
    // folder.
    for (Case c : {Case{"a//b", "a/b"}, Case{"//a", "/a"}, Case{"/a//b/", "/a/b/"},
                   Case{"dir\\sub\\f.txt", "dir/sub/f.txt"}, Case{"name", "name"}, Case{"", ""},
                   Case{"a/./../b", "a/./../b"}, Case{"a\\\\b//", "a/b/"}, Case{"/", "/"}})
    {
        CFilePath path(c.path);
        path.Normalize();
        EXPECT_STREQ(path.GetString(), c.expected) << "path '" << c.path << "'";
    }
}

TEST(CFilePathTest, AppendComponentAddsOneSeparator)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // The separator goes in only where one is needed: "/x" and "/x/" both end as "/x/f", and a
    // path without text stays relative instead of becoming "/f".
    for (Case c : {Case{"", "f"}, Case{"/x", "/x/f"}, Case{"/x/", "/x/f"}})
    {
        CFilePath path(c.path);
        path.AppendComponent("f");
        EXPECT_STREQ(path.GetString(), c.expected) << "path '" << c.path << "'";
    }
}

TEST(CFilePathTest, MakeAbsoluteResolvesOnlyRelativePaths)
{
    CFilePath relative("rel/f");
    EXPECT_TRUE(relative.MakeAbsolute("/base"));
    EXPECT_STREQ(relative.GetString(), "/base/rel/f");

    // The base is normalized but the relative part is not: "/base//dir/" becomes "/base/dir/", and
    // "x//y" is joined to it with its double slash intact.
    CFilePath messyBase("x//y");
    EXPECT_TRUE(messyBase.MakeAbsolute("/base//dir/"));
    EXPECT_STREQ(messyBase.GetString(), "/base/dir/x//y");

    // False says that nothing had to be resolved; the path keeps its text.
    CFilePath absolute("/abs");
    EXPECT_FALSE(absolute.MakeAbsolute("/base"));
    EXPECT_STREQ(absolute.GetString(), "/abs");
}

TEST(CFilePathTest, MakeRelativeCutsTheBaseFolderComparingCaseSensitively)
{
    struct Case
    {
        const char* path;
        const char* base;
        bool relative;
        const char* expected;
    };
    // The path is normalized even when the answer is false, so "/other//x" ends as "/other/x". The
    // base must end at a component border: "SkinsExtra" starts with "Skins" but does not lie in
    // it. A trailing slash on the base makes no difference.
    for (Case c :
         {Case{"/Users/Me/Skins/Dark/skin.xml", "/Users/Me/Skins", true, "Dark/skin.xml"},
          Case{"/Users/Me/Skins//Dark/skin.xml", "/Users/Me/Skins/", true, "Dark/skin.xml"},
          Case{"/users/me/skins/Dark/skin.xml", "/Users/Me/Skins", false,
               "/users/me/skins/Dark/skin.xml"},
          Case{"/other//x", "/Users/Me/Skins", false, "/other/x"},
          Case{"/Users/Me/SkinsExtra/a", "/Users/Me/Skins", false, "/Users/Me/SkinsExtra/a"}})
    {
        CFilePath path(c.path);
        EXPECT_EQ(path.MakeRelative(c.base), c.relative) << c.path << " in " << c.base;
        EXPECT_STREQ(path.GetString(), c.expected) << c.path << " in " << c.base;
    }
}

TEST(CFilePathTest, CutsIntoFolderFileNameAndExtension)
{
    struct Case
    {
        const char* path;
        const char* directory;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
    };
    // GetExtension takes the last dot of the whole path, so "a.b/c" answers ".b/c", while
    // GetFileNameWithoutExtension looks at the name only and answers "c". The folder keeps its
    // trailing slash, so in each row folder and file name joined give the path again.
    for (Case c : {Case{"/x/y.tar.gz", "/x/", "y.tar.gz", "y.tar", ".gz"},
                   Case{"file", "", "file", "file", ""}, Case{"a.b/c", "a.b/", "c", "c", ".b/c"},
                   Case{"/dir/", "/dir/", "", "", ""}, Case{"", "", "", "", ""}})
    {
        CFilePath path(c.path);
        EXPECT_EQ(Take(path.GetDirectory()), c.directory) << c.path;
        EXPECT_EQ(Take(path.GetFileName()), c.fileName) << c.path;
        EXPECT_EQ(Take(path.GetFileNameWithoutExtension()), c.withoutExtension) << c.path;
        EXPECT_EQ(Take(path.GetExtension()), c.extension) << c.path;
    }
}

TEST(CFilePathTest, InsertBeforeExtensionUsesTheLastDot)
{
    CFilePath path("/a.b/skin.xml");
    path.InsertBeforeExtension("_2");
    EXPECT_STREQ(path.GetString(), "/a.b/skin_2.xml");
    // Without a dot there is no place to insert at, so the text is left out rather than added at
    // the end.
    CFilePath noDot("/a/skin");
    noDot.InsertBeforeExtension("_2");
    EXPECT_STREQ(noDot.GetString(), "/a/skin");
}

TEST(CFilePathTest, DetachAndAttachHandOverTheBuffer)
{
    CFilePath path("/a/b");
    // Detach leaves the path empty and the array with the test; Attach gives the same array back,
    // so the test frees nothing itself.
    char* text = path.Detach();
    EXPECT_STREQ(text, "/a/b");
    EXPECT_STREQ(path.GetString(), "");
    path.Attach(text);
    EXPECT_STREQ(path.GetString(), "/a/b");
    CFilePath empty(nullptr);
    EXPECT_STREQ(empty.GetString(), "");
}

TEST(CFilePathTest, CreateDirectoryMakesOneFolderAndAcceptsOnlyAnExistingFolder)
{
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/orvex-filepath-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string root(pattern);
    std::string folder = root + "/made";
    EXPECT_TRUE(CFilePath::CreateDirectory(folder.c_str()));
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask removes the file type bits, leaving the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(CFilePath::CreateDirectory(folder.c_str()));
    EXPECT_TRUE(CFilePath::Exists(folder.c_str()));

    // Only the last component is created; the parent "missing" does not exist, so the call fails.
    EXPECT_FALSE(CFilePath::CreateDirectory((root + "/missing/child").c_str()));

    std::string file = root + "/plain";
    FILE* handle = fopen(file.c_str(), "w");
    ASSERT_NE(handle, nullptr);
    fclose(handle);
    // A plain file under that name does not pass for a folder, although Exists answers true for
    // either kind.
    EXPECT_FALSE(CFilePath::CreateDirectory(file.c_str()));
    EXPECT_TRUE(CFilePath::Exists(file.c_str()));
    EXPECT_FALSE(CFilePath::Exists((root + "/absent").c_str()));

    // rmdir removes empty folders only, so the contents go before the root.
    unlink(file.c_str());
    rmdir(folder.c_str());
    rmdir(root.c_str());
}
