#pragma once

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CSkinParserBudget.h"
#include "SkinEngine/CSkinParserDefinitions.h"
#include "SkinEngine/CSkinParserFiles.h"
#include "SkinEngine/CSkinParserTemplates.h"
#include "SkinEngine/CSkinParserVariables.h"
#include "SkinEngine/IParserElementHandler.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Core/TArgReturnCommand.h"
#include "core/Core/TDynamicVector.h"
#include "core/Core/TReturnCommand.h"
#include "core/CoreUtilities/CCharStringHash.h"
#include "core/Serialization/ISerializable.h"

#include <xercesc/sax2/DefaultHandler.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace Orvex
{
namespace CoreUtilities
{
class CMemMessageLog;
}

namespace SkinEngine
{

class CSkinParserDocumentType;
class IParsedTemplate;

// Reads skin files. The XML reader's element stream runs through the skin language's
// preprocessor (variables, element definitions, templates, repeats, includes, scripts) and every
// element that survives it goes to the handler registered for its name. Builders register their
// handlers before each parse; the parser owns them. Recorded content (templates, repeats,
// collection items) is replayed through the IParserElementHandler interface and handled exactly
// like elements read from a file. Problems go to the message log (type 0 error, 1 warning,
// 2 information, level 0); a parse answers one success flag and goes on after every failure but
// a fatal XML error.
//
// Skin files are outside input: the reader loads no external DTD or entity, limits entity
// expansion, and includes, definitions, templates and repeats are bounded in nesting. A parse
// spends from a load budget (CSkinLoadBudget): past any of its bounds the parse stops at once,
// with one message, and fails.
//
// One thread at a time, no lock. The process locale is left as it is.
class CSkinParser : public XERCES_CPP_NAMESPACE::DefaultHandler, public IParserElementHandler
{
public:
    using TStartHandler = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes&>;
    using TEndHandler = Core::TIReturnCommand<bool>;
    using TNameParts = CSkinParserFiles::TNameParts;

    // Nested files being read (the root file counts).
    static constexpr int MaxIncludeDepth = 32;
    // Errors a failing parse reports before it stops reading: the parse fails anyway, and a
    // repeated or templated mistake would otherwise be reported (and its formula compiled) once
    // per copy.
    static constexpr int MaxErrorMessages = 100;
    // Elements (read or replayed) and repeat passes one parse may produce before further
    // templates, repeats and includes are refused.
    static constexpr int DefaultExpansionLimit = static_cast<int>(CSkinLoadBudget::MaxElements);
    // Each collection item costs this on top of its elements (see CSkinLoadBudget): building
    // one (a parser, a model factory or a builder of its own) takes about as long as this many
    // elements.
    static constexpr int ItemCost = 128;
    // Bytes one skin file (the root or an include) may have.
    static constexpr int MaxSkinFileSize = 8 * 1024 * 1024;

    // The parser's file state that a replaying parser needs: the root folder ("rootFilePath")
    // and the current file ("currentFile").
    class CPublicState : public virtual Serialization::ISerializable
    {
    public:
        explicit CPublicState(CSkinParser& parser) : parser(parser) {}

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;
        // The parser's budget (not part of the serialized state), for the item factories the
        // parse makes.
        const TSkinLoadBudget& GetLoadBudget() const { return parser.loadBudget.GetShared(); }

    private:
        CSkinParser& parser;
    };

    // log is borrowed and receives every message.
    explicit CSkinParser(CoreUtilities::CMemMessageLog* log);
    ~CSkinParser() override;
    CSkinParser(const CSkinParser&) = delete;
    CSkinParser& operator=(const CSkinParser&) = delete;

    // XML reader callbacks.
    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname,
                    const XMLCh* const qname) override;
    void resetDocument() override;
    void setDocumentLocator(const XERCES_CPP_NAMESPACE::Locator* const locator) override;
    void startElement(const XMLCh* const uri, const XMLCh* const localname,
                      const XMLCh* const qname,
                      const XERCES_CPP_NAMESPACE::Attributes& attributes) override;
    // A namespace binding's URI is attribute text as any other: held to the bound of one value
    // and counted with the rest.
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void error(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void warning(const XERCES_CPP_NAMESPACE::SAXParseException& exception) override;
    void resetErrors() override;
    // Refuses every external entity and DTD: skins are read from their own text only.
    XERCES_CPP_NAMESPACE::InputSource* resolveEntity(const XMLCh* const publicId,
                                                     const XMLCh* const systemId) override;

    // An element read from a file or replayed by a caller: dispatched, and every replay it
    // starts (a template instance, a REPEAT) runs to its end or to its placeholder before the
    // call returns.
    bool StartElement(const char* name, Containers::CNamedAttributes& attributes) override;
    bool EndElement(const char* name) override;

    // Deletes every handler, then registers the directives again.
    void Reset();
    void ClearElementHandlers();
    void RegisterDirectiveHandlers();
    // Takes handler; one registered before for name is deleted. A null name deletes handler and
    // answers false.
    bool AddElementStartHandler(const char* name, TStartHandler* handler);
    bool AddElementEndHandler(const char* name, TEndHandler* handler);
    // The element every parsed file must start with ('' or null: no check). Kept across parses.
    void SetRootElement(const char* name);

    // Parses file with all its includes; true when no element failed and the reader reported no
    // error.
    bool Parse(const char* file);
    // True after a Parse that refused its file unread, as one that failed earlier in the opening
    // (what refused it was reported then).
    bool RefusedAgain() const { return refusedAgain; }
    // A file refused after it was read (its drawing took too long): not parsed again in the
    // opening, as one that failed to parse.
    void MarkFailedInOpening(const char* file);
    bool GetSuccessFlag() const { return success; }

    // The element start most recently read from a file ('' before the first).
    const char* GetCurrentElementName() const { return currentElementName.GetString(); }
    // The normalized path of the file being read, and the folder of the root file (ending with
    // '/', or '').
    const char* GetCurrentFile() const { return files.CurrentFile().GetString(); }
    const char* GetRootFolder() const { return files.RootFolder().GetString(); }
    // The file being read, relative to the root folder, as refusals name it.
    Core::CCharString GetRelativeCurrentFile() const { return files.GetRelativeCurrentFile(); }
    void SetVariable(const char* name, const char* value) { variables.Set(name, value); }
    // The variable's text, or null.
    const char* GetVariable(const char* name) const { return variables.Get(name); }

    // From a start handler: the content of the element is recorded (definitions expanded,
    // variables substituted, templates instantiated) instead of dispatched. The parser keeps
    // attributes until StopRecording. Nothing happens while a recording is active.
    void StartRecording(Containers::CNamedAttributes* attributes)
    {
        templates.StartRecording(attributes);
    }
    // From the matching end handler: the recorded content (the caller owns it), or null when
    // nothing was recorded; *attributes receives the set given to StartRecording (owned by the
    // caller; deleted when attributes is null).
    IParsedTemplate* StopRecording(Containers::CNamedAttributes** attributes)
    {
        return templates.StopRecording(attributes);
    }

    // Paths resolved against the root folder, and files looked up (CSkinParserFiles).
    char* ResolveFileAttribute(const Containers::IConstNamedAttributes& attributes,
                               const char* name, const char* suffix = nullptr,
                               const char* insertText = nullptr)
    {
        return files.ResolveFileAttribute(attributes, name, suffix, insertText);
    }
    char* FindFileAttribute(const Containers::IConstNamedAttributes& attributes,
                            const TNameParts& parts)
    {
        return files.FindFileAttribute(attributes, parts);
    }
    char* FindFileAttributeWithSuffix(const Containers::IConstNamedAttributes& attributes,
                                      const TNameParts& parts, const TNameParts& suffixParts)
    {
        return files.FindFileAttributeWithSuffix(attributes, parts, suffixParts);
    }
    bool FileExists(const char* path) { return files.FileExists(path); }
    void ClearFileCache() { files.ClearFileCache(); }

    CPublicState& GetPublicState() { return publicState; }

    // What the parse spends of its load budget and of the opening it belongs to: the builders'
    // spending, the openings of a skin, and the refusal that stops the parse.
    CSkinParserBudget& GetBudget() { return loadBudget; }
    const CSkinParserBudget& GetBudget() const { return loadBudget; }

    // What compiling formula costs, in characters (see CSkinLoadBudget), without the cost of a
    // compilation itself.
    static long long FormulaCost(const char* formula);
    // At most MaxQuotedCharacters of text, for a message ("..." marks a cut).
    static constexpr int MaxQuotedCharacters = 200;
    static Core::CCharString QuoteBounded(const char* text);

    // The text of a computed variable value: 11 significant digits, general notation, classic
    // locale.
    static void FloatToString(const float& value, Core::CCharString& text);

private:
    using TStartHandlers =
        std::unordered_map<Core::CCharString, TStartHandler*, CoreUtilities::CCharStringHash,
                           CoreUtilities::CCharStringEquals>;
    using TEndHandlers =
        std::unordered_map<Core::CCharString, TEndHandler*, CoreUtilities::CCharStringHash,
                           CoreUtilities::CCharStringEquals>;

    bool ParseOnce(const char* file);
    // The XML library's platform, counted process-wide; false (with a message) when it cannot
    // be set up.
    bool InitializePlatform();
    void TerminatePlatform();
    bool PrepareParse();
    void FinishParse();
    bool ParseFile(const char* path);
    bool ReadFile(const char* path);
    void ClearPendingState();

    // The dispatch of one element start or end through the preprocessor. A replay it starts is
    // queued, and run by the loop of whoever handed the element over.
    bool DispatchStart(const char* name, Containers::CNamedAttributes& attributes);
    bool DispatchEnd(const char* name);
    // Runs the replays queued since base, the current element's name kept.
    void RunReplays(std::size_t base);
    bool StartNormalElement(const char* name, Containers::CNamedAttributes& attributes);
    // Variables substituted into attributes, and their text counted; false when over budget.
    bool SubstituteVariables(const char* name, Containers::CNamedAttributes& attributes);
    // Installed for the layout while a parse of an opening runs: CheckProcessorTime at every
    // layout step.
    class CLayoutTimeCheck;

    void AddMessage(int type, const char* text) const;
    void AddXMLMessage(int type, const char* prefix,
                       const XERCES_CPP_NAMESPACE::SAXParseException& exception);
    int GetCurrentLine() const;

    // Directives.
    bool OnInclude(const Containers::IConstNamedAttributes& attributes);
    bool OnIncludeOnce(const Containers::IConstNamedAttributes& attributes);
    bool OnVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnLocalVariable(const Containers::IConstNamedAttributes& attributes);
    bool OnScript(const Containers::IConstNamedAttributes& attributes);
    // A REPEAT's number: an integer or a constant formula.
    bool ReadIntegerAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                              int& value);
    // A directive's handlers: members of the parser or of the part of it that owns the
    // directive's state.
    template <class TOwner>
    void RegisterDirective(const char* name, TOwner* owner,
                           bool (TOwner::*start)(const Containers::IConstNamedAttributes&),
                           bool (TOwner::*end)() = nullptr);

    TStartHandlers startHandlers;
    TEndHandlers endHandlers;
    CoreUtilities::CMemMessageLog* log;
    bool success;
    Core::CCharString currentElementName;
    bool rootElementSeen;
    CSkinParserDefinitions definitions;
    const XERCES_CPP_NAMESPACE::Locator* locator;
    // The document type of the file being read (null outside a read).
    CSkinParserDocumentType* documentType = nullptr;
    CSkinParserVariables variables;
    Core::CCharString rootElementName;
    CSkinParserFiles files;
    int elementDepth;
    CPublicState publicState;

    // Elements refused at their start (root check, reserved names inside DEFINE), so that their
    // ends reach no end handler either: the name, the element depth their end will find, and
    // whether that end still closes a counted level.
    struct CRefusedElement
    {
        Core::CCharString name;
        int depth;
        bool counted;
    };
    std::vector<CRefusedElement> refusedElements;
    bool platformInitialized;
    // Open elements, read or replayed (CSkinLoadBudget::MaxDepth).
    int nesting;
    // Errors this parse reported (AddMessage of type 0).
    mutable int errorMessages;
    bool refusedAgain = false;
    // What the parse spends, and its refusal; it speaks through the parser.
    friend class CSkinParserBudget;
    CSkinParserBudget loadBudget;
    // Templates, repeats and recorded content; their replays reach the dispatch.
    friend class CSkinParserTemplates;
    CSkinParserTemplates templates;
};

} // namespace SkinEngine
} // namespace Orvex
