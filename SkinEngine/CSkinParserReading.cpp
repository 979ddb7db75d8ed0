// Reading skin files with the XML library: its platform, the reader and its callbacks, and the
// bounds on what a document type declaration may make the reader do.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/CXMLNamedAttributes.h"
#include "SkinEngine/InternalSubsetCheck.h"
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
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PanicHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <dlfcn.h>

#include <algorithm>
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

// The characters of entity text one file may produce (see LimitEntityExpansions).
constexpr long long MaxEntityCharactersPerFile = 1024 * 1024;
// Declarations of one internal subset (a skin needs none; a few would be plenty).
constexpr long long MaxDeclarations = 1024;
// Expansions while the prolog alone is read (entity references in attribute defaults): each may
// deliver the subset's whole text, before its figures are known.
constexpr XMLSize_t PrologExpansionLimit =
    static_cast<XMLSize_t>(MaxEntityCharactersPerFile / MaxInternalSubsetCharacters);

// Ends a step-by-step reading. After a fatal error the reader no longer takes the token and
// throws: the error was reported already, and nothing is left to reset.
void ResetProgressiveParse(SAX2XMLReader& reader, XMLPScanToken& token)
{
    try
    {
        reader.parseReset(token);
    }
    catch (const XMLException&)
    {
    }
}

// Thrown from a reader callback to stop the reading where it is; the refusal is reported.
struct CReadingRefused
{
};

bool IsPredefinedEntity(const std::u16string& name)
{
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"apos" || name == u"quot";
}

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
    // An include is read from inside this file's reading: what was measured of this file's
    // document type is its own, and comes back once the include is read.
    struct CKeptDocumentType
    {
        CSkinParser& parser;
        CDocumentType measured = std::move(parser.measuredType);
        CDocumentType read = std::move(parser.readType);
        long long delivered = parser.deliveredEntityCharacters;
        long long bound = parser.entityCharacterBound;
        long long scanned = parser.scannedSubsetCharacters;
        ~CKeptDocumentType()
        {
            parser.scannedSubsetCharacters = scanned;
            parser.measuredType = std::move(measured);
            parser.readType = std::move(read);
            parser.deliveredEntityCharacters = delivered;
            parser.entityCharacterBound = bound;
        }
    } keptDocumentType{*this};
    XMLSize_t expansions = 0;
    if (!LimitEntityExpansions(text, expansions))
        return false;
    const XMLSize_t keptExpansions = securityManager.getEntityExpansionLimit();
    securityManager.setEntityExpansionLimit(expansions);

    files.Open(key);
    SAX2XMLReader* const keptReader = currentReader;
    SAX2XMLReader* reader = nullptr;
    bool result = false;
    try
    {
        reader = CreateReader();
        currentReader = reader;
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
    catch (const CReadingRefused&)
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
    currentReader = keptReader;
    securityManager.setEntityExpansionLimit(keptExpansions);
    files.Close();
    return result;
}

SAX2XMLReader* CSkinParser::CreateReader()
{
    SAX2XMLReader* reader = XMLReaderFactory::createXMLReader();
    reader->setContentHandler(this);
    reader->setErrorHandler(this);
    // What the reader makes of a document type declaration is reported to this parser, which
    // measures it.
    reader->setDeclarationHandler(this);
    reader->setLexicalHandler(this);
    // Skins are outside input: no external DTD, entity or schema is ever loaded, and entity
    // expansion inside the document is bounded.
    reader->setEntityResolver(this);
    reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &securityManager);
    return reader;
}

bool CSkinParser::LimitEntityExpansions(const std::string& text, XMLSize_t& expansions)
{
    // The reader builds a start tag whole before anything sees it: what the text may hold is
    // bounded first.
    CMarkupCounts markup;
    MeasureMarkup(text.data(), text.size(), markup);
    if (markup.attributesInOneTag > MaxAttributesPerTag)
        return loadBudget.Refuse("start tag", "attributes in one start tag", MaxAttributesPerTag);
    if (markup.namespaceBindings > MaxNamespaceBindings)
        return loadBudget.Refuse("start tag", "namespace bindings", MaxNamespaceBindings);

    // The reader counts expansions, not characters: one expansion yields at most the longest
    // entity text, so that length sets how many one file may make, and the text they may
    // produce is counted per parse. The subset is looked at in the bytes first (cheap, and it
    // sees a parameter entity before the reader expands it), then as the reader itself reads it
    // (whatever prolog, version or encoding a look at the bytes could miss).
    expansions = EntityExpansionLimit;
    long long characters = 0;
    switch (CheckInternalSubset(text.data(), text.size(), characters))
    {
    case EInternalSubset::None:
        // Nothing seen in the bytes proves nothing about what the reader will read.
        characters = -1;
        break;
    case EInternalSubset::Bounded:
        break;
    case EInternalSubset::TooLarge:
        return loadBudget.Refuse("DOCTYPE", "characters in the internal DTD subset",
                                 MaxInternalSubsetCharacters);
    case EInternalSubset::ParameterEntityReference:
        return loadBudget.Refuse("DOCTYPE", "parameter entity references", 0);
    }
    scannedSubsetCharacters = characters;
    if (!MeasureDocumentType(text))
        return false;
    deliveredEntityCharacters = 0;
    entityCharacterBound = 0;
    characters = std::max(characters, measuredType.longestEntity);
    if (characters <= 0)
        return true;
    const long long perFile = MaxEntityCharactersPerFile / characters;
    // An item's files reserve from the share of all items at a time.
    const long long reserved =
        loadBudget.IsOwn() ? loadBudget.GetShared()->Spent(ESkinCost::EntityCharacters)
                           : loadBudget.GetShared()->ItemsSpent(ESkinCost::EntityCharacters);
    const long long left = (CSkinLoadBudget::MaxEntityCharacters - reserved) / characters;
    // What an item's files deliver is counted as its text.
    CSkinOpeningBudget* const inOpening =
        loadBudget.IsOwn() ? loadBudget.GetCurrentOpening() : nullptr;
    const long long leftInOpening = inOpening != nullptr
                                        ? (CSkinOpeningBudget::MaxEntityCharacters -
                                           inOpening->Spent(ESkinCost::EntityCharacters)) /
                                              characters
                                        : left;
    const long long allowed = std::min<long long>(
        {static_cast<long long>(EntityExpansionLimit), perFile, left, leftInOpening});
    if (left <= 0)
        return loadBudget.Refuse("DOCTYPE",
                                 loadBudget.IsOwn()
                                     ? "characters of entity text"
                                     : "characters of entity text in collection items",
                                 CSkinLoadBudget::MaxEntityCharacters);
    if (allowed <= 0)
        return loadBudget.Refuse("DOCTYPE", "characters of entity text in one opening",
                                 CSkinOpeningBudget::MaxEntityCharacters);
    // Every expansion may bring the bindings its text holds.
    if (markup.namespaceBindings + allowed * measuredType.entityNamespaceBindings >
        MaxNamespaceBindings)
        return loadBudget.Refuse("DOCTYPE", "namespace bindings", MaxNamespaceBindings);
    loadBudget.AddSpent(ESkinCost::EntityCharacters, allowed * characters);
    entityCharacterBound = allowed * characters;
    expansions = static_cast<XMLSize_t>(allowed);
    return true;
}

bool CSkinParser::MeasureDocumentType(const std::string& text)
{
    measuredType = CDocumentType();
    readType = CDocumentType();
    const XMLSize_t keptExpansions = securityManager.getEntityExpansionLimit();
    securityManager.setEntityExpansionLimit(PrologExpansionLimit);
    measuringProlog = true;
    bool measured = true;
    SAX2XMLReader* reader = nullptr;
    try
    {
        reader = CreateReader();
        static const char systemId[] = "skin";
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                 systemId, false);
        source.setEncoding(XMLUni::fgUTF8EncodingString);
        // The first step reads the prolog, up to the root element's start; its errors are the
        // read's own, reported by the read.
        XMLPScanToken token;
        reader->parseFirst(source, token);
        ResetProgressiveParse(*reader, token);
    }
    catch (const CReadingRefused&)
    {
        measured = false;
    }
    catch (...)
    {
        // The read meets the same fault and reports it.
    }
    delete reader;
    measuringProlog = false;
    securityManager.setEntityExpansionLimit(keptExpansions);
    return measured;
}

void CSkinParser::RefuseDocumentType(const char* what, long long bound)
{
    loadBudget.Refuse("DOCTYPE", what, bound);
    throw CReadingRefused();
}

// ---- XML reader callbacks

void CSkinParser::characters(const XMLCh* const, const XMLSize_t) {}

namespace
{

// Figures of the read that its prolog's reading did not show: a declaration the measurement did
// not see.
bool IsBeyond(long long read, long long measured)
{
    return read > measured;
}

} // namespace

void CSkinParser::startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const)
{
    if (measuringProlog)
    {
        measuredType.seen = true;
        return;
    }
    readType.seen = true;
    if (!measuredType.seen)
        RefuseDocumentType("unmeasured document type declarations", 0);
}

void CSkinParser::elementDecl(const XMLCh* const, const XMLCh* const)
{
    CDocumentType& type = measuringProlog ? measuredType : readType;
    if (++type.declarations > MaxDeclarations)
        RefuseDocumentType("declarations in the internal DTD subset", MaxDeclarations);
    if (!measuringProlog && IsBeyond(type.declarations, measuredType.declarations))
        RefuseDocumentType("unmeasured document type declarations", 0);
}

void CSkinParser::attributeDecl(const XMLCh* const elementName, const XMLCh* const,
                                const XMLCh* const, const XMLCh* const, const XMLCh* const)
{
    // Declared attributes with defaults are added to every element of that name.
    elementDecl(nullptr, nullptr);
    CDocumentType& type = measuringProlog ? measuredType : readType;
    if (++type.attributes[elementName != nullptr ? elementName : u""] > MaxAttributesPerTag)
        RefuseDocumentType("attribute declarations for one element", MaxAttributesPerTag);
}

void CSkinParser::internalEntityDecl(const XMLCh* const name, const XMLCh* const value)
{
    const std::u16string entity(name != nullptr ? name : u"");
    elementDecl(nullptr, nullptr);
    CDocumentType& type = measuringProlog ? measuredType : readType;
    const long long length =
        value != nullptr ? static_cast<long long>(XMLString::stringLen(value)) : 0;
    // The reader names parameter entities with their '%', and neither reports nor counts their
    // references; nested ones cost millions of expansions in a few hundred bytes. A skin never
    // needs one: one with text is only let through when the look at the bytes read this very
    // subset and found no reference in it (an empty one expands to nothing).
    if (!entity.empty() && entity[0] == u'%' && length > 0 && scannedSubsetCharacters < 0)
        RefuseDocumentType("parameter entity references", 0);
    type.entityCharacters += length;
    type.longestEntity = std::max(type.longestEntity, length);
    // The first declaration of a name is the one that holds.
    type.entities.emplace(entity, length);
    CMarkupCounts markup;
    if (value != nullptr)
        MeasureMarkup(value, static_cast<std::size_t>(length), markup);
    type.entityAttributesInOneTag =
        std::max(type.entityAttributesInOneTag, markup.attributesInOneTag);
    type.entityNamespaceBindings += markup.namespaceBindings;
    if (type.entityCharacters > MaxInternalSubsetCharacters)
        RefuseDocumentType("characters in the internal DTD subset", MaxInternalSubsetCharacters);
    // More entity text than the subset the bytes showed: that look read another subset than
    // the reader does, and its verdict on parameter entities does not hold.
    if (scannedSubsetCharacters >= 0 && type.entityCharacters > scannedSubsetCharacters)
        RefuseDocumentType("unmeasured document type declarations", 0);
    if (type.entityAttributesInOneTag > MaxAttributesPerTag)
        RefuseDocumentType("attributes in one start tag", MaxAttributesPerTag);
    if (!measuringProlog &&
        (IsBeyond(type.entityCharacters, measuredType.entityCharacters) ||
         IsBeyond(type.longestEntity, measuredType.longestEntity) ||
         IsBeyond(type.entityNamespaceBindings, measuredType.entityNamespaceBindings)))
        RefuseDocumentType("unmeasured document type declarations", 0);
}

void CSkinParser::externalEntityDecl(const XMLCh* const name, const XMLCh* const,
                                     const XMLCh* const)
{
    // Never loaded: its references deliver nothing.
    elementDecl(nullptr, nullptr);
    CDocumentType& type = measuringProlog ? measuredType : readType;
    type.entities.emplace(std::u16string(name != nullptr ? name : u""), 0);
}

void CSkinParser::startEntity(const XMLCh* const name)
{
    const std::u16string entity(name != nullptr ? name : u"");
    if (measuringProlog || IsPredefinedEntity(entity) || entity == u"[dtd]")
        return;
    const auto found = readType.entities.find(entity);
    if (found == readType.entities.end())
        RefuseDocumentType("unmeasured entities", 0);
    // What the references actually deliver, against what the expansion bound assumed.
    deliveredEntityCharacters += found->second;
    if (deliveredEntityCharacters > entityCharacterBound)
        RefuseDocumentType("characters of entity text", entityCharacterBound);
}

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
    if (measuringProlog)
        return;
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
    if (measuringProlog || loadBudget.IsRefused() || uri == nullptr)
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
    // The prolog's reading reports nothing: the read meets the same errors.
    if (measuringProlog)
        return;
    success = false;
    AddXMLMessage(0, "line %d: ", exception);
}

void CSkinParser::fatalError(const SAXParseException& exception)
{
    if (measuringProlog)
        return;
    success = false;
    // The reader's own words for the bound set on it name neither the bound's reason nor the
    // file's budget: said as the other bounds are.
    const Core::CCharString said = TranscodeXMLText(exception.getMessage());
    if (said.GetString() != nullptr && std::strstr(said.GetString(), "entity expansions"))
    {
        Core::CCharString what;
        what.Format("more than %llu entity expansions in one file: %lld characters of entity "
                    "text a file over the length of its longest entity, at most %llu",
                    static_cast<unsigned long long>(securityManager.getEntityExpansionLimit()),
                    MaxEntityCharactersPerFile,
                    static_cast<unsigned long long>(EntityExpansionLimit));
        loadBudget.Refuse("DOCTYPE", what.GetString(), -1);
        return;
    }
    AddXMLMessage(0, "Fatal error line %d: ", exception);
}

void CSkinParser::warning(const SAXParseException& exception)
{
    if (measuringProlog)
        return;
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
