// Reading skin files with the XML library: its platform, the reading of one file, and the
// reader's callbacks.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/CSkinParserDocumentType.h"
#include "SkinEngine/CXMLNamedAttributes.h"
#include "SkinEngine/SkinTextDecoding.h"
#include "core/Core/CFilePath.h"
#include "core/System/RegularFile.h"

#include <sys/stat.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PanicHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <dlfcn.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

XERCES_CPP_NAMESPACE_USE

namespace
{

// Xerces loads libraries with thread-local storage (the TLS stack of its network accessor). A
// plug-in bundle that brought them in and was unloaded would take them along and leave their
// blocks behind in every thread of the host; once a bundle with the skin engine is loaded, the
// library stays loaded for the life of the process, as a system library would.
struct CKeepXercesLoaded
{
    CKeepXercesLoaded()
    {
        Dl_info info;
        void (*terminate)() = &xercesc::XMLPlatformUtils::Terminate;
        if (dladdr(reinterpret_cast<void*>(terminate), &info) != 0 && info.dli_fname != nullptr)
        {
            // The handle is kept on purpose: never closed.
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
} keepXercesLoaded;

// The reader's own answer to a failure it cannot go on from (its message catalogue or its
// transcoder does not load, as when memory runs out while it starts) is to print "Unknown reason"
// and exit the process: a skin never ends its host. The failure is thrown instead, with the
// system's reason at that moment, and the skin does not load.
struct CReaderPanic
{
    int code;
};

class CThrowingPanicHandler : public PanicHandler
{
public:
    void panic(const PanicHandler::PanicReasons) override { throw CReaderPanic{errno}; }
};

CThrowingPanicHandler throwingPanicHandler;

// A start the reader gave up halfway leaves its count of starts raised: it would take a later
// start for done. It is not tried again in this process.
bool platformBroken = false; // under ProcessStateMutex

} // namespace

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// The XML library's initialisation count is process-wide: parsers on different threads share it
// under this lock. The process locale is never touched (numbers are read in the classic
// notation whatever it is).
std::mutex& ProcessStateMutex()
{
    static std::mutex mutex;
    return mutex;
}

enum class EReadResult
{
    Ok,
    Unreadable,
    TooLarge
};

// The whole regular file, up to MaxSkinFileSize bytes (a file that grows while it is read is cut
// there and refused too).
EReadResult ReadWholeFile(const char* path, std::vector<char>& data)
{
    // Only regular files: a device or a pipe could be endless or never answer.
    FILE* file = System::OpenRegularFileForReading(path);
    if (file == nullptr)
        return EReadResult::Unreadable;
    // A file known to be too large is not read at all.
    struct stat status;
    if (fstat(fileno(file), &status) != 0)
    {
        std::fclose(file);
        return EReadResult::Unreadable;
    }
    if (status.st_size > CSkinParser::MaxSkinFileSize)
    {
        std::fclose(file);
        return EReadResult::TooLarge;
    }
    char buffer[65536];
    std::size_t got = 0;
    EReadResult result = EReadResult::Ok;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        if (data.size() + got > CSkinParser::MaxSkinFileSize)
        {
            result = EReadResult::TooLarge;
            break;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    if (result == EReadResult::Ok && std::ferror(file) != 0)
        result = EReadResult::Unreadable;
    std::fclose(file);
    return result;
}

} // namespace

bool CSkinParser::InitializePlatform()
{
    std::lock_guard<std::mutex> lock(ProcessStateMutex());
    bool outOfMemory = false;
    try
    {
        if (!platformBroken)
        {
            XMLPlatformUtils::Initialize("en_US", nullptr, &throwingPanicHandler);
            platformInitialized = true;
        }
    }
    catch (const CReaderPanic& panic)
    {
        platformBroken = true;
        outOfMemory = panic.code == ENOMEM;
    }
    catch (const OutOfMemoryException&)
    {
        outOfMemory = true;
    }
    catch (const std::bad_alloc&)
    {
        outOfMemory = true;
    }
    catch (...)
    {
    }
    if (!platformInitialized)
        AddMessage(0, outOfMemory ? "Out of memory" : "Unknown internal error");
    if (outOfMemory)
    {
        // Told as a failed allocation tells it (a host may note that memory ran out): the new
        // handler hears of it. Its std::bad_alloc is this failure, already answered.
        try
        {
            if (const std::new_handler handler = std::get_new_handler())
                handler();
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    return platformInitialized;
}

void CSkinParser::TerminatePlatform()
{
    std::lock_guard<std::mutex> lock(ProcessStateMutex());
    if (platformInitialized)
    {
        XMLPlatformUtils::Terminate();
        platformInitialized = false;
    }
}

bool CSkinParser::ReadFile(const char* path)
{
    // A file that includes itself, directly or through others, is refused instead of read
    // without end; distinct files nest only so deep.
    char* canonical = realpath(path, nullptr);
    const Core::CCharString key(canonical != nullptr ? canonical : path);
    std::free(canonical);
    if (files.IsOpen(key.GetString()))
    {
        Core::CCharString message(path);
        message.Append(": recursive include, the file is already being read");
        AddMessage(0, message.GetString());
        return false;
    }
    if (files.GetOpenCount() >= MaxIncludeDepth)
    {
        Core::CCharString message;
        message.Format("%s: includes nested too deeply (more than %d files)", path,
                       MaxIncludeDepth);
        AddMessage(0, message.GetString());
        return false;
    }

    // The file's bytes are read here, so that the reader opens nothing by itself.
    std::vector<char> data;
    const EReadResult read = ReadWholeFile(path, data);
    if (read != EReadResult::Ok)
    {
        Core::CCharString message;
        if (read == EReadResult::TooLarge)
            message.Format("%s: file too large (more than %d bytes, %d MB, in one skin file)", path,
                           MaxSkinFileSize, MaxSkinFileSize / (1024 * 1024));
        else
            message.Format("%s: file cannot be read", path);
        AddMessage(0, message.GetString());
        return false;
    }
    const long long size = static_cast<long long>(data.size());
    if (!loadBudget.Spend(ESkinCost::IncludedBytes, size, path))
        return false;
    // Decoded once, as the reader decides: the checks below and the reader read this text.
    std::string text;
    std::string why;
    if (!DecodeSkinText(data.data(), data.size(), text, why))
    {
        Core::CCharString message;
        message.Format("%s: skin refused, %s", files.CurrentFile().GetString(), why.c_str());
        AddMessage(0, message.GetString());
        success = false;
        loadBudget.MarkRefused();
        return false;
    }
    std::vector<char>().swap(data);
    CSkinParserDocumentType type(loadBudget, *this);
    if (!type.LimitEntityExpansions(text))
        return false;

    files.Open(key);
    // An include is read from inside this file's reading, with a document type of its own.
    CSkinParserDocumentType* const keptType = documentType;
    documentType = &type;
    SAX2XMLReader* reader = nullptr;
    bool result = false;
    try
    {
        reader = type.CreateReader(*this);
        static const char systemId[] = "skin";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 systemId, false);
        source.setEncoding(XMLUni::fgUTF8EncodingString);
        // Read step by step, so that a parse over its budget stops where it is: the rest of a
        // hostile file costs nothing.
        XMLPScanToken token;
        if (reader->parseFirst(source, token))
        {
            while (!loadBudget.IsRefused() && reader->parseNext(token))
            {
            }
        }
        ResetProgressiveParse(*reader, token);
        result = success && !loadBudget.IsRefused();
    }
    catch (const CSkinParserDocumentType::CRefused&)
    {
        result = false;
    }
    catch (const OutOfMemoryException&)
    {
        AddMessage(0, "Out of memory");
        result = false;
    }
    catch (const XMLException&)
    {
        AddMessage(0, "Internal error");
        result = false;
    }
    catch (...)
    {
        AddMessage(0, "Internal error");
        result = false;
    }
    delete reader;
    documentType = keptType;
    files.Close();
    return result;
}

// ---- XML reader callbacks

void CSkinParser::characters(const XMLCh* const, const XMLSize_t) {}

void CSkinParser::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname)
{
    const Core::CCharString name = TranscodeXMLText(qname);
    EndElement(name.GetString());
}

void CSkinParser::resetDocument() {}

void CSkinParser::setDocumentLocator(const Locator* const documentLocator)
{
    locator = documentLocator;
}

void CSkinParser::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                               const Attributes& attributes)
{
    // The name is kept apart from currentElementName, which an include read by this element
    // changes while the element is still being handled.
    const Core::CCharString name = TranscodeXMLText(qname);
    currentElementName = name;
    CXMLNamedAttributes set;
    const XMLSize_t count = attributes.getLength();
    for (XMLSize_t i = 0; i < count; ++i)
        set.SetXMLAttribute(attributes.getQName(i), attributes.getValue(i));
    StartElement(name.GetString(), set);
}

void CSkinParser::startPrefixMapping(const XMLCh* const, const XMLCh* const uri)
{
    if (loadBudget.IsRefused() || uri == nullptr)
        return;
    // Each UTF-16 unit is at most three bytes of UTF-8: a URI past the bound in units is past it
    // in bytes, and is not transcoded.
    const XMLSize_t units = XMLString::stringLen(uri);
    long long bytes = static_cast<long long>(units) * 3;
    if (units <= static_cast<XMLSize_t>(CSkinLoadBudget::MaxTextValue))
        bytes = TranscodeXMLText(uri).GetLength();
    if (bytes > CSkinLoadBudget::MaxTextValue)
    {
        loadBudget.Refuse("xmlns", "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
        return;
    }
    loadBudget.Spend(ESkinCost::TextBytes, bytes, "xmlns");
}

void CSkinParser::AddXMLMessage(int type, const char* prefix, const SAXParseException& exception)
{
    const XMLFileLoc line = exception.getLineNumber();
    Core::CCharString text;
    text.Format(prefix, line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line));
    text.AppendString(TranscodeXMLText(exception.getMessage()));
    text.Append(" (");
    text.AppendString(files.GetRelativeCurrentFile());
    text.Append(")");
    AddMessage(type, text.GetString());
}

void CSkinParser::error(const SAXParseException& exception)
{
    success = false;
    AddXMLMessage(0, "line %d: ", exception);
}

void CSkinParser::fatalError(const SAXParseException& exception)
{
    success = false;
    if (documentType != nullptr &&
        documentType->RefuseForExpansions(TranscodeXMLText(exception.getMessage()).GetString()))
        return;
    AddXMLMessage(0, "Fatal error line %d: ", exception);
}

void CSkinParser::warning(const SAXParseException& exception)
{
    AddXMLMessage(1, "%d: ", exception);
}

void CSkinParser::resetErrors() {}

InputSource* CSkinParser::resolveEntity(const XMLCh* const, const XMLCh* const systemId)
{
    Core::CCharString text = TranscodeXMLText(systemId);
    text.Append(": external entities are not loaded");
    AddMessage(1, text.GetString());
    return nullptr;
}

int CSkinParser::GetCurrentLine() const
{
    if (locator == nullptr)
        return 0;
    const XMLFileLoc line = locator->getLineNumber();
    return line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line);
}

} // namespace SkinEngine
} // namespace Orvex
