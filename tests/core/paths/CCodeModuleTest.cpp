/*
 * Checks that a code address is traced to the file and base address of the loaded image that holds
 * it. The tests use an address in a shared module, one in the test executable and some that lie in
 * no image. Expected values come from realpath, dladdr and the running program's own link, and so
 * do not depend on the tested class.
 */
#include "core/System/CCodeModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

using Orvex::System::CCodeModule;

namespace
{

// Answers an empty string when the path cannot be resolved.
std::string RealPath(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string();
}

std::string ExecutableRealPath()
{
    // On Linux this link leads to the file of the running program.
    return RealPath("/proc/self/exe");
}

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The test module, loaded through a symbolic link in a folder of its own, so that the real path
// differs from the name the loader was given.
struct LoadedModule
{
    // A step that fails ends the setup and leaves marker null, which the test asserts before it
    // uses the module.
    LoadedModule()
    {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/orvex-module-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
        {
            return;
        }
        folder = pattern;
        link = folder + "/linked_module.so";
        if (symlink(ORVEX_TEST_MODULE_PATH, link.c_str()) != 0)
        {
            return;
        }
        handle = dlopen(link.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr)
        {
            marker = dlsym(handle, "OrvexTestModuleMarker");
        }
    }
    // Also runs after a setup that stopped halfway: names that were never set just make the last
    // two calls fail. The link goes before the folder, since rmdir removes only an empty one.
    ~LoadedModule()
    {
        if (handle != nullptr)
        {
            dlclose(handle);
        }
        unlink(link.c_str());
        rmdir(folder.c_str());
    }

    std::string folder;
    std::string link;
    void* handle = nullptr;
    void* marker = nullptr;
};

// Exists for its address, which lies in the image of the test executable.
int LocalFunction()
{
    return 1;
}

} // namespace

TEST(CCodeModuleTest, NamesTheRealPathOfTheSharedModuleThatHoldsAnAddress)
{
    LoadedModule module;
    ASSERT_NE(module.marker, nullptr) << dlerror();
    Dl_info info;
    ASSERT_NE(dladdr(module.marker, &info), 0);

    CCodeModule code(module.marker);
    // The loader was given linked_module.so, so the path and file name match only if the symbolic
    // link was resolved.
    EXPECT_EQ(code.GetPath(), RealPath(ORVEX_TEST_MODULE_PATH));
    EXPECT_STREQ(code.GetFileName(), "orvex_test_module.so");
    EXPECT_EQ(code.GetBaseAddress(), info.dli_fbase);

    CCodeModule fromAddress = CCodeModule::FromAddress(module.marker);
    EXPECT_STREQ(fromAddress.GetPath(), code.GetPath());
    EXPECT_EQ(fromAddress.GetBaseAddress(), info.dli_fbase);
}

TEST(CCodeModuleTest, TheMainProgramIsNamedByItsExecutablePath)
{
    CCodeModule code(reinterpret_cast<const void*>(&LocalFunction));
    EXPECT_EQ(code.GetPath(), ExecutableRealPath());
    EXPECT_EQ(code.GetFileName(), FileNameOf(ExecutableRealPath()));

    // The framework is linked into the test executable.
    CCodeModule framework = CCodeModule::FromAddress();
    EXPECT_EQ(framework.GetPath(), ExecutableRealPath());
    // Two different addresses in one image must give the same base.
    EXPECT_EQ(framework.GetBaseAddress(), code.GetBaseAddress());
}

TEST(CCodeModuleTest, AnAddressOutsideEveryImageFallsBackToTheExecutablePath)
{
    int onTheStack = 0;
    void* heap = malloc(64);
    for (const void* address : {static_cast<const void*>(nullptr), static_cast<const void*>(heap),
                                static_cast<const void*>(&onTheStack)})
    {
        CCodeModule code(address);
        // Without an image to ask, the address itself serves as the base, even when it is null.
        EXPECT_EQ(code.GetBaseAddress(), address);
        EXPECT_EQ(code.GetPath(), ExecutableRealPath());
    }
    free(heap);
}

TEST(CCodeModuleTest, CopiesOwnTheirPath)
{
    // On the heap so that it can be deleted before the copies are read; a copy that shared its
    // path would then point to freed memory.
    CCodeModule* original = new CCodeModule(reinterpret_cast<const void*>(&LocalFunction));
    CCodeModule copy(*original);
    CCodeModule assigned(nullptr);
    assigned = *original;
    // Copied into a string before the delete, so the expected value does not depend on the
    // original.
    std::string expected = original->GetPath();
    delete original;
    EXPECT_EQ(copy.GetPath(), expected);
    EXPECT_EQ(assigned.GetPath(), expected);
}
