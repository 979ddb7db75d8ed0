#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/CXMLNamedAttributes.h"
#include "SkinEngine/Formula/CFormulaCompiler.h"
#include "SkinEngine/Formula/CFormulaParse.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
#include "SkinEngine/InternalSubsetCheck.h"
#include "SkinEngine/ShowParseReport.h"
#include "SkinEngine/SkinTextDecoding.h"
#include "core/Core/CFilePath.h"
#include "core/Core/IntToString.h"
#include "core/Core/StringFunctions.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/System/RegularFile.h"
#include "graphics/ImageFile.h"
#include "layout/LayoutStepCheck.h"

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
#include <cstdlib>
#include <cstring>
#include <locale>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <string>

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

// Entity expansions one skin file may make inside its own DTD before the reader stops, and the
// characters of entity text one file and one parse may produce (see LimitEntityExpansions).
constexpr XMLSize_t EntityExpansionLimit = 4000;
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

bool IsWholeInt(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 &&
           static_cast<double>(static_cast<long long>(value)) == value;
}

Core::CCharString Join(const std::vector<const char*>& parts, int first, int last)
{
    Core::CCharString text;
    for (int i = first; i <= last && i < static_cast<int>(parts.size()); ++i)
        if (i >= 0 && parts[i] != nullptr)
            text.Append(parts[i]);
    return text;
}

std::vector<const char*> ToVector(const CSkinParser::TNameParts& parts)
{
    std::vector<const char*> out;
    for (int i = 0; i < parts.count; ++i)
        out.push_back(parts.data[i]);
    return out;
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

// ---- CPublicState

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool rootWritten = stream.WriteString("rootFilePath", parser.rootFolder.GetString());
    const bool fileWritten = stream.WriteString("currentFile", parser.currentFile.GetString());
    return rootWritten && fileWritten;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", text);
    parser.rootFolder.SetString(nullptr);
    if (rootRead)
        parser.rootFolder.Attach(text);
    else
        delete[] text;
    text = nullptr;
    const bool fileRead = stream.ReadString("currentFile", text);
    parser.currentFile.SetString(nullptr);
    if (fileRead)
        parser.currentFile.Attach(text);
    else
        delete[] text;
    return rootRead && fileRead;
}

// ---- Construction

CSkinParser::CSkinParser(CoreUtilities::CMemMessageLog* log)
    : log(log), success(true), rootElementSeen(false), definitions(log),
      templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      repeatRecorder("REPEAT", nullptr, log), repeatCount(0), repeatStart(0),
      repeatRecording(false), contentRecorder(nullptr), recordedAttributes(nullptr),
      recordingDepth(0), definitionFlag(false), undefinitionFlag(false), templateFlag(false),
      currentReader(nullptr), locator(nullptr), elementDepth(0), publicState(*this),
      platformInitialized(false), replayLevels(0), expansionCount(0),
      expansionLimit(DefaultExpansionLimit), expansionLimitReported(false),
      budget(std::make_shared<CSkinLoadBudget>(DefaultExpansionLimit)), ownBudget(true), nesting(0),
      refused(false), errorMessages(0), textBytes(0), includedBytes(0), surfaces(0),
      formulaCharacters(0), entityCharacters(0), measuringProlog(false),
      scannedSubsetCharacters(-1), deliveredEntityCharacters(0), entityCharacterBound(0)
{
    startHandlers.reserve(100);
    endHandlers.reserve(100);
    securityManager.setEntityExpansionLimit(EntityExpansionLimit);
    RegisterDirectiveHandlers();
}

CSkinParser::~CSkinParser()
{
    fileCache.clear();
    ClearElementHandlers();
    ClearPendingState();
}

void CSkinParser::AddMessage(int type, const char* text) const
{
    if (type == 0)
        ++errorMessages;
    if (log != nullptr)
        log->AddMessage(type, BoundMessageText(text).c_str(), 0);
}

// ---- Registration

void CSkinParser::Reset()
{
    ClearElementHandlers();
    RegisterDirectiveHandlers();
}

void CSkinParser::ClearElementHandlers()
{
    for (auto& entry : startHandlers)
        delete entry.second;
    startHandlers.clear();
    for (auto& entry : endHandlers)
        delete entry.second;
    endHandlers.clear();
}

bool CSkinParser::AddElementStartHandler(const char* name, TStartHandler* handler)
{
    if (name == nullptr || handler == nullptr)
    {
        delete handler;
        return false;
    }
    auto found = startHandlers.find(Core::CCharString(name));
    if (found != startHandlers.end())
    {
        delete found->second;
        found->second = handler;
    }
    else
    {
        startHandlers.emplace(Core::CCharString(name), handler);
    }
    return true;
}

bool CSkinParser::AddElementEndHandler(const char* name, TEndHandler* handler)
{
    if (name == nullptr || handler == nullptr)
    {
        delete handler;
        return false;
    }
    auto found = endHandlers.find(Core::CCharString(name));
    if (found != endHandlers.end())
    {
        delete found->second;
        found->second = handler;
    }
    else
    {
        endHandlers.emplace(Core::CCharString(name), handler);
    }
    return true;
}

void CSkinParser::SetRootElement(const char* name)
{
    rootElementName.SetString(name);
}

void CSkinParser::RegisterDirective(const char* name, TDirective start, TDirectiveEnd end)
{
    AddElementStartHandler(
        name,
        new Core::TArgReturnCommand<CSkinParser, bool, const Containers::IConstNamedAttributes&>(
            this, start));
    if (end != nullptr)
        AddElementEndHandler(name, new Core::TReturnCommand<CSkinParser, bool>(this, end));
}

void CSkinParser::RegisterDirectiveHandlers()
{
    RegisterDirective("INCLUDE", &CSkinParser::OnInclude, nullptr);
    RegisterDirective("INCLUDE_ONCE", &CSkinParser::OnIncludeOnce, nullptr);
    RegisterDirective("DEFINE", &CSkinParser::OnDefineStart, &CSkinParser::OnDefineEnd);
    RegisterDirective("UNDEFINE", &CSkinParser::OnUndefineStart, &CSkinParser::OnUndefineEnd);
    RegisterDirective("TEMPLATE", &CSkinParser::OnTemplateStart, &CSkinParser::OnTemplateEnd);
    RegisterDirective("VARIABLE", &CSkinParser::OnVariable, nullptr);
    RegisterDirective("LOCAL_VARIABLE", &CSkinParser::OnLocalVariable, nullptr);
    RegisterDirective("REPEAT", &CSkinParser::OnRepeatStart, &CSkinParser::OnRepeatEnd);
    RegisterDirective("SCRIPT", &CSkinParser::OnScript, nullptr);
}

void CSkinParser::SetVariable(const char* name, const char* value)
{
    variables.SetAttribute(name, value);
}

// ---- Parsing

void CSkinParser::BeginOpening(double processorSeconds, long long memoryGrowth)
{
    opening = std::make_shared<CSkinOpeningBudget>();
    opening->processorSecondsBound = processorSeconds;
    opening->memoryGrowthBound = memoryGrowth;
    failedInOpening.clear();
}

void CSkinParser::BeginLastFallback()
{
    if (opening != nullptr)
        opening = std::make_shared<CSkinOpeningBudget>();
}

bool CSkinParser::CheckProcessorTime(const char* name)
{
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr || !current->IsPastProcessorBound())
        return !refused;
    Core::CCharString phrase;
    phrase.Format("more than %g seconds of processor time in one opening",
                  current->processorSecondsBound);
    return Refuse(name, phrase.GetString(), -1);
}

bool CSkinParser::CheckMemory(const char* name)
{
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr || !current->IsPastMemoryBound())
        return !refused;
    Core::CCharString phrase;
    phrase.Format("more than %lld MB of memory in one opening",
                  current->memoryGrowthBound / (1024 * 1024));
    return Refuse(name, phrase.GetString(), -1);
}

void CSkinParser::AddSpent(ESkinCost what, long long amount, bool inOpening)
{
    const int i = static_cast<int>(what);
    const bool asItem = !ownBudget && !SkinCostBounds[i].shared;
    (asItem ? budget->itemsSpent : budget->spent)[i] += amount;
    if (CSkinOpeningBudget* const current = budget->opening.get(); current != nullptr && inOpening)
        (asItem ? current->itemsSpent : current->spent)[i] += amount;
}

bool CSkinParser::CheckSpent(ESkinCost what, const char* name)
{
    const int i = static_cast<int>(what);
    const CSkinCostBound& limits = SkinCostBounds[i];
    const bool asItem = !ownBudget && !limits.shared;
    const std::string counted =
        std::string(limits.counted) + (asItem ? " in collection items" : "");
    long long bound = asItem ? limits.items : limits.parse;
    if (what == ESkinCost::Elements)
        bound = asItem ? budget->itemsLimit : budget->limit;
    if (bound > 0 && (asItem ? budget->itemsSpent : budget->spent)[i] > bound)
        return Refuse(name, counted.c_str(), bound);
    const CSkinOpeningBudget* const current = budget->opening.get();
    if (current == nullptr)
        return true;
    const long long openingBound = asItem ? limits.openingItems : limits.opening;
    if (openingBound > 0 && (asItem ? current->itemsSpent : current->spent)[i] > openingBound)
        return Refuse(name, (counted + " in one opening").c_str(), openingBound);
    return true;
}

bool CSkinParser::Spend(ESkinCost what, long long amount, const char* name, bool inOpening)
{
    AddSpent(what, amount, inOpening);
    return CheckSpent(what, name);
}

namespace
{

// The file as it is now: its path, size and time of change ('' when it cannot be looked at).
std::string FileIdentity(const char* file)
{
    struct stat status;
    char* canonical = file != nullptr ? realpath(file, nullptr) : nullptr;
    std::string identity;
    if (canonical != nullptr && stat(canonical, &status) == 0)
        identity = std::string(canonical) + '\n' + std::to_string(status.st_size) + '\n' +
                   std::to_string(status.st_mtim.tv_sec) + '.' +
                   std::to_string(status.st_mtim.tv_nsec);
    std::free(canonical);
    return identity;
}

} // namespace

bool CSkinParser::Parse(const char* file)
{
    const std::string identity = opening != nullptr ? FileIdentity(file) : std::string();
    refusedAgain = !identity.empty() && failedInOpening.count(identity) != 0;
    if (refusedAgain)
    {
        Core::CCharString message;
        message.Format("%s: not read again, it failed to load a moment ago",
                       QuoteBounded(file).GetString());
        AddMessage(0, message.GetString());
        return false;
    }
    const bool parsed = ParseOnce(file);
    if (!parsed && !identity.empty())
        failedInOpening.insert(identity);
    return parsed;
}

void CSkinParser::MarkFailedInOpening(const char* file)
{
    const std::string identity = opening != nullptr ? FileIdentity(file) : std::string();
    if (!identity.empty())
        failedInOpening.insert(identity);
}

// Laying out the views a parse builds (at the end of the skin, and as collection items are
// made) is work of the opening too: its layout steps are held to the opening's processor time,
// and a refusal there names the layout (the element last read did not cost it).
// Reading the thread's clock is a system call, and a step may be a few operations: the clock is
// read every StepsPerReading steps.
class CSkinParser::CLayoutTimeCheck : public Layout::ILayoutStepCheck
{
public:
    static constexpr int StepsPerReading = 32;

    explicit CLayoutTimeCheck(CSkinParser& parser) : parser(parser) {}
    bool MayLayOut() override
    {
        if (parser.refused)
            return false;
        if (++steps < StepsPerReading)
            return true;
        steps = 0;
        return parser.CheckProcessorTime("layout");
    }

private:
    CSkinParser& parser;
    int steps = 0;
};

bool CSkinParser::ParseOnce(const char* file)
{
    bool result = false;
    if (PrepareParse())
    {
        Core::CFilePath path(file);
        path.Normalize();
        char* folder = path.GetDirectory();
        rootFolder.SetString(nullptr);
        rootFolder.Attach(folder);
        CLayoutTimeCheck layoutCheck(*this);
        const Layout::CLayoutStepCheckScope layoutScope(budget->opening != nullptr ? &layoutCheck
                                                                                   : nullptr);
        result = ParseFile(file);
    }
    FinishParse();
    return result;
}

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

bool CSkinParser::PrepareParse()
{
    const bool prepared = InitializePlatform();
    ClearPendingState();
    repeatRecorder.Clear();
    repeatCount = 0;
    repeatStart = 0;
    repeatIndexName.SetString(nullptr);
    repeatIndexList.SetString(nullptr);
    repeatRecording = false;
    includedOnce.clear();
    rootElementSeen = false;
    definitionFlag = false;
    undefinitionFlag = false;
    templateFlag = false;
    elementDepth = 0;
    success = true;
    expansionCount = 0;
    expansionLimitReported = false;
    nesting = 0;
    refused = false;
    errorMessages = 0;
    textBytes = 0;
    includedBytes = 0;
    surfaces = 0;
    drawnPixels = 0;
    formulaCharacters = 0;
    entityCharacters = 0;
    // Items of an earlier parse keep the budget they draw from; this parse starts a new one, in
    // the opening if there is one.
    if (ownBudget)
    {
        budget = std::make_shared<CSkinLoadBudget>(expansionLimit);
        budget->opening = opening;
    }
    return prepared;
}

void CSkinParser::ClearPendingState()
{
    // What a parse stopped inside open elements (a fatal XML error) leaves behind is dropped, so
    // that a reused parser starts clean.
    for (IParsedTemplateInstance* instance : templateInstances)
        delete instance;
    templateInstances.clear();
    localVariables.clear();
    delete contentRecorder;
    contentRecorder = nullptr;
    delete recordedAttributes;
    recordedAttributes = nullptr;
    recordingDepth = 0;
    refusedElements.clear();
    startChain.clear();
    endChain.clear();
    replayLevels = 0;
}

void CSkinParser::FinishParse()
{
    ClearPendingState();
    definitions.Clear();
    templateRecorder.Clear();
    repeatRecorder.Clear();
    repeatCount = 0;
    repeatStart = 0;
    repeatIndexName.SetString(nullptr);
    repeatIndexList.SetString(nullptr);
    repeatRecording = false;
    variables.RemoveAllAttributes();
    includedOnce.clear();
    rootElementSeen = false;
    definitionFlag = false;
    undefinitionFlag = false;
    templateFlag = false;
    rootFolder.SetString(nullptr);
    elementDepth = 0;
    // Items built from now on spend from the skin's budget only.
    if (ownBudget)
        budget->opening.reset();
    TerminatePlatform();
}

bool CSkinParser::ParseFile(const char* path)
{
    const char* text = path != nullptr ? path : "";
    const Core::CCharString savedFile(currentFile);
    const Locator* savedLocator = locator;

    Core::CFilePath normalized(text);
    normalized.Normalize();
    currentFile.SetString(normalized.GetString());

    bool result = false;
    if (FileExists(text))
    {
        // A parser that only replays (a collection item's, built when the count changes long
        // after the parse) reads an include outside any parse: the XML library is set up for it.
        const bool outsideParse = !platformInitialized;
        if (!outsideParse || InitializePlatform())
            result = ReadFile(text);
        if (outsideParse)
            TerminatePlatform();
    }
    else
    {
        Core::CCharString message(text);
        message.Append(": file does not exist");
        AddMessage(0, message.GetString());
    }

    currentFile = savedFile;
    locator = savedLocator;
    return result;
}

bool CSkinParser::ReadFile(const char* path)
{
    // A file that includes itself, directly or through others, is refused instead of read
    // without end; distinct files nest only so deep.
    char* canonical = realpath(path, nullptr);
    const Core::CCharString key(canonical != nullptr ? canonical : path);
    std::free(canonical);
    if (IsInChain(openFiles, key.GetString()))
    {
        Core::CCharString message(path);
        message.Append(": recursive include, the file is already being read");
        AddMessage(0, message.GetString());
        return false;
    }
    if (static_cast<int>(openFiles.size()) >= MaxIncludeDepth)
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
    includedBytes += size;
    if (!Spend(ESkinCost::IncludedBytes, size, path))
        return false;
    // Decoded once, as the reader decides: the checks below and the reader read this text.
    std::string text;
    std::string why;
    if (!DecodeSkinText(data.data(), data.size(), text, why))
    {
        Core::CCharString message;
        message.Format("%s: skin refused, %s", currentFile.GetString(), why.c_str());
        AddMessage(0, message.GetString());
        success = false;
        refused = true;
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

    openFiles.push_back(key);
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
            while (!refused && reader->parseNext(token))
            {
            }
        }
        ResetProgressiveParse(*reader, token);
        result = success && !refused;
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
    openFiles.pop_back();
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
        return Refuse("start tag", "attributes in one start tag", MaxAttributesPerTag);
    if (markup.namespaceBindings > MaxNamespaceBindings)
        return Refuse("start tag", "namespace bindings", MaxNamespaceBindings);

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
        return Refuse("DOCTYPE", "characters in the internal DTD subset",
                      MaxInternalSubsetCharacters);
    case EInternalSubset::ParameterEntityReference:
        return Refuse("DOCTYPE", "parameter entity references", 0);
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
    const long long reserved = ownBudget ? budget->Spent(ESkinCost::EntityCharacters)
                                         : budget->ItemsSpent(ESkinCost::EntityCharacters);
    const long long left = (CSkinLoadBudget::MaxEntityCharacters - reserved) / characters;
    // What an item's files deliver is counted as its text.
    CSkinOpeningBudget* const inOpening = ownBudget ? budget->opening.get() : nullptr;
    const long long leftInOpening = inOpening != nullptr
                                        ? (CSkinOpeningBudget::MaxEntityCharacters -
                                           inOpening->Spent(ESkinCost::EntityCharacters)) /
                                              characters
                                        : left;
    const long long allowed = std::min<long long>(
        {static_cast<long long>(EntityExpansionLimit), perFile, left, leftInOpening});
    if (left <= 0)
        return Refuse("DOCTYPE",
                      ownBudget ? "characters of entity text"
                                : "characters of entity text in collection items",
                      CSkinLoadBudget::MaxEntityCharacters);
    if (allowed <= 0)
        return Refuse("DOCTYPE", "characters of entity text in one opening",
                      CSkinOpeningBudget::MaxEntityCharacters);
    // Every expansion may bring the bindings its text holds.
    if (markup.namespaceBindings + allowed * measuredType.entityNamespaceBindings >
        MaxNamespaceBindings)
        return Refuse("DOCTYPE", "namespace bindings", MaxNamespaceBindings);
    entityCharacters += allowed * characters;
    AddSpent(ESkinCost::EntityCharacters, allowed * characters);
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
    Refuse("DOCTYPE", what, bound);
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
    if (measuringProlog || refused || uri == nullptr)
        return;
    // Each UTF-16 unit is at most three bytes of UTF-8: a URI past the bound in units is past it
    // in bytes, and is not transcoded.
    const XMLSize_t units = XMLString::stringLen(uri);
    long long bytes = static_cast<long long>(units) * 3;
    if (units <= static_cast<XMLSize_t>(CSkinLoadBudget::MaxTextValue))
        bytes = TranscodeXMLText(uri).GetLength();
    if (bytes > CSkinLoadBudget::MaxTextValue)
    {
        Refuse("xmlns", "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
        return;
    }
    textBytes += bytes;
    Spend(ESkinCost::TextBytes, bytes, "xmlns");
}

void CSkinParser::AddXMLMessage(int type, const char* prefix, const SAXParseException& exception)
{
    const XMLFileLoc line = exception.getLineNumber();
    Core::CCharString text;
    text.Format(prefix, line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line));
    text.AppendString(TranscodeXMLText(exception.getMessage()));
    text.Append(" (");
    Core::CFilePath file(currentFile.GetString());
    file.MakeRelative(rootFolder.GetString());
    text.Append(file.GetString());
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
        Refuse("DOCTYPE", what.GetString(), -1);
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

// ---- Dispatch

bool CSkinParser::StartElement(const char* name, Containers::CNamedAttributes& attributes)
{
    if (name == nullptr || refused)
        return false;
    // Ends come for every start, refused or not: the depth stays in step with them.
    ++nesting;
    if (nesting > CSkinLoadBudget::MaxDepth)
        return Refuse(name, "nested elements", CSkinLoadBudget::MaxDepth);
    CountElement();
    if (!CheckExpansionLimit(name))
        return false;
    bool result = true;
    if (repeatRecording)
    {
        repeatRecorder.RecordElementStart(name, attributes);
    }
    else if (definitionFlag)
    {
        ++elementDepth;
        if (startHandlers.count(Core::CCharString(name)) != 0)
        {
            Core::CCharString text(name);
            text.Append(": you cannot redefine reserved elements. Please choose another name for "
                        "your definition");
            AddMessage(0, text.GetString());
            result = false;
            // The end of a nested DEFINE still ends the definition mode; any other refused
            // element's end must not run its handler.
            if (std::strcmp(name, "DEFINE") != 0)
                refusedElements.push_back({Core::CCharString(name), elementDepth, true});
        }
        else if (SubstituteVariables(name, attributes))
        {
            definitions.Define(name, attributes);
        }
        else
        {
            result = false;
        }
    }
    else if (templateFlag)
    {
        templateRecorder.RecordElementStart(name, attributes);
    }
    else if (undefinitionFlag)
    {
        ++elementDepth;
        definitions.Undefine(name);
    }
    else
    {
        result = StartNormalElement(name, attributes);
    }
    success = success && result;
    return result;
}

bool CSkinParser::StartNormalElement(const char* name, Containers::CNamedAttributes& attributes)
{
    if (rootElementName.GetLength() > 0)
    {
        const bool isRoot = rootElementName.IsEqualTo(name);
        const bool first = !rootElementSeen;
        rootElementSeen = true;
        if (first != isRoot)
        {
            Core::CCharString text;
            if (first)
            {
                text.Append("Invalid file: root element must be '");
                text.AppendString(rootElementName);
                text.Append("'");
            }
            else
            {
                text.Append("Invalid file: '");
                text.AppendString(rootElementName);
                text.Append("' is reserved for root element");
            }
            AddMessage(0, text.GetString());
            // Its end must not reach a handler either.
            refusedElements.push_back({Core::CCharString(name), elementDepth, false});
            return false;
        }
    }

    const char* base = definitions.Expand(name, attributes);
    if (base != nullptr)
    {
        // Copied: the definitions may change while the element is handled.
        const Core::CCharString baseName(base);
        if (baseName.IsEqualTo(name) || IsInChain(startChain, baseName.GetString()) ||
            static_cast<int>(startChain.size()) >= MaxDefinitionChain)
        {
            Core::CCharString text;
            if (static_cast<int>(startChain.size()) >= MaxDefinitionChain)
                text.Format("%s: invalid definition, more than %d nested base_type definitions",
                            name, MaxDefinitionChain);
            else
            {
                text.SetString(name);
                text.Append(": invalid definition, the base_type chain loops back to '");
                text.AppendString(baseName);
                text.Append("'");
            }
            AddMessage(0, text.GetString());
            return false;
        }
        // One element, however many definitions it goes through: the base counts its level.
        --nesting;
        startChain.emplace_back(name);
        StartElement(baseName.GetString(), attributes);
        startChain.pop_back();
        return true;
    }

    if (!SubstituteVariables(name, attributes))
        return false;

    IParsedTemplate* parsedTemplate = templateRecorder.GetTemplatesMap().FindTemplate(name);
    if (parsedTemplate != nullptr)
    {
        // The instance element itself is no level of the skin: only what it replays is (its
        // recursion has a bound of its own).
        --nesting;
        return StartTemplateInstance(name, parsedTemplate, attributes);
    }

    if (contentRecorder != nullptr)
    {
        ++recordingDepth;
        contentRecorder->RecordElementStart(name, attributes);
        return true;
    }

    ++elementDepth;
    auto found = startHandlers.find(Core::CCharString(name));
    if (found != startHandlers.end())
        return found->second->Execute(attributes);
    Core::CCharString text("Skipping '");
    text.Append(name);
    text.Append("': unknown tag");
    AddMessage(2, text.GetString());
    return true;
}

bool CSkinParser::StartTemplateInstance(const char* name, IParsedTemplate* parsedTemplate,
                                        Containers::CNamedAttributes& attributes)
{
    IParsedTemplateInstance* instance = nullptr;
    bool result = false;
    const int cost = GetReplayCost(parsedTemplate);
    if (parsedTemplate->GetActiveInstancesCount() > 255)
    {
        Core::CCharString text("Recursion detected: '");
        text.Append(name);
        text.Append(" has been recursively instantiated more than 256 times.");
        AddMessage(1, text.GetString());
    }
    else if (CheckExpansionLimit(name) && CheckReplayLevels(name, cost))
    {
        replayLevels += cost;
        ++elementDepth;
        instance = parsedTemplate->CreateInstance(attributes, this);
        --elementDepth;
        replayLevels -= cost;
        PopLocalVariables();
        result = true;
    }
    templateInstances.push_back(instance);
    return result;
}

void CSkinParser::EndTemplateInstance(IParsedTemplate* parsedTemplate)
{
    if (templateInstances.empty())
        return;
    IParsedTemplateInstance* instance = templateInstances.back();
    templateInstances.pop_back();
    if (instance == nullptr)
        return;
    // The rest replays at the nesting where the first part did, which fitted the bound.
    const int cost = GetReplayCost(parsedTemplate);
    replayLevels += cost;
    instance->Resume();
    replayLevels -= cost;
    delete instance;
}

bool CSkinParser::IsRecordedEnd(const CTemplateParser& recorder, const char* name,
                                const char* definitionName) const
{
    if (recorder.GetStackSize() == 1)
        return false;
    return !(std::strcmp(name, definitionName) == 0 && recorder.GetNestingDepth() <= 0);
}

bool CSkinParser::EndElement(const char* name)
{
    if (name == nullptr)
        return false;
    --nesting;
    if (refused)
        return false;
    bool result = true;
    if (repeatRecording && IsRecordedEnd(repeatRecorder, name, "REPEAT"))
    {
        repeatRecorder.RecordElementEnd(name);
    }
    else if (templateFlag && IsRecordedEnd(templateRecorder, name, "TEMPLATE"))
    {
        templateRecorder.RecordElementEnd(name);
    }
    else if (!refusedElements.empty() && refusedElements.back().depth == elementDepth &&
             refusedElements.back().name.IsEqualTo(name))
    {
        if (refusedElements.back().counted)
        {
            --elementDepth;
            PopLocalVariables();
        }
        refusedElements.pop_back();
    }
    else if (const char* base =
                 (definitionFlag || undefinitionFlag) ? nullptr : definitions.GetBaseType(name))
    {
        const Core::CCharString baseName(base);
        // A looping or too long chain was refused at the element's start.
        if (!baseName.IsEqualTo(name) && !IsInChain(endChain, baseName.GetString()) &&
            static_cast<int>(endChain.size()) < MaxDefinitionChain)
        {
            ++nesting;
            endChain.emplace_back(name);
            EndElement(baseName.GetString());
            endChain.pop_back();
        }
    }
    else if (IParsedTemplate* parsedTemplate =
                 templateRecorder.GetTemplatesMap().FindTemplate(name))
    {
        ++nesting;
        EndTemplateInstance(parsedTemplate);
    }
    else if (contentRecorder != nullptr && recordingDepth > 0)
    {
        --recordingDepth;
        contentRecorder->RecordElementEnd(name);
    }
    else
    {
        auto found = endHandlers.find(Core::CCharString(name));
        if (found != endHandlers.end())
            result = found->second->Execute();
        --elementDepth;
        PopLocalVariables();
    }
    success = success && result;
    return result;
}

void CSkinParser::PopLocalVariables()
{
    while (!localVariables.empty() && elementDepth < localVariables.back().first)
    {
        variables.RemoveAttribute(localVariables.back().second.GetString());
        localVariables.pop_back();
    }
}

bool CSkinParser::IsInChain(const std::vector<Core::CCharString>& chain, const char* name) const
{
    for (const Core::CCharString& entry : chain)
        if (entry.IsEqualTo(name))
            return true;
    return false;
}

int CSkinParser::GetReplayCost(IParsedTemplate* parsedTemplate)
{
    const auto* node = dynamic_cast<const CTemplateNode*>(parsedTemplate);
    return node != nullptr ? node->GetTreeDepth() + 1 : 1;
}

void CSkinParser::SetExpansionLimit(int limit)
{
    expansionLimit = limit;
    if (ownBudget)
        budget->limit = limit;
}

void CSkinParser::SetLoadBudget(const TSkinLoadBudget& shared)
{
    ownBudget = shared == nullptr;
    budget = ownBudget ? std::make_shared<CSkinLoadBudget>(expansionLimit) : shared;
}

void CSkinParser::CountElement()
{
    ++expansionCount;
    AddSpent(ESkinCost::Elements, 1);
}

CItemSpending CSkinParser::GetItemSpending() const
{
    CItemSpending spending;
    spending.elements = expansionCount;
    spending.formulaCharacters = formulaCharacters;
    spending.textBytes = textBytes;
    spending.includedBytes = includedBytes;
    spending.entityCharacters = entityCharacters;
    spending.surfaces = surfaces;
    spending.drawnPixels = drawnPixels;
    return spending;
}

bool CSkinParser::CheckExpansionLimit(const char* name)
{
    if (refused)
        return false;
    if (!success && errorMessages >= MaxErrorMessages)
    {
        Core::CCharString text;
        text.Format("%s: more than %d errors, the rest of the skin is not read", name,
                    MaxErrorMessages);
        AddMessage(0, text.GetString());
        refused = true;
        return false;
    }
    if (expansionCount > expansionLimit)
        return Refuse(name, "elements", expansionLimit);
    return CheckProcessorTime(name) && CheckSpent(ESkinCost::Elements, name);
}

bool CSkinParser::Refuse(const char* name, const char* what, long long bound)
{
    success = false;
    if (!refused && !expansionLimitReported)
    {
        expansionLimitReported = true;
        Core::CCharString text;
        // What names its bound itself ("formulas costing more than %lld ...") or is counted.
        Core::CCharString counted;
        if (bound < 0)
            counted.SetString(what);
        else if (std::strstr(what, "%lld") != nullptr)
            counted.Format(what, bound);
        else
            counted.Format("more than %lld %s", bound, what);
        text.Format("%s: skin refused, it needs more than its load budget allows (%s)",
                    name != nullptr ? name : "", counted.GetString());
        // The file the bound was passed in (a collection item names the file it was recorded
        // from).
        Core::CFilePath file(currentFile.GetString());
        file.MakeRelative(rootFolder.GetString());
        if (file.GetString() != nullptr && *file.GetString() != 0)
        {
            text.Append(" (");
            text.Append(file.GetString());
            text.Append(")");
        }
        AddMessage(0, text.GetString());
    }
    refused = true;
    return false;
}

bool CSkinParser::SubstituteVariables(const char* name, Containers::CNamedAttributes& attributes)
{
    bool tooLong = false;
    Containers::SubstituteNamesInAttributes(variables, attributes, '$',
                                            CSkinLoadBudget::MaxTextValue, tooLong);
    if (tooLong)
        return Refuse(name, "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
    return SpendText(name, attributes);
}

bool CSkinParser::SpendText(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    bool tooLong = false;
    long long spent = 0;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        attributes.CreateValuesIterator());
    for (values->First(); !values->IsDone(); values->Next())
    {
        const std::size_t length = std::strlen(values->GetCurrent());
        tooLong = tooLong || length > CSkinLoadBudget::MaxTextValue;
        spent += static_cast<long long>(length);
    }
    textBytes += spent;
    if (tooLong)
        return Refuse(name, "bytes in one attribute", CSkinLoadBudget::MaxTextValue);
    return Spend(ESkinCost::TextBytes, spent, name);
}

bool CSkinParser::SpendPictureFile(const char* path, bool& readable)
{
    readable = false;
    if (refused)
        return false;
    if (path == nullptr)
        return true;
    if (!CheckProcessorTime(GetCurrentElementName()) || !CheckMemory(GetCurrentElementName()))
        return false;
    // Counted by the file it leads to, as the pictures are cached.
    char* resolved = realpath(path, nullptr);
    const std::string key(resolved != nullptr ? resolved : path);
    std::free(resolved);
    if (budget->picturePaths.count(key) != 0)
    {
        readable = true;
        return true;
    }
    // By the size its header declares, before anything decodes it.
    Core::C2DSize size(0, 0);
    if (!Graphics::ReadImageFileSize(path, size))
        return true;
    readable = true;
    budget->picturePaths.insert(key);
    const long long decoded = static_cast<long long>(size.width) * size.height;
    // Decoded already by an earlier parse of the opening, and still cached.
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    const bool newInOpening = inOpening == nullptr || inOpening->picturePaths.insert(key).second;
    return Spend(ESkinCost::Pictures, 1, GetCurrentElementName(), newInOpening) &&
           Spend(ESkinCost::PicturePixels, decoded, GetCurrentElementName(), newInOpening);
}

bool CSkinParser::SpendMaskedPicture(const char* image, const char* mask)
{
    if (refused)
        return false;
    if (image == nullptr || mask == nullptr)
        return true;
    if (!CheckMemory(GetCurrentElementName()))
        return false;
    char* resolvedImage = realpath(image, nullptr);
    char* resolvedMask = realpath(mask, nullptr);
    // Not a path: no file's realpath starts so.
    const std::string key = std::string("mask\n") + (resolvedImage ? resolvedImage : image) + '\n' +
                            (resolvedMask ? resolvedMask : mask);
    std::free(resolvedImage);
    std::free(resolvedMask);
    if (budget->picturePaths.count(key) != 0)
        return true;
    Core::C2DSize size(0, 0);
    if (!Graphics::ReadImageFileSize(image, size))
        return true;
    budget->picturePaths.insert(key);
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    const bool newInOpening = inOpening == nullptr || inOpening->picturePaths.insert(key).second;
    return Spend(ESkinCost::PicturePixels, static_cast<long long>(size.width) * size.height,
                 GetCurrentElementName(), newInOpening);
}

bool CSkinParser::SpendFont(const std::string& font)
{
    if (refused)
        return false;
    if (!CheckProcessorTime(GetCurrentElementName()))
        return false;
    if (!budget->fonts.insert(font).second)
        return true;
    CSkinOpeningBudget* const inOpening = budget->opening.get();
    const bool newInOpening = inOpening == nullptr || inOpening->fonts.insert(font).second;
    return Spend(ESkinCost::Fonts, 1, GetCurrentElementName(), newInOpening);
}

bool CSkinParser::SpendDrawing(long long pixels)
{
    if (refused)
        return false;
    if (pixels <= 0)
        return true;
    drawnPixels += pixels;
    return Spend(ESkinCost::DrawnPixels, pixels, GetCurrentElementName());
}

Core::CCharString CSkinParser::QuoteBounded(const char* text)
{
    if (text == nullptr)
        return Core::CCharString("");
    std::size_t length = std::strlen(text);
    if (length <= static_cast<std::size_t>(MaxQuotedCharacters))
        return Core::CCharString(text);
    // Cut before a character, not inside one.
    length = MaxQuotedCharacters;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    Core::CCharString quoted(std::string(text, length).c_str());
    quoted.Append("...");
    return quoted;
}

long long CSkinParser::FormulaCost(const char* formula)
{
    if (formula == nullptr)
        return 0;
    return static_cast<long long>(std::strlen(formula)) +
           CSkinLoadBudget::FormulaTokenCost * Formula::CFormulaParse::Measure(formula).tokens;
}

bool CSkinParser::SpendFormula(const char* formula, const char* id)
{
    if (refused)
        return false;
    if (!CheckProcessorTime(GetCurrentElementName()))
        return false;
    // Measured on the lexer's own tokens: a chain too long for any tree the compiler accepts is
    // refused here, with the skin and its bound named, instead of failing as an invalid formula.
    const Formula::CFormulaParse::CShape shape = Formula::CFormulaParse::Measure(formula);
    if (shape.leastDepth > Formula::CFormulaParse::MaxDepth)
        return Refuse(GetCurrentElementName(),
                      "a formula chaining more than %lld binary operators on one level",
                      Formula::CFormulaParse::MaxDepth - 1);
    if (shape.parenthesisDepth > Formula::CFormulaParse::MaxParenthesisDepth)
        return Refuse(GetCurrentElementName(), "a formula nesting parentheses more than %lld deep",
                      Formula::CFormulaParse::MaxParenthesisDepth);
    if (shape.parentheses > Formula::CFormulaParse::MaxParentheses)
        return Refuse(GetCurrentElementName(), "a formula opening more than %lld parentheses",
                      Formula::CFormulaParse::MaxParentheses);
    const long long length =
        CSkinLoadBudget::FormulaCompileCost +
        (formula != nullptr ? static_cast<long long>(std::strlen(formula)) : 0) +
        CSkinLoadBudget::FormulaTokenCost * shape.tokens;
    formulaCharacters += length;
    if (!Spend(ESkinCost::FormulaCost, length, GetCurrentElementName()))
        return false;
    // The chains are within their bound; a tree too deep all the same (chains in groups, signs)
    // is refused naming its bound rather than failing as an invalid formula. Parsing is a
    // fraction of what compiling costs.
    Formula::CFormulaParse parse(formula);
    if (parse.Parse() == nullptr && parse.IsTooDeep())
        return Refuse(GetCurrentElementName(), "a formula whose tree is deeper than %lld levels",
                      Formula::CFormulaParse::MaxTreeDepth);
    if (id != nullptr && id[0] != '\0')
    {
        long long& cost = formulaEvaluationCosts[id];
        cost = std::max(cost, shape.tokens);
    }
    return true;
}

long long CSkinParser::GetFormulaEvaluationCost(const char* id) const
{
    if (id == nullptr)
        return 0;
    const auto found = formulaEvaluationCosts.find(id);
    return found != formulaEvaluationCosts.end() ? found->second : 0;
}

void CSkinParser::NoteStringDefault(const char* id, const char* text)
{
    if (id == nullptr || id[0] == '\0' || text == nullptr)
        return;
    long long& length = stringDefaultLengths[id];
    length = std::max(length, static_cast<long long>(std::strlen(text)));
}

long long CSkinParser::GetStringDefaultLength(const char* id) const
{
    if (id == nullptr)
        return 0;
    const auto found = stringDefaultLengths.find(id);
    return found != stringDefaultLengths.end() ? found->second : 0;
}

bool CSkinParser::SpendHistory(long long samples)
{
    if (refused)
        return false;
    return Spend(ESkinCost::HistorySamples, samples, GetCurrentElementName());
}

bool CSkinParser::SpendSurface()
{
    if (refused)
        return false;
    ++surfaces;
    return Spend(ESkinCost::Surfaces, 1, GetCurrentElementName());
}

bool CSkinParser::CheckReplayLevels(const char* name, int cost)
{
    if (replayLevels + cost <= MaxReplayLevels)
        return true;
    Core::CCharString text("Recursion detected: '");
    text.Append(name);
    text.Append("' nests templates and repeats too deeply.");
    AddMessage(1, text.GetString());
    return false;
}

// ---- Content recording

void CSkinParser::StartRecording(Containers::CNamedAttributes* attributes)
{
    if (contentRecorder != nullptr)
        return;
    recordedAttributes = attributes;
    contentRecorder = new CTemplateParser(nullptr, nullptr, nullptr);
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", "RecordedContent");
    contentRecorder->StartDefinition(definition);
    recordingDepth = 0;
}

IParsedTemplate* CSkinParser::StopRecording(Containers::CNamedAttributes** attributes)
{
    if (attributes != nullptr)
        *attributes = nullptr;
    if (contentRecorder == nullptr)
        return nullptr;
    contentRecorder->EndDefinition();
    IParsedTemplate* content = contentRecorder->GetTemplatesMap().RemoveTemplate("RecordedContent");
    delete contentRecorder;
    contentRecorder = nullptr;
    recordingDepth = 0;
    if (attributes != nullptr)
        *attributes = recordedAttributes;
    else
        delete recordedAttributes;
    recordedAttributes = nullptr;
    return content;
}

// ---- Files

int CSkinParser::GetCurrentLine() const
{
    if (locator == nullptr)
        return 0;
    const XMLFileLoc line = locator->getLineNumber();
    return line > static_cast<XMLFileLoc>(INT_MAX) ? INT_MAX : static_cast<int>(line);
}

char* CSkinParser::ResolvePath(const char* value) const
{
    if (value == nullptr)
        return nullptr;
    Core::CFilePath path(rootFolder.GetString());
    path.AppendComponent(value);
    path.Normalize();
    char* text = path.Detach();
    if (text == nullptr)
    {
        text = new char[1];
        text[0] = 0;
    }
    return text;
}

bool CSkinParser::FileExists(const char* path)
{
    if (path == nullptr || *path == 0)
        return false;
    const Core::CCharString key(path);
    auto found = fileCache.find(key);
    if (found != fileCache.end())
        return found->second;
    const bool exists = Core::CFilePath::Exists(path);
    fileCache.emplace(key, exists);
    return exists;
}

void CSkinParser::ClearFileCache()
{
    fileCache.clear();
}

char* CSkinParser::ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                        const char* name, const char* suffix,
                                        const char* insertText)
{
    if (name == nullptr)
        return nullptr;
    Core::CCharString fullName(name);
    fullName.Append(suffix);
    if (const char* value = attributes.GetAttribute(fullName.GetString()))
        return ResolvePath(value);
    const char* value = attributes.GetAttribute(name);
    if (value == nullptr)
        return nullptr;
    Core::CFilePath path;
    path.Attach(ResolvePath(value));
    path.InsertBeforeExtension(insertText);
    return path.Detach();
}

char* CSkinParser::SearchFile(const Containers::IConstNamedAttributes& attributes,
                              const std::vector<const char*>& parts)
{
    const int count = static_cast<int>(parts.size());
    for (int n = count - 1; n >= 0; --n)
    {
        const char* value = attributes.GetAttribute(Join(parts, 0, n).GetString());
        if (value == nullptr)
            continue;
        Core::CFilePath path;
        path.Attach(ResolvePath(value));
        const Core::CCharString inserted = Join(parts, n + 1, count - 1);
        if (inserted.GetLength() > 0)
            path.InsertBeforeExtension(inserted.GetString());
        if (FileExists(path.GetString()))
            return path.Detach();
    }
    return nullptr;
}

char* CSkinParser::FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                                     const TNameParts& parts)
{
    const std::vector<const char*> names = ToVector(parts);
    const int count = static_cast<int>(names.size());
    if (const char* value = attributes.GetAttribute(Join(names, 0, count - 1).GetString()))
        return ResolvePath(value);
    for (int k = count; k >= 1; --k)
    {
        const std::vector<const char*> first(names.begin(), names.begin() + k);
        if (char* found = SearchFile(attributes, first))
            return found;
    }
    return nullptr;
}

char* CSkinParser::FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                               const TNameParts& parts,
                                               const TNameParts& suffixParts)
{
    const std::vector<const char*> names = ToVector(parts);
    const std::vector<const char*> suffixes = ToVector(suffixParts);
    Core::CCharString fullName = Join(names, 0, static_cast<int>(names.size()) - 1);
    fullName.AppendString(Join(suffixes, 0, static_cast<int>(suffixes.size()) - 1));
    if (const char* value = attributes.GetAttribute(fullName.GetString()))
        return ResolvePath(value);
    for (int k = static_cast<int>(names.size()); k >= 1; --k)
    {
        for (std::size_t i = 0; i < suffixes.size(); ++i)
        {
            std::vector<const char*> candidate(names.begin(), names.begin() + k);
            candidate.insert(candidate.end(), suffixes.begin() + i, suffixes.end());
            if (char* found = SearchFile(attributes, candidate))
                return found;
        }
    }
    return nullptr;
}

// ---- Directives

bool CSkinParser::OnInclude(const Containers::IConstNamedAttributes& attributes)
{
    if (!CheckExpansionLimit("INCLUDE"))
        return false;
    char* path = ResolvePath(attributes.GetAttribute("file"));
    const bool result = ParseFile(path);
    delete[] path;
    return result;
}

bool CSkinParser::OnIncludeOnce(const Containers::IConstNamedAttributes& attributes)
{
    char* path = ResolvePath(attributes.GetAttribute("file"));
    const Core::CCharString key(path);
    delete[] path;
    if (includedOnce.count(key) != 0)
        return true;
    if (!CheckExpansionLimit("INCLUDE_ONCE"))
        return false;
    includedOnce.insert(key);
    return ParseFile(key.GetString());
}

bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes&)
{
    definitionFlag = true;
    return true;
}

bool CSkinParser::OnDefineEnd()
{
    definitionFlag = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes&)
{
    undefinitionFlag = true;
    return true;
}

bool CSkinParser::OnUndefineEnd()
{
    undefinitionFlag = false;
    return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes& attributes)
{
    templateFlag = true;
    return templateRecorder.StartDefinition(attributes);
}

bool CSkinParser::OnTemplateEnd()
{
    const bool result = templateRecorder.EndDefinition();
    templateFlag = false;
    return result;
}

bool CSkinParser::OnVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr || *id == 0)
    {
        AddMessage(0, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    const char* override = attributes.GetAttribute("override");
    if (variables.GetAttribute(id) != nullptr &&
        (override == nullptr || std::strcmp(override, "true") != 0))
    {
        Core::CCharString text(id);
        text.Append(" variable already in use. New definition will overwrite previous one.");
        AddMessage(1, text.GetString());
    }
    Core::CCharString value;
    if (const char* formula = attributes.GetAttribute("formula"))
    {
        if (!SpendFormula(formula))
            return false;
        const Formula::CFormulaCompiler compiler;
        Math::IConstant* constant = compiler.CompileConstantFormula(formula);
        if (constant == nullptr)
        {
            Core::CCharString text(id);
            text.Append(":'");
            text.AppendString(QuoteBounded(formula));
            text.Append("' is an invalid formula.");
            AddMessage(0, text.GetString());
            return false;
        }
        const float x = constant->GetValue();
        delete constant;
        if (IsWholeInt(static_cast<double>(x)))
            Core::IntToString(static_cast<int>(x), value, false);
        else
            FloatToString(x, value);
    }
    else
    {
        value.SetString(attributes.GetAttribute("value"));
    }
    variables.SetAttribute(id, value.GetString());
    return true;
}

bool CSkinParser::OnLocalVariable(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    const Core::CCharString name(id);
    const bool existed = id != nullptr && variables.GetAttribute(id) != nullptr;
    const bool result = OnVariable(attributes);
    // The element depth counts this element: the entry records the enclosing element's depth.
    if (name.GetLength() > 0 && !existed)
        localVariables.emplace_back(elementDepth - 1, name);
    return result;
}

void CSkinParser::FloatToString(const float& value, Core::CCharString& text)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(11);
    stream << static_cast<double>(value);
    text.SetString(stream.str().c_str());
}

bool CSkinParser::ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes,
                                       const char* name, int& value)
{
    const Core::CCharString text(attributes.GetAttribute(name));
    int parsed = 0;
    if (Core::ParseInt(text.GetString(), parsed, 10) == text.GetLength())
    {
        value = text.GetLength() > 0 ? parsed : 0;
        return true;
    }
    if (!SpendFormula(text.GetString()))
        return false;
    const Formula::CFormulaCompiler compiler;
    if (Math::IConstant* constant = compiler.CompileConstantFormula(text.GetString()))
    {
        const double x = static_cast<double>(constant->GetValue());
        delete constant;
        // A value without an int (not a number, out of range) counts as an invalid formula.
        if (x > -2147483649.0 && x < 2147483648.0)
        {
            value = static_cast<int>(x);
            return true;
        }
    }
    Core::CCharString message;
    message.Format("Line %d:'", GetCurrentLine());
    message.AppendString(text);
    message.Append("' is an invalid formula.");
    AddMessage(0, message.GetString());
    return false;
}

bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!ReadIntegerAttribute(attributes, "count", repeatCount))
    {
        repeatCount = 0;
        result = false;
    }
    if (!ReadIntegerAttribute(attributes, "start", repeatStart))
    {
        repeatStart = 0;
        result = false;
    }
    const char* indexList = attributes.GetAttribute("index_list");
    repeatIndexList.SetString(indexList);
    if (indexList != nullptr && attributes.GetAttribute("count") != nullptr)
        AddMessage(1, "REPEAT: index_list attribute overrides count attribute");
    repeatRecording = true;
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", "RepeatTemplate");
    repeatRecorder.StartDefinition(definition);
    const char* indexName = attributes.GetAttribute("index_name");
    repeatIndexName.SetString(indexName != nullptr ? indexName : "index");
    return result;
}

bool CSkinParser::OnRepeatEnd()
{
    repeatRecorder.EndDefinition();
    repeatRecording = false;
    IParsedTemplate* body = repeatRecorder.GetTemplatesMap().RemoveTemplate("RepeatTemplate");
    const int count = repeatCount;
    const int start = repeatStart;
    const Core::CCharString indexList(repeatIndexList);
    const Core::CCharString indexName(repeatIndexName);
    // The recorder is idle again before the replay, so that a REPEAT inside the body can use it.
    repeatRecorder.Clear();
    repeatCount = 0;
    repeatStart = 0;
    repeatIndexList.SetString(nullptr);
    repeatIndexName.SetString(nullptr);
    repeatRecording = false;
    if (body == nullptr)
        return true;

    const int cost = GetReplayCost(body);
    if (!CheckReplayLevels("REPEAT", cost))
    {
        delete body;
        return false;
    }
    replayLevels += cost;
    Containers::CNamedAttributes arguments;
    bool result = true;
    auto replay = [&](const char* index)
    {
        CountElement();
        if (!CheckExpansionLimit("REPEAT"))
            return false;
        arguments.SetAttribute(indexName.GetString(), index);
        ++elementDepth;
        delete body->CreateInstance(arguments, this);
        --elementDepth;
        PopLocalVariables();
        return true;
    };
    if (indexList.GetLength() > 0)
    {
        Core::CCharStringTokenizer fields(indexList, ';');
        for (fields.First(); !fields.IsAtEnd() && result; fields.Next())
            result = replay(fields.GetToken().GetString());
    }
    else
    {
        for (int i = 0; i < count && result; ++i)
        {
            Core::CCharString index;
            const long long number = static_cast<long long>(start) + i;
            index.Format("%lld", number);
            result = replay(index.GetString());
        }
    }
    replayLevels -= cost;
    delete body;
    return result;
}

bool CSkinParser::OnScript(const Containers::IConstNamedAttributes& attributes)
{
    if (attributes.GetAttribute("src") != nullptr)
    {
        AddMessage(1, "SCRIPT: current engine does not supports scripts.");
        return true;
    }
    AddMessage(0, "SCRIPT: missing mandatory src attribute.");
    return false;
}

} // namespace SkinEngine
} // namespace Orvex
