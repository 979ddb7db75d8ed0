// The main of every test program. Each test process writes below a folder of its own, each test
// below a folder of its own inside it, and the process starts with no display of the session it
// was started from: ctest runs the cases of one program as separate processes side by side, and
// other checkouts may run theirs at the same time.

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace
{

std::string processFolder;
std::string testFolder;

bool IsDeathTestChild(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0)
        {
            return true;
        }
    }
    return false;
}

// Makes the folder and points the configuration folder into it; false when none can be made.
bool MakeProcessFolder()
{
    const char* temporary = getenv("TMPDIR");
    std::string pattern = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    pattern += "/orvex-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        perror("orvex test: cannot make a folder of its own");
        return false;
    }
    processFolder = pattern;
    // The user's runtime folder (where programs keep their locks) and cache folder (the font
    // cache lives there) are the process's own too: a test writes nothing outside.
    const std::string runtime = processFolder + "/runtime";
    return mkdir(runtime.c_str(), 0700) == 0 &&
           setenv("ORVEX_TEST_FOLDER", processFolder.c_str(), 1) == 0 &&
           setenv("XDG_CONFIG_HOME", (processFolder + "/config").c_str(), 1) == 0 &&
           setenv("XDG_CACHE_HOME", (processFolder + "/cache").c_str(), 1) == 0 &&
           setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) == 0;
}

// Gives each test its folder and its configuration folder, and takes them away after it.
class CTestFolders : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        testFolder = processFolder + "/test-" + std::to_string(++count);
        std::error_code error;
        std::filesystem::create_directories(testFolder, error);
        if (error)
        {
            fprintf(stderr, "orvex test: cannot make %s\n", testFolder.c_str());
        }
        setenv("ORVEX_TEST_CASE_FOLDER", testFolder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (testFolder + "/config").c_str(), 1);
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (!test.result()->Failed())
        {
            std::error_code ignored;
            std::filesystem::remove_all(testFolder, ignored);
        }
        testFolder.clear();
        unsetenv("ORVEX_TEST_CASE_FOLDER");
        setenv("XDG_CONFIG_HOME", (processFolder + "/config").c_str(), 1);
    }

    int count = 0;
};

} // namespace

const std::string& OrvexTest::ProcessFolder()
{
    return processFolder;
}

const std::string& OrvexTest::TestFolder()
{
    return testFolder;
}

int main(int argc, char** argv)
{
    // A re-executed death-test child keeps the folders and environment its parent gave it.
    const bool child = IsDeathTestChild(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (child)
    {
        const char* inherited = getenv("ORVEX_TEST_FOLDER");
        processFolder = inherited != nullptr ? inherited : "";
        const char* test = getenv("ORVEX_TEST_CASE_FOLDER");
        testFolder = test != nullptr ? test : "";
    }
    else
    {
        if (!MakeProcessFolder())
        {
            return 1;
        }
        testing::UnitTest::GetInstance()->listeners().Append(new CTestFolders);
        // Tests that need a display start a server of their own and name it.
        unsetenv("DISPLAY");
        unsetenv("ORVEX_DISPLAY");
        // The GL renderer's shader cache would live in the user's home, shared by every checkout.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    }
    const int result = RUN_ALL_TESTS();
    if (!child && result == 0)
    {
        std::error_code ignored;
        std::filesystem::remove_all(processFolder, ignored);
    }
    else if (!child)
    {
        fprintf(stderr, "orvex test: the files of this run are kept in %s\n",
                processFolder.c_str());
    }
    return result;
}
