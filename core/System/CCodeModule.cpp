/*
 * Finds the loaded image that an address belongs to with dladdr and keeps its load address and
 * file path. The constructor does the lookup and chooses between the executable's path and the
 * loader's name for the image. FromAddress first reduces any address to the base of its image and
 * constructs from that. Each object owns its own heap copy of the path, so copying duplicates the
 * text.
 */
#include "core/System/CCodeModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <mach-o/dyld.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/auxv.h>

namespace Orvex
{
namespace System
{

namespace
{

char* CopyText(const char* text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    size_t size = strlen(text) + 1;
    char* copy = new char[size];
    memcpy(copy, text, size);
    return copy;
}

char* ExecutablePath()
{
    // The first call has no room to write and only reports the size needed, which then sizes the
    // buffer.
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    if (size == 0)
    {
        return nullptr;
    }
    char* text = new char[size];
    if (_NSGetExecutablePath(text, &size) != 0)
    {
        delete[] text;
        return nullptr;
    }
    return text;
}

// The loader names the main program by the argv[0] it was started with, which may be relative
// or a bare name: the executable path is its real path.
bool IsMainProgram(const void* base)
{
    // The program headers given by AT_PHDR lie in the main program, so looking them up yields its
    // base for the comparison.
    Dl_info main;
    const void* headers = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    return headers != nullptr && dladdr(headers, &main) != 0 && main.dli_fbase == base;
}

char* RealPathOf(const char* file)
{
    char resolved[PATH_MAX];
    if (realpath(file, resolved) != nullptr)
    {
        return CopyText(resolved);
    }
    // When the path cannot be resolved, the loader's name is kept as it stands.
    return CopyText(file);
}

// Its address serves as a point inside the image that holds this code when FromAddress is given
// null.
void AnchorOfThisCode() {}

} // namespace

CCodeModule::CCodeModule(const void* address) : baseAddress(address), path(nullptr)
{
    Dl_info info;
    // If the lookup fails or gives no name, baseAddress keeps the address passed in and only the
    // path falls back to the executable.
    if (address != nullptr && dladdr(address, &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] != '\0')
    {
        baseAddress = info.dli_fbase;
        path = IsMainProgram(info.dli_fbase) ? ExecutablePath() : RealPathOf(info.dli_fname);
        // ExecutablePath can return null, in which case the loader's name is used for the main
        // program too.
        if (path == nullptr)
        {
            path = RealPathOf(info.dli_fname);
        }
        return;
    }
    path = ExecutablePath();
}

CCodeModule::CCodeModule(const CCodeModule& other)
    : baseAddress(other.baseAddress), path(CopyText(other.path))
{
}

CCodeModule& CCodeModule::operator=(const CCodeModule& other)
{
    if (this != &other)
    {
        // The copy is made before the old path is deleted, so an allocation that throws leaves
        // this object unchanged.
        char* copy = CopyText(other.path);
        delete[] path;
        path = copy;
        baseAddress = other.baseAddress;
    }
    return *this;
}

CCodeModule::~CCodeModule()
{
    delete[] path;
}

CCodeModule CCodeModule::FromAddress(const void* address)
{
    const void* target =
        address != nullptr ? address : reinterpret_cast<const void*>(&AnchorOfThisCode);
    Dl_info info;
    if (dladdr(target, &info) != 0)
    {
        return CCodeModule(info.dli_fbase);
    }
    return CCodeModule(nullptr);
}

const char* CCodeModule::GetPath() const
{
    return path != nullptr ? path : "";
}

const void* CCodeModule::GetBaseAddress() const
{
    return baseAddress;
}

const char* CCodeModule::GetFileName() const
{
    if (path == nullptr)
    {
        return "";
    }
    const char* slash = strrchr(path, '/');
    // "/a/b/c.so" gives "c.so"; a path without a slash is returned whole. The result points into
    // path and lasts only as long as that buffer.
    return slash != nullptr ? slash + 1 : path;
}

} // namespace System
} // namespace Orvex
