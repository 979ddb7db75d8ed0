/*
 * Loads two images with dlopen and checks that each builds its own class for the same base name,
 * under a prefix that differs from the other's and from the test program's. A LoadedImage opens
 * the library, looks up its two exported functions and closes it again, and the functions may be
 * called only while it is open.
 */
#include "gui/RuntimeClasses.h"

#include <AppKit/NSView.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace
{

struct LoadedImage
{
    // RTLD_LOCAL keeps the symbols of the two images, which share their names, apart.
    explicit LoadedImage(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle != nullptr)
        {
            prefix = reinterpret_cast<const char* (*)()>(dlsym(handle, "ImageClassPrefix"));
            viewClass = reinterpret_cast<Class (*)(const char*)>(dlsym(handle, "ImageViewClass"));
        }
    }
    ~LoadedImage() { Unload(); }
    void Unload()
    {
        if (handle != nullptr)
        {
            dlclose(handle);
            // Cleared so that the destructor does not close the library a second time after an
            // explicit Unload.
            handle = nullptr;
        }
    }

    void* handle;
    const char* (*prefix)() = nullptr;
    Class (*viewClass)(const char*) = nullptr;
};

} // namespace

TEST(GUIRuntimeImages, EachLoadedImageMakesItsOwnClassesUnderItsOwnPrefix)
{
    LoadedImage first(IMAGE_A_PATH);
    LoadedImage second(IMAGE_B_PATH);
    ASSERT_NE(first.handle, nullptr) << dlerror();
    ASSERT_NE(second.handle, nullptr) << dlerror();
    ASSERT_NE(first.viewClass, nullptr);
    ASSERT_NE(second.viewClass, nullptr);

    const std::string firstPrefix = first.prefix();
    const std::string secondPrefix = second.prefix();
    EXPECT_NE(firstPrefix, secondPrefix);
    EXPECT_NE(firstPrefix, Orvex::GUI::GetImageClassPrefix());

    Class firstClass = first.viewClass("CWidget");
    Class secondClass = second.viewClass("CWidget");
    ASSERT_NE(firstClass, nullptr);
    ASSERT_NE(secondClass, nullptr);
    EXPECT_NE(firstClass, secondClass);
    EXPECT_EQ(first.viewClass("CWidget"), firstClass) << "reused by name within its image";
    EXPECT_EQ(std::string(class_getName(firstClass)), firstPrefix + "CWidget_NSView");

    // Unloading an image disposes of its classes; the other image's stay.
    const std::string firstName = class_getName(firstClass);
    // The name was copied beforehand because the runtime's own string goes away with the class.
    first.Unload();
    EXPECT_EQ(objc_getClass(firstName.c_str()), nullptr);
    EXPECT_EQ(objc_getClass(class_getName(secondClass)), secondClass);
}
