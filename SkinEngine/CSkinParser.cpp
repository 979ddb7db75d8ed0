// The skin parser's life: its handlers, a parse from start to end, and the dispatch of every
// element, read or replayed, through the preprocessor to its handler.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"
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

namespace
{

} // namespace

// ---- CPublicState

bool CSkinParser::CPublicState::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool rootWritten =
        stream.WriteString("rootFilePath", parser.files.RootFolder().GetString());
    const bool fileWritten =
        stream.WriteString("currentFile", parser.files.CurrentFile().GetString());
    return rootWritten && fileWritten;
}

bool CSkinParser::CPublicState::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    const bool rootRead = stream.ReadString("rootFilePath", text);
    parser.files.RootFolder().SetString(nullptr);
    if (rootRead)
        parser.files.RootFolder().Attach(text);
    else
        delete[] text;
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
    : log(log), success(true), rootElementSeen(false), definitions(log),
      templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      repeatRecorder("REPEAT", nullptr, log), repeatCount(0), repeatStart(0),
      repeatRecording(false), contentRecorder(nullptr), recordedAttributes(nullptr),
      recordingDepth(0), definitionFlag(false), undefinitionFlag(false), templateFlag(false),
      currentReader(nullptr), locator(nullptr), replayHandler(*this), elementDepth(0),
      publicState(*this), platformInitialized(false), replayLevels(0), nesting(0), errorMessages(0),
      loadBudget(*this), measuringProlog(false), scannedSubsetCharacters(-1),
      deliveredEntityCharacters(0), entityCharacterBound(0)
{
    startHandlers.reserve(100);
    endHandlers.reserve(100);
    securityManager.setEntityExpansionLimit(EntityExpansionLimit);
    RegisterDirectiveHandlers();
}

CSkinParser::~CSkinParser()
{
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

// ---- Parsing

bool CSkinParser::Parse(const char* file)
{
    const std::string identity = loadBudget.GetOpeningIdentity(file);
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
        if (parser.loadBudget.IsRefused())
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
        files.RootFolder().SetString(nullptr);
        files.RootFolder().Attach(folder);
        CLayoutTimeCheck layoutCheck(*this);
        const Layout::CLayoutStepCheckScope layoutScope(
            loadBudget.GetCurrentOpening() != nullptr ? &layoutCheck : nullptr);
        result = ParseFile(file);
    }
    FinishParse();
    return result;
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
    files.ClearIncludes();
    rootElementSeen = false;
    definitionFlag = false;
    undefinitionFlag = false;
    templateFlag = false;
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
    DropReplays(0);
    for (IParsedTemplateInstance* instance : templateInstances)
        delete instance;
    templateInstances.clear();
    variables.ClearLocals();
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
    variables.Clear();
    files.ClearIncludes();
    rootElementSeen = false;
    definitionFlag = false;
    undefinitionFlag = false;
    templateFlag = false;
    files.RootFolder().SetString(nullptr);
    elementDepth = 0;
    loadBudget.FinishParse();
    TerminatePlatform();
}

// ---- Dispatch

bool CSkinParser::StartElement(const char* name, Containers::CNamedAttributes& attributes)
{
    const std::size_t base = replays.size();
    const bool result = DispatchStart(name, attributes);
    RunReplays(base);
    return result;
}

bool CSkinParser::EndElement(const char* name)
{
    const std::size_t base = replays.size();
    const bool result = DispatchEnd(name);
    RunReplays(base);
    return result;
}

bool CSkinParser::DispatchStart(const char* name, Containers::CNamedAttributes& attributes)
{
    if (name == nullptr || loadBudget.IsRefused())
        return false;
    // Ends come for every start, refused or not: the depth stays in step with them.
    ++nesting;
    if (nesting > CSkinLoadBudget::MaxDepth)
        return loadBudget.Refuse(name, "nested elements", CSkinLoadBudget::MaxDepth);
    loadBudget.CountElement();
    if (!loadBudget.CheckExpansionLimit(name))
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
        DispatchStart(baseName.GetString(), attributes);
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

bool CSkinParser::DispatchEnd(const char* name)
{
    if (name == nullptr)
        return false;
    --nesting;
    if (loadBudget.IsRefused())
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
            variables.PopLocals(elementDepth);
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
            DispatchEnd(baseName.GetString());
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
        variables.PopLocals(elementDepth);
    }
    success = success && result;
    return result;
}

bool CSkinParser::IsInChain(const std::vector<Core::CCharString>& chain, const char* name) const
{
    for (const Core::CCharString& entry : chain)
        if (entry.IsEqualTo(name))
            return true;
    return false;
}

} // namespace SkinEngine
} // namespace Orvex
