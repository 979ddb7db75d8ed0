// The data streams of chunks, presets and settings: the bytes as an XML document in each of the
// XML object's modes, read as a memory object (whose items then go back out to XML and are read
// again), and as base64 text. Every read of outside data must answer false or a value, never
// crash; what is written and read back must come back the same.

#include "tests/fuzz/FuzzSupport.h"

#include "core/CoreUtilities/Base64.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Orvex;
using Serialization::CMemDataObject;
using Serialization::CXmlDataObject;

namespace
{

// The typed reads a loader makes, of names a document of ours holds.
void ReadItems(const Serialization::IReadDataStream& stream)
{
    for (const char* name :
         {"ItemsCount", "ItemName0", "Item0", "Name", "Value", "Data", "Version"})
    {
        bool flag = false;
        int number = 0;
        float real = 0.0f;
        double wide = 0.0;
        stream.ReadBool(name, flag);
        stream.ReadInt(name, number);
        stream.ReadFloat(name, real);
        stream.ReadDouble(name, wide);
        char* text = nullptr;
        if (stream.ReadString(name, text))
            delete[] text;
        void* bytes = nullptr;
        int size = 0;
        if (stream.ReadData(name, bytes, size))
            delete[] static_cast<char*>(bytes);
    }
}

void Base64RoundTrip(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    int decodedSize = 0;
    if (unsigned char* decoded = CoreUtilities::Base64Decode(text.c_str(), decodedSize))
        delete[] decoded;

    char* encoded = CoreUtilities::EncodeBase64(data, static_cast<unsigned int>(size));
    if (encoded == nullptr)
        std::abort();
    unsigned char* back = CoreUtilities::Base64Decode(encoded, decodedSize);
    if (back == nullptr || decodedSize != static_cast<int>(size) ||
        (size > 0 && std::memcmp(back, data, size) != 0))
        std::abort();
    delete[] back;
    delete[] encoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    for (int mode :
         {CXmlDataObject::eElementMode, CXmlDataObject::eTypedMode, CXmlDataObject::eAttributeMode})
    {
        CXmlDataObject document("Root", mode);
        if (!document.LoadFromString(text, static_cast<int>(size)))
            continue;
        ReadItems(document);
        CMemDataObject memory;
        if (!memory.DeSerialize(document))
            continue;
        ReadItems(memory);

        // Out to XML and back: the same items come back.
        CXmlDataObject written("Root", mode);
        memory.Serialize(written);
        char* saved = nullptr;
        if (!written.SaveToString(saved))
            std::abort();
        CXmlDataObject reread("Root", mode);
        const bool reloaded = reread.LoadFromString(saved, static_cast<int>(std::strlen(saved)));
        delete[] saved;
        if (!reloaded)
            std::abort();
        CMemDataObject again;
        again.DeSerialize(reread);
        if (again.GetCount() != memory.GetCount())
            std::abort();
    }
    Base64RoundTrip(data, size);
    return 0;
}
