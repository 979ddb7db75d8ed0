// The skin parser's life: its handlers, a parse from start to end, and the dispatch of every
// element, read or replayed, through the preprocessor to its handler.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/ShowParseReport.h"
#include "core/Core/CFilePath.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "layout/LayoutStepCheck.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace Orvex
{
namespace SkinEngine
{

// ---- CPublicState

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Each write has its own variable, so a failed first write does not keep the second from being
    // tried, as joining the calls with && would.
    const bool rootWritten =
        stream.WriteString("rootFilePath", parser.files.RootFolder().GetString());
    const bool fileWritten =
        stream.WriteString("currentFile", parser.files.CurrentFile().GetString());
    return rootWritten && fileWritten;
}

// Reads back the two paths under the keys Serialize uses. A path that cannot be read is left empty
// instead of keeping its old value, and the other one is still read, so a false result can come
// with one path restored.
bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", text);
    parser.files.RootFolder().SetString(nullptr);
    if (rootRead)
        parser.files.RootFolder().Attach(text);
    else
        delete[] text;
    // The first buffer has been attached or freed by now, so the pointer is cleared before it is
    // reused; otherwise a failed second read could free it again.
    text = nullptr;
    const bool fileRead = stream.ReadString("currentFile", text);
    parser.files.CurrentFile().SetString(nullptr);
    if (fileRead)
        parser.files.CurrentFile().Attach(text);
    else
        delete[] text;
    return rootRead && fileRead;
}

// ---- Construction

CSkinParser::CSkinParser(CoreUtilities::CMemMessageLog* log)
    : log(log), success(true), rootElementSeen(false), definitions(log), locator(nullptr),
      elementDepth(0), publicState(*this), platformInitialized(false), nesting(0), errorMessages(0),
      loadBudget(*this), templates(*this, log)
{
    // Room made in advance to spare rehashing while handlers are added; it is no upper limit.
    startHandlers.reserve(100);
    endHandlers.reserve(100);
    RegisterDirectiveHandlers();
}

CSkinParser::~CSkinParser()
{
    // The destructor body runs before the members are destroyed, so the handlers go while the
    // definitions and templates they point to still exist.
    ClearElementHandlers();
}

// Type 0 is the error type: it is counted in errorMessages even when there is no log to write to.
// Other types, such as the 2 used for unknown tags, leave the count alone.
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
    // Handlers added from outside are dropped as well and must be added again. The root element
    // name, definitions and variables are not touched here.
    ClearElementHandlers();
    RegisterDirectiveHandlers();
}

// The tables own their handlers as raw pointers. Each entry is deleted separately, so one handler
// object must not be registered under two names.
void CSkinParser::ClearElementHandlers()
{
    for (auto& entry : startHandlers)
        delete entry.second;
    startHandlers.clear();
    for (auto& entry : endHandlers)
        delete entry.second;
    endHandlers.clear();
}

// Takes ownership of the handler whatever the result: it is deleted here when the name is null,
// and a false return leaves the caller nothing to free. A second registration under the same name
// replaces the first, which is how a built-in directive can be overridden.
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

// With an empty name, StartNormalElement skips the root check and accepts any first element.
void CSkinParser::SetRootElement(const char* name)
{
    rootElementName.SetString(name);
}

// Wraps member functions of the owner in commands that the handler tables then own. The owner is
// kept as a plain pointer and must outlive its registration.
template <class TOwner>
void CSkinParser::RegisterDirective(const char* name, TOwner* owner,
                                    bool (TOwner::*start)(const Containers::IConstNamedAttributes&),
                                    bool (TOwner::*end)())
{
    AddElementStartHandler(
        name, new Core::TArgReturnCommand<TOwner, bool, const Containers::IConstNamedAttributes&>(
                  owner, start));
    if (end != nullptr)
        AddElementEndHandler(name, new Core::TReturnCommand<TOwner, bool>(owner, end));
}

// Being in the start table also makes these names reserved: DispatchStart refuses to let a DEFINE
// redefine any name found there.
void CSkinParser::RegisterDirectiveHandlers()
{
    using CDefinitions = CSkinParserDefinitions;
    using CTemplates = CSkinParserTemplates;
    RegisterDirective("INCLUDE", this, &CSkinParser::OnInclude);
    RegisterDirective("INCLUDE_ONCE", this, &CSkinParser::OnIncludeOnce);
    RegisterDirective("DEFINE", &definitions, &CDefinitions::OnDefineStart,
                      &CDefinitions::OnDefineEnd);
    RegisterDirective("UNDEFINE", &definitions, &CDefinitions::OnUndefineStart,
                      &CDefinitions::OnUndefineEnd);
    RegisterDirective("TEMPLATE", &templates, &CTemplates::OnTemplateStart,
                      &CTemplates::OnTemplateEnd);
    RegisterDirective("VARIABLE", this, &CSkinParser::OnVariable);
    RegisterDirective("LOCAL_VARIABLE", this, &CSkinParser::OnLocalVariable);
    RegisterDirective("REPEAT", &templates, &CTemplates::OnRepeatStart, &CTemplates::OnRepeatEnd);
    RegisterDirective("SCRIPT", this, &CSkinParser::OnScript);
}

// ---- Parsing

bool CSkinParser::Parse(const char* file)
{
    // One identity serves both the lookup and the later mark, so a failure is recorded under the
    // same key that the next attempt checks.
    const std::string identity = loadBudget.GetOpeningIdentity(file);
    // Kept in a member so that this refusal can be told from a parse that was tried and failed,
    // since both return false.
    refusedAgain = loadBudget.HasFailedInOpening(identity);
    if (refusedAgain)
    {
        Core::CCharString message;
        message.Format("%s: not read again, it failed to load a moment ago",
                       QuoteBounded(file).GetString());
        AddMessage(0, message.GetString());
        return false;
    }
    const bool parsed = ParseOnce(file);
    if (!parsed)
        loadBudget.MarkFailedInOpening(identity);
    return parsed;
}

// Records a failure found outside Parse under the identity Parse would compute, so a later Parse
// of the file in the same opening is turned away unread.
void CSkinParser::MarkFailedInOpening(const char* file)
{
    loadBudget.MarkFailedInOpening(loadBudget.GetOpeningIdentity(file));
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
        // Asked on every step, ahead of the counter, so a refusal from elsewhere stops the layout
        // at once and not at the next clock reading.
        if (parser.loadBudget.IsRefused())
            return false;
        // Steps 1 to 31 pass without a reading; the 32nd sets the counter back to 0 and checks the
        // time.
        if (++steps < StepsPerReading)
            return true;
        steps = 0;
        return parser.loadBudget.CheckProcessorTime("layout");
    }

private:
    CSkinParser& parser;
    int steps = 0;
};

// Runs one parse between PrepareParse and FinishParse. FinishParse is called even if the
// preparation failed, so state and platform are released on both paths.
bool CSkinParser::ParseOnce(const char* file)
{
    bool result = false;
    if (PrepareParse())
    {
        Core::CFilePath path(file);
        path.Normalize();
        char* folder = path.GetDirectory();
        files.RootFolder().SetString(nullptr);
        // The directory string is handed over to the root folder and is not freed here.
        files.RootFolder().Attach(folder);
        CLayoutTimeCheck layoutCheck(*this);
        // Outside an opening there is no time to hold the layout to, so a null check is installed.
        // The check is declared before the scope and therefore outlives it.
        const Layout::CLayoutStepCheckScope layoutScope(
            loadBudget.GetCurrentOpening() != nullptr ? &layoutCheck : nullptr);
        result = ParseFile(file);
    }
    FinishParse();
    return result;
}

// The state is reset even when the platform could not be initialized; the caller learns of that
// from the result and skips reading the file.
bool CSkinParser::PrepareParse()
{
    const bool prepared = InitializePlatform();
    ClearPendingState();
    templates.StartParse();
    definitions.StartParse();
    files.ClearIncludes();
    rootElementSeen = false;
    elementDepth = 0;
    success = true;
    nesting = 0;
    errorMessages = 0;
    loadBudget.StartParse();
    return prepared;
}

void CSkinParser::ClearPendingState()
{
    // What a parse stopped inside open elements (a fatal XML error) leaves behind is dropped, so
    // that a reused parser starts clean.
    variables.ClearLocals();
    refusedElements.clear();
}

// Leaves success and errorMessages as they are, so the outcome can still be read after the parse;
// the next PrepareParse resets them.
void CSkinParser::FinishParse()
{
    ClearPendingState();
    templates.FinishParse();
    definitions.FinishParse();
    // Unlike ClearPendingState, which drops the locals, this empties the variables as a whole, so
    // values do not carry over to the next parse.
    variables.Clear();
    files.ClearIncludes();
    rootElementSeen = false;
    files.RootFolder().SetString(nullptr);
    elementDepth = 0;
    loadBudget.FinishParse();
    TerminatePlatform();
}

// ---- Dispatch

bool CSkinParser::StartElement(const char* name, Containers::CNamedAttributes& attributes)
{
    // Taken before the dispatch, so that RunReplays can tell what this element queued from replays
    // already waiting. The replays run after the dispatch has returned, not inside a handler.
    const std::size_t base = templates.GetQueuedReplays();
    const bool result = DispatchStart(name, attributes);
    RunReplays(base);
    return result;
}

bool CSkinParser::EndElement(const char* name)
{
    const std::size_t base = templates.GetQueuedReplays();
    const bool result = DispatchEnd(name);
    RunReplays(base);
    return result;
}

void CSkinParser::RunReplays(std::size_t base)
{
    // What follows the replayed elements belongs to the element that replayed them.
    const Core::CCharString name = currentElementName;
    templates.RunReplays(base);
    currentElementName = name;
}

// Sends a start to one of four places: the template body being recorded, the definitions, the
// undefinitions or the normal path. The order matters, because a recorded body must be kept as
// written, with no definition or variable applied yet. Calls itself through StartNormalElement for
// the base of a defined element.
bool CSkinParser::DispatchStart(const char* name, Containers::CNamedAttributes& attributes)
{
    if (name == nullptr || loadBudget.IsRefused())
        return false;
    // A replayed element (a template's, a collection item's) comes here only: what it is
    // charged for names it.
    currentElementName = name;
    // Ends come for every start, refused or not: the depth stays in step with them.
    ++nesting;
    if (nesting > CSkinLoadBudget::MaxDepth)
        return loadBudget.Refuse(name, "nested elements", CSkinLoadBudget::MaxDepth);
    loadBudget.CountElement();
    if (!loadBudget.CheckExpansionLimit(name))
        return false;
    if (templates.IsRecordingBody())
    {
        templates.RecordStart(name, attributes);
        return true;
    }
    bool result = true;
    if (definitions.IsDefining())
    {
        // Counted although no handler runs, because DispatchEnd takes a level off for this element
        // too.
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
    else if (definitions.IsUndefining())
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

// Resolves an element in a fixed order: root check, definition, variables, template, recorded
// content, handler. DispatchEnd looks names up in the matching order, so a change here usually
// needs one there.
bool CSkinParser::StartNormalElement(const char* name, Containers::CNamedAttributes& attributes)
{
    if (rootElementName.GetLength() > 0)
    {
        const bool isRoot = rootElementName.IsEqualTo(name);
        const bool first = !rootElementSeen;
        rootElementSeen = true;
        // Refuses both a first element that is not the root and a later one that is. With the root
        // name "Skin", a leading "Window" is refused, and a "Skin" after it is refused too, since
        // it no longer comes first.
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
        Core::CCharString refusal;
        // A successful Follow has to be paired with Leave once the base has been dispatched. A
        // refused one returns without it.
        if (!definitions.Follow(CSkinParserDefinitions::EChain::Start, name, baseName, &refusal))
        {
            AddMessage(0, refusal.GetString());
            return false;
        }
        // One element, however many definitions it goes through: the base counts its level.
        --nesting;
        // The result is not passed on: the nested call merges a handler's failure into success
        // itself.
        DispatchStart(baseName.GetString(), attributes);
        definitions.Leave(CSkinParserDefinitions::EChain::Start);
        return true;
    }

    // Reached by the last element of a definition chain, as the derived ones have returned above.
    // Attributes are thus substituted after the definitions have been applied.
    if (!SubstituteVariables(name, attributes))
        return false;

    if (IParsedTemplate* parsedTemplate = templates.FindTemplate(name))
    {
        // The instance element itself is no level of the skin: only what it replays is (its
        // recursion has a bound of its own).
        --nesting;
        return templates.StartInstance(name, parsedTemplate, attributes);
    }
    // Unlike a template body, this content is recorded after substitution, so its attributes carry
    // the values that held where it was written.
    if (templates.RecordContentStart(name, attributes))
        return true;

    // Raised before the handler runs, so the handler sees the depth of its own element;
    // DispatchEnd lowers it after the end handler.
    ++elementDepth;
    auto found = startHandlers.find(Core::CCharString(name));
    if (found != startHandlers.end())
        return found->second->Execute(attributes);
    Core::CCharString text("Skipping '");
    text.Append(name);
    text.Append("': unknown tag");
    // An unknown tag is no error: the parse goes on, its children are dispatched as usual and its
    // end closes the level raised above.
    AddMessage(2, text.GetString());
    return true;
}

// Undoes what the start of the same element did to nesting, depth and locals, so each early return
// must match the path its start took.
bool CSkinParser::DispatchEnd(const char* name)
{
    if (name == nullptr)
        return false;
    --nesting;
    if (loadBudget.IsRefused())
        return false;
    // When RecordEnd does not take the end, it goes on to the normal handling below, where an end
    // handler can close the recording.
    if (templates.IsRecordingBody() && templates.RecordEnd(name))
        return true;
    // Comes before the definition, template and handler lookups, so that the end of a refused
    // element reaches none of them. Depth and name must both match, which keeps a nested element
    // of the same name from being taken for it.
    if (!refusedElements.empty() && refusedElements.back().depth == elementDepth &&
        refusedElements.back().name.IsEqualTo(name))
    {
        if (refusedElements.back().counted)
        {
            --elementDepth;
            variables.PopLocals(elementDepth);
        }
        refusedElements.pop_back();
        return true;
    }
    // While defining, the start has just registered this very name. Following it to its base would
    // run the end of an element that was never started.
    const char* base = definitions.IsDefining() || definitions.IsUndefining()
                           ? nullptr
                           : definitions.GetBaseType(name);
    if (base != nullptr)
    {
        // A looping or too long chain was refused at the element's start.
        const Core::CCharString baseName(base);
        if (definitions.Follow(CSkinParserDefinitions::EChain::End, name, baseName, nullptr))
        {
            // The nested call takes the level off again, so it is put back first: from 4, nesting
            // goes to 3, back to 4 and ends at 3.
            ++nesting;
            DispatchEnd(baseName.GetString());
            definitions.Leave(CSkinParserDefinitions::EChain::End);
        }
        return true;
    }
    if (IParsedTemplate* parsedTemplate = templates.FindTemplate(name))
    {
        // StartNormalElement already took the instance's own level off at its start, so the
        // decrement above is undone.
        ++nesting;
        templates.EndInstance(parsedTemplate);
        return true;
    }
    if (templates.RecordContentEnd(name))
        return true;
    bool result = true;
    auto found = endHandlers.find(Core::CCharString(name));
    if (found != endHandlers.end())
        result = found->second->Execute();
    // Lowered after the end handler, which still sees the element's depth and locals; the locals
    // are then cut back to the enclosing level.
    --elementDepth;
    variables.PopLocals(elementDepth);
    success = success && result;
    return result;
}

} // namespace SkinEngine
} // namespace Orvex
