#pragma once

namespace Orvex
{
namespace System
{

// The loaded code image (shared module or executable) that holds an address: its load address
// and the real path of its file, so that the plug-in can find its own bundle and the data beside
// it. When the dynamic loader cannot name the image, the path is that of the main executable.
class CCodeModule
{
public:
    explicit CCodeModule(const void* address);
    CCodeModule(const CCodeModule& other);
    CCodeModule& operator=(const CCodeModule& other);
    ~CCodeModule();

    // The module of the image that holds address; with null, of the image that holds this
    // framework's own code.
    static CCodeModule FromAddress(const void* address = nullptr);

    // '' when there is no path.
    const char* GetPath() const;
    const void* GetBaseAddress() const;
    // The path's last component; '' when there is no path.
    const char* GetFileName() const;

private:
    const void* baseAddress;
    char* path; // new[], or null
};

} // namespace System
} // namespace Orvex
