// The data streams of chunks, presets and settings: the bytes as an XML document in each of the
// XML object's modes, read as a memory object (whose items then go back out to XML and are read
// again), and as base64 text. Every read of outside data must answer false or a value, never
// crash; what is written and read back must come back the same. The budget that guards the XML
// reader must count what the reader builds from every text it lets through.

#include "tests/fuzz/FuzzSupport.h"

#include "core/CoreUtilities/Base64.h"
#include "core/Serialization/CMemDataObject.h"
#include "core/Serialization/CXmlDataObject.h"
#include "core/Serialization/CXmlTextBudget.h"
#include "tests/support/XmlTreeCounts.h"

#include <tinyxml.h>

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

// Whether the text up to its first NUL is well-formed UTF-8: the XML object reads only such a
// text as UTF-8 (the reader would step past the end of a cut sequence).
bool IsUtf8(const std::string& text)
{
    const std::size_t length = std::strlen(text.c_str());
    for (std::size_t i = 0; i < length;)
    {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t more = lead < 0x80                    ? 0
                           : lead >= 0xC2 && lead <= 0xDF ? 1
                           : lead >= 0xE0 && lead <= 0xEF ? 2
                           : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                          : 4;
        if (more == 4 || length - i - 1 < more)
            return false;
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (more > 0 && (second < low || second > high))
            return false;
        for (std::size_t k = 2; k <= more; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += more + 1;
    }
    return true;
}

// The budget and the reader read a text it accepts alike, in either encoding the XML object
// would give the reader, up to where the reader stops.
void BudgetCountsWhatTheReaderBuilds(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool legacy : {false, true})
    {
        if (!legacy && !IsUtf8(text))
            continue;
        Serialization::CXmlTextBudget budget;
        if (!budget.Check(text.c_str(), text.size(), legacy))
            continue;
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, legacy ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
        OrvexTest::CXmlTreeCounts built;
        OrvexTest::CountXmlTree(document, 0, built);
        const Serialization::CXmlTextBudget::SCounts& counts = budget.GetCounts();
        if (built.nesting != counts.nesting || built.elements != counts.elements ||
            built.attributes != counts.attributes || built.nodes > counts.nodes)
            std::abort();
    }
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
    BudgetCountsWhatTheReaderBuilds(data, size);
    return 0;
}
