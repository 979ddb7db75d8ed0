#include "SkinEngine/SkinTextDecoding.h"

#include "core/Core/Utf8.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/framework/XMLRecognizer.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>
#include <vector>

XERCES_CPP_NAMESPACE_USE

namespace Orvex::SkinEngine
{

namespace
{

std::string Narrow(const XMLCh* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0 && narrow.size() < 200; ++text)
        narrow.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return narrow;
}

// Thrown from the reader's callbacks once the encoding is decided: nothing after the
// declaration is read here.
struct CDecided
{
};

// Watches the reader read the prolog's start: the encoding it reads with after the declaration
// (or without one), where in the bytes the declaration ends, and what it said went wrong.
class CDeclarationWatch : public XMLDocumentHandler, public DefaultHandler
{
public:
    explicit CDeclarationWatch(SAX2XMLReader& reader) : reader(reader) {}

    bool started = false;
    bool declared = false;
    std::string encoding;
    XMLFilePos declarationEnd = 0;
    std::string problem;

    // The advanced document handler: the declaration and what may follow it.
    void docCharacters(const XMLCh* const, const XMLSize_t, const bool) override { Stop(); }
    void docComment(const XMLCh* const) override { Stop(); }
    void docPI(const XMLCh* const, const XMLCh* const) override { Stop(); }
    void endDocument() override { Stop(); }
    void endElement(const XMLElementDecl&, const unsigned int, const bool,
                    const XMLCh* const) override
    {
        Stop();
    }
    void endEntityReference(const XMLEntityDecl&) override { Stop(); }
    void ignorableWhitespace(const XMLCh* const, const XMLSize_t, const bool) override { Stop(); }
    void resetDocument() override {}
    void startDocument() override { started = true; }
    void startElement(const XMLElementDecl&, const unsigned int, const XMLCh* const,
                      const RefVectorOf<XMLAttr>&, const XMLSize_t, const bool, const bool) override
    {
        Stop();
    }
    void startEntityReference(const XMLEntityDecl&) override { Stop(); }
    void XMLDecl(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                 const XMLCh* const actualEncoding) override
    {
        declared = true;
        encoding = Narrow(actualEncoding);
        declarationEnd = reader.getSrcOffset();
        Stop();
    }

    // The lexical handler: a document type declaration is the prolog going on.
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { Stop(); }

    // Errors while the declaration is read are the decoding's: the declaration cannot be read.
    void error(const SAXParseException& exception) override { Fail(exception); }
    void fatalError(const SAXParseException& exception) override { Fail(exception); }
    void warning(const SAXParseException&) override {}

private:
    void Stop()
    {
        if (started)
            throw CDecided();
    }
    void Fail(const SAXParseException& exception)
    {
        if (problem.empty())
            problem = Narrow(exception.getMessage());
        throw CDecided();
    }

    SAX2XMLReader& reader;
};

// Whether the text begins with an XML declaration, the bytes decoded by the family's own
// transcoder: "<?xml" and white space, after a byte order mark.
bool HasDeclaration(XMLTranscoder& family, const char* data, std::size_t size)
{
    XMLCh head[8] = {};
    unsigned char sizes[8] = {};
    XMLSize_t eaten = 0;
    XMLSize_t got = 0;
    try
    {
        got = family.transcodeFrom(reinterpret_cast<const XMLByte*>(data),
                                   std::min<std::size_t>(size, 64), head, 7, eaten, sizes);
    }
    catch (...)
    {
        return false;
    }
    std::size_t at = got > 0 && head[0] == 0xFEFF ? 1 : 0;
    const char* const opening = "<?xml";
    for (int i = 0; i < 5; ++i, ++at)
        if (at >= got || head[at] != static_cast<XMLCh>(opening[i]))
            return false;
    return at < got && (head[at] == 0x20 || head[at] == 0x09 || head[at] == 0x0D ||
                        head[at] == 0x0A || head[at] == 0x85 || head[at] == 0x2028);
}

bool IsWithoutByteOrder(std::string name)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char* generic : {"UTF-16", "UTF16", "ISO-10646-UCS-2", "UCS-2", "UCS2", "CSUNICODE",
                                "UCS-4", "UCS4", "ISO-10646-UCS-4", "UTF-32", "UTF32"})
        if (name == generic)
            return true;
    return false;
}

// Whether the name is of an encoding of two or four bytes a character (with a byte order or
// without): the only ones that can follow first bytes of such an encoding.
bool IsWide(std::string name)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char* wide :
         {"UTF-16", "UTF16", "UCS-2", "UCS2", "CSUNICODE", "UCS-4", "UCS4", "UTF-32", "UTF32"})
        if (name.find(wide) != std::string::npos)
            return true;
    return false;
}

// Appends the bytes decoded by the transcoder as UTF-8; a high surrogate left at the end of a
// block is carried in pending. False, with the offset of the first byte it cannot decode, when
// the bytes are not text in its encoding.
bool Transcode(XMLTranscoder& transcoder, const char* data, std::size_t size, std::string& text,
               char32_t& pending, std::size_t& failedAt)
{
    constexpr XMLSize_t Block = 16 * 1024;
    std::vector<XMLCh> units(Block);
    std::vector<unsigned char> sizes(Block);
    std::size_t done = 0;
    while (done < size)
    {
        XMLSize_t eaten = 0;
        XMLSize_t got = 0;
        try
        {
            got = transcoder.transcodeFrom(reinterpret_cast<const XMLByte*>(data) + done,
                                           size - done, units.data(), Block, eaten, sizes.data());
        }
        catch (...)
        {
            got = 0;
            eaten = 0;
        }
        if (eaten == 0)
        {
            failedAt = done;
            return false;
        }
        for (XMLSize_t i = 0; i < got; ++i)
        {
            const char32_t unit = units[i];
            if (pending != 0)
            {
                if (unit < 0xDC00 || unit > 0xDFFF)
                {
                    failedAt = done;
                    return false;
                }
                Core::AppendUtf8(text, 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00));
                pending = 0;
            }
            else if (unit >= 0xD800 && unit <= 0xDBFF)
                pending = unit;
            else if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                failedAt = done;
                return false;
            }
            else
                Core::AppendUtf8(text, unit);
        }
        done += eaten;
    }
    return true;
}

} // namespace

bool DecodeSkinText(const char* data, std::size_t size, std::string& text, std::string& why)
{
    text.clear();
    why.clear();
    if (data == nullptr || size == 0)
        return true;
    constexpr XMLSize_t Block = 16 * 1024;
    XMLTransService::Codes code = XMLTransService::Ok;
    const XMLRecognizer::Encodings familyCode =
        XMLRecognizer::basicEncodingProbe(reinterpret_cast<const XMLByte*>(data), size);
    std::unique_ptr<XMLTranscoder> family(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(familyCode, code, Block));
    const std::string familyName = Narrow(XMLRecognizer::nameForEncoding(familyCode));
    if (family == nullptr)
    {
        why = "its encoding (" + familyName + ", from its first bytes) cannot be decoded";
        return false;
    }

    // The reader reads the declaration, and decides, as it will when it reads the skin.
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    CDeclarationWatch watch(*reader);
    try
    {
        reader->installAdvDocHandler(&watch);
        reader->setErrorHandler(&watch);
        reader->setLexicalHandler(&watch);
        reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(XMLUni::fgXercesSchema, false);
        reader->setFeature(XMLUni::fgXercesLoadSchema, false);
        reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
        reader->setFeature(XMLUni::fgXercesCalculateSrcOfs, true);
        static const char systemId[] = "skin";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(data), size, systemId, false);
        XMLPScanToken token;
        reader->parseFirst(source, token);
        reader->parseReset(token);
    }
    catch (const CDecided&)
    {
    }
    catch (const XMLException& exception)
    {
        watch.problem = Narrow(exception.getMessage());
    }
    catch (...)
    {
        watch.problem = "the reader stopped";
    }

    const bool declaration = watch.declared || HasDeclaration(*family, data, size);
    if (declaration && (!watch.declared || !watch.problem.empty()))
    {
        why = "its XML declaration cannot be read (" +
              (watch.problem.empty() ? std::string("the reader did not reach its end")
                                     : watch.problem) +
              ")";
        return false;
    }
    if (!watch.started)
    {
        why = "its encoding cannot be decoded (" +
              (watch.problem.empty() ? std::string("the reader did not start") : watch.problem) +
              ")";
        return false;
    }
    std::string encoding = familyName;
    std::size_t end = 0;
    if (watch.declared)
    {
        encoding = watch.encoding;
        end = static_cast<std::size_t>(watch.declarationEnd);
        if (end > size)
            end = size;
    }
    // A name without a byte order (UTF-16, UCS-4) keeps the order the first bytes showed, as
    // the reader does (made by that name, the transcoder would take the machine's).
    const bool wide = familyCode == XMLRecognizer::UTF_16L ||
                      familyCode == XMLRecognizer::UTF_16B || familyCode == XMLRecognizer::UCS_4L ||
                      familyCode == XMLRecognizer::UCS_4B;
    if (wide && IsWithoutByteOrder(encoding))
        encoding = familyName;
    // A file that starts as two- or four-byte text (a byte order mark, or "<" so written) and
    // names a byte encoding cannot be read in either: said as such, not as a broken document.
    if (wide && watch.declared && !IsWide(encoding))
    {
        why = "it begins as " + familyName + " text (its first bytes) but its declaration names " +
              encoding;
        return false;
    }
    std::unique_ptr<XMLTranscoder> decided(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(encoding.c_str(), code, Block));
    if (decided == nullptr)
    {
        why = "its encoding (" + encoding + ") cannot be decoded";
        return false;
    }

    // The declaration in the family's encoding, the rest in the one decided.
    char32_t pending = 0;
    std::size_t failedAt = 0;
    bool decoded = Transcode(*family, data, end, text, pending, failedAt);
    if (decoded)
    {
        decoded = Transcode(*decided, data + end, size - end, text, pending, failedAt);
        failedAt += end;
    }
    if (decoded && pending != 0)
    {
        decoded = false;
        failedAt = size;
    }
    if (!decoded)
    {
        text.clear();
        why = "it is not " + encoding + " text from byte " + std::to_string(failedAt) + " on";
        return false;
    }
    // A byte order mark is the encoding's, not the text's.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    return true;
}

} // namespace Orvex::SkinEngine
