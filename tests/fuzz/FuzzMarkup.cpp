// The markup check against the XML reader itself, on texts in many encodings and declarations:
// the text is decoded once as the reader decides (DecodeSkinText) and counted (MeasureMarkup);
// the reader then reads the original bytes by its own decision, and the attributes of every
// start tag and the namespace bindings it reports through its SAX2 callbacks must never exceed
// the counts. A decoding that read other characters than the reader would show here.
//
// The first byte of an input picks the encoding its body is written in and the declaration
// before it, the second how far the declaration is padded; the rest is the body, as UTF-8.

#include "tests/fuzz/FuzzSupport.h"

#include "SkinEngine/InternalSubsetCheck.h"
#include "SkinEngine/SkinTextDecoding.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_USE

namespace
{

struct CEncoding
{
    const char* iconvName;
    std::string mark;
    // The declaration's encoding name (null: no declaration).
    const char* declared;
};

const CEncoding Encodings[] = {
    {"UTF-8", "", nullptr},
    {"UTF-8", "\xEF\xBB\xBF", "UTF-8"},
    {"UTF-16LE", "\xFF\xFE", nullptr},
    {"UTF-16LE", "", "UTF-16"},
    {"UTF-16BE", "\xFE\xFF", "UTF-16"},
    {"UTF-16BE", "", "UTF-16"},
    {"UCS-4LE", std::string("\xFF\xFE\0\0", 4), nullptr},
    {"UCS-4", "", "UCS-4"},
    {"IBM037", "", "IBM037"},
    {"IBM1047", "", "IBM1047"},
    {"ISO-8859-1", "", "ISO-8859-1"},
    {"UTF-8", "", "UTF-16LE"},
    {"UTF-8", "", "IBM037"},
};

std::string Convert(const std::string& utf8, const char* encoding)
{
    iconv_t convert = iconv_open(encoding, "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        return utf8;
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    // What cannot be converted ends the text there.
    iconv(convert, &in, &inLeft, &to, &toLeft);
    iconv_close(convert);
    out.resize(out.size() - toLeft);
    return out;
}

class CCounts : public DefaultHandler
{
public:
    long long attributesInOneTag = 0;
    long long bindings = 0;

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attributes) override
    {
        attributesInOneTag =
            std::max<long long>(attributesInOneTag, static_cast<long long>(attributes.getLength()));
    }
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override { ++bindings; }
    void fatalError(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (LLVMFuzzerInitialize(nullptr, nullptr), true);
    (void)initialized;
    if (size == 0 || size > 256 * 1024)
        return 0;
    const CEncoding& encoding = Encodings[data[0] % (sizeof Encodings / sizeof Encodings[0])];
    // The declaration padded by the second byte's value, across the reader's first look.
    const std::size_t pad = size > 1 ? static_cast<std::size_t>(data[1]) * 8 : 0;
    const std::string body(reinterpret_cast<const char*>(data) + std::min<size_t>(size, 2),
                           size - std::min<size_t>(size, 2));
    std::string declaration;
    if (encoding.declared != nullptr)
        declaration = "<?xml version=\"1.0\"" + std::string(pad, ' ') + " encoding=\"" +
                      encoding.declared + "\"?>";
    // A declaration naming another encoding than the body's stays in ASCII.
    const bool asciiDeclaration =
        encoding.declared != nullptr && std::string(encoding.iconvName) == "UTF-8";
    const std::string bytes =
        encoding.mark +
        (asciiDeclaration ? declaration + body : Convert(declaration + body, encoding.iconvName));

    std::string text;
    std::string why;
    if (!Orvex::SkinEngine::DecodeSkinText(bytes.data(), bytes.size(), text, why))
        return 0;
    // What entities deliver is counted apart from the text (by the skin's parser, from the
    // values the reader reports): texts with a document type are left out here.
    if (text.find("<!DOCTYPE") != std::string::npos)
        return 0;
    Orvex::SkinEngine::CMarkupCounts counts;
    Orvex::SkinEngine::MeasureMarkup(text.data(), text.size(), counts);

    CCounts reported;
    SecurityManager security;
    security.setEntityExpansionLimit(100);
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setContentHandler(&reported);
    reader->setErrorHandler(&reported);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &security);
    try
    {
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                 "fuzz", false);
        reader->parse(source);
    }
    catch (...)
    {
    }
    if (reported.attributesInOneTag > counts.attributesInOneTag ||
        reported.bindings > counts.namespaceBindings)
    {
        std::fprintf(stderr,
                     "the reader built %lld attributes in one tag and %lld bindings, the check "
                     "counted %lld and %lld\n",
                     reported.attributesInOneTag, reported.bindings, counts.attributesInOneTag,
                     counts.namespaceBindings);
        std::abort();
    }
    return 0;
}
