/*
 * Checks the search for the user's Library folder, which answers with the configuration folder:
 * XDG_CONFIG_HOME if that is an absolute path, otherwise .config below an absolute HOME, otherwise
 * nothing. CScopedEnvironment sets the variables for one case and puts them back, and
 * UserLibraryFolders joins the whole enumeration into one string, so one comparison covers number,
 * order and text. The environment belongs to the whole process, so no other thread may read or
 * change it meanwhile.
 */
#include <sysdir.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace
{

// Sets or clears one environment variable for the lifetime of the object, then restores it.
class CScopedEnvironment
{
public:
    CScopedEnvironment(const char* name, const char* value) : name(name)
    {
        // The old value is copied before Set runs, because changing the variable may invalidate
        // the pointer from getenv. hadValue keeps an unset variable apart from an empty one.
        const char* old = getenv(name);
        hadValue = old != nullptr;
        oldValue = hadValue ? old : "";
        Set(value);
    }
    ~CScopedEnvironment() { Set(hadValue ? oldValue.c_str() : nullptr); }

    // A copy would restore the old value a second time, possibly over a newer one.
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

private:
    void Set(const char* value)
    {
        // The 1 lets setenv replace an existing value; null removes the variable instead of
        // emptying it.
        value != nullptr ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

    std::string name;
    bool hadValue;
    std::string oldValue;
};

// Every folder the user-domain Library search gives, in order, joined by "|"; "(none)" for none.
std::string UserLibraryFolders()
{
    std::string folders;
    char path[PATH_MAX];
    sysdir_search_path_enumeration_state state =
        sysdir_start_search_path_enumeration(SYSDIR_DIRECTORY_LIBRARY, SYSDIR_DOMAIN_MASK_USER);
    // Each call takes the state returned by the one before. A result of 0 means that no path was
    // given, so path is not read then.
    while ((state = sysdir_get_next_search_path_enumeration(state, path)) != 0)
    {
        folders += (folders.empty() ? "" : "|") + std::string(path);
    }
    return folders.empty() ? "(none)" : folders;
}

} // namespace

TEST(Sysdir, UserLibraryIsTheConfigFolderOrTheHomeConfigFolder)
{
    // Null leaves a variable unset, while "" sets it to nothing. Only a leading slash counts as
    // absolute, and a tilde is not expanded.
    struct Case
    {
        const char* config;
        const char* home;
        const char* expected;
    } cases[] = {{"/cfg", "/home/u", "/cfg"},
                 {"/cfg", nullptr, "/cfg"},
                 {nullptr, "/home/u", "/home/u/.config"},
                 {"relative", "/home/u", "/home/u/.config"},
                 {"", "/home/u", "/home/u/.config"},
                 {"~/cfg", "/home/u", "/home/u/.config"},
                 {nullptr, nullptr, "(none)"},
                 {"relative", "also/relative", "(none)"},
                 {"", "", "(none)"},
                 {nullptr, "~", "(none)"}};
    for (const Case& c : cases)
    {
        // Both objects end with each round, so every case starts again from the real environment.
        CScopedEnvironment config("XDG_CONFIG_HOME", c.config);
        CScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(c.expected, UserLibraryFolders())
            << (c.config ? c.config : "-") << " " << (c.home ? c.home : "-");
    }
}

TEST(Sysdir, PathTooLongForTheBufferIsNotGiven)
{
    // The slash and PATH_MAX - 2 letters make PATH_MAX - 1 characters, which fill the buffer
    // exactly together with the terminating zero.
    const std::string fits = "/" + std::string(PATH_MAX - 2, 'a');
    const std::string tooLong = fits + "a";
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", fits.c_str());
        EXPECT_EQ(fits, UserLibraryFolders());
    }
    {
        CScopedEnvironment config("XDG_CONFIG_HOME", tooLong.c_str());
        // A usable HOME is present, so the result below shows that a path too long for the buffer
        // does not fall back to it.
        CScopedEnvironment home("HOME", "/home/u");
        EXPECT_EQ("(none)", UserLibraryFolders());
    }
    {
        // The ".config" suffix counts too.
        const std::string home = "/" + std::string(PATH_MAX - 9, 'h');
        // HOME has PATH_MAX - 8 characters and "/.config" adds 8, so with the terminating zero the
        // path is one byte too long.
        CScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
        CScopedEnvironment homeVariable("HOME", home.c_str());
        EXPECT_EQ("(none)", UserLibraryFolders());
    }
}

TEST(Sysdir, OnlyTheUserDomainLibraryIsKnown)
{
    // A valid folder is set, so the zeros below come from the arguments and not from the
    // environment.
    CScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(0u, sysdir_start_search_path_enumeration(
                      SYSDIR_DIRECTORY_LIBRARY, static_cast<sysdir_search_path_domain_mask_t>(0)));
    EXPECT_EQ(0u, sysdir_start_search_path_enumeration(
                      static_cast<sysdir_search_path_directory_t>(0), SYSDIR_DOMAIN_MASK_USER));
    // A finished or unknown state, or no buffer, gives nothing and writes nothing.
    char path[PATH_MAX] = "untouched";
    EXPECT_EQ(0u, sysdir_get_next_search_path_enumeration(0, path));
    EXPECT_EQ(0u, sysdir_get_next_search_path_enumeration(12345, path));
    EXPECT_STREQ("untouched", path);
    const sysdir_search_path_enumeration_state state =
        sysdir_start_search_path_enumeration(SYSDIR_DIRECTORY_LIBRARY, SYSDIR_DOMAIN_MASK_USER);
    // The state is a fresh one that could give a path; only the null buffer stops it.
    EXPECT_EQ(0u, sysdir_get_next_search_path_enumeration(state, nullptr));
}
