// Templates, repeats and recorded content, and their replay.

#include "SkinEngine/CSkinParserTemplates.h"

#include "SkinEngine/CSkinParser.h"
#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"

#include <cstring>
#include <utility>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// Whether the end of name belongs to the body recorder is recording, not to the directive
// (definitionName) that started it: with only the root open, or for a directive whose
// definition failed.
bool IsRecordedEnd(const CTemplateParser& recorder, const char* name, const char* definitionName)
{
    if (recorder.GetStackSize() == 1)
        return false;
    return !(std::strcmp(name, definitionName) == 0 && recorder.GetNestingDepth() <= 0);
}

} // namespace

CSkinParserTemplates::CSkinParserTemplates(CSkinParser& parser, CoreUtilities::CMemMessageLog* log)
    : parser(parser), templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", log),
      repeatRecorder("REPEAT", nullptr, log), replayHandler(parser)
{
}

CSkinParserTemplates::~CSkinParserTemplates()
{
    // The instances refer to the templates: they go first.
    ClearPending();
}

CSkinParserTemplates::CReplay::~CReplay()
{
    // A pass's instance refers to its body: the instance goes first.
    delete instance;
    delete body;
}

bool CSkinParserTemplates::CReplayHandler::StartElement(const char* name,
                                                        Containers::CNamedAttributes& attributes)
{
    return parser.DispatchStart(name, attributes);
}

bool CSkinParserTemplates::CReplayHandler::EndElement(const char* name)
{
    return parser.DispatchEnd(name);
}

// ---- A parse

void CSkinParserTemplates::ClearPending()
{
    DropReplays(0);
    for (IParsedTemplateInstance* instance : instances)
        delete instance;
    instances.clear();
    contentRecorder.reset();
    recordedAttributes.reset();
    recordingDepth = 0;
    replayLevels = 0;
}

void CSkinParserTemplates::ClearRepeat()
{
    repeatRecorder.Clear();
    repeatCount = 0;
    repeatStart = 0;
    repeatIndexList.SetString(nullptr);
    repeatIndexName.SetString(nullptr);
    repeatRecording = false;
}

void CSkinParserTemplates::StartParse()
{
    ClearPending();
    ClearRepeat();
    templateRecording = false;
}

void CSkinParserTemplates::FinishParse()
{
    StartParse();
    templateRecorder.Clear();
}

// ---- Recording TEMPLATE and REPEAT bodies

bool CSkinParserTemplates::OnTemplateStart(const Containers::IConstNamedAttributes& attributes)
{
    templateRecording = true;
    return templateRecorder.StartDefinition(attributes);
}

bool CSkinParserTemplates::OnTemplateEnd()
{
    const bool result = templateRecorder.EndDefinition();
    templateRecording = false;
    return result;
}

void CSkinParserTemplates::RecordStart(const char* name,
                                       const Containers::IConstNamedAttributes& attributes)
{
    (repeatRecording ? repeatRecorder : templateRecorder).RecordElementStart(name, attributes);
}

bool CSkinParserTemplates::RecordEnd(const char* name)
{
    if (repeatRecording && IsRecordedEnd(repeatRecorder, name, "REPEAT"))
        repeatRecorder.RecordElementEnd(name);
    else if (templateRecording && IsRecordedEnd(templateRecorder, name, "TEMPLATE"))
        templateRecorder.RecordElementEnd(name);
    else
        return false;
    return true;
}

bool CSkinParserTemplates::OnRepeatStart(const Containers::IConstNamedAttributes& attributes)
{
    bool result = true;
    if (!parser.ReadIntegerAttribute(attributes, "count", repeatCount))
    {
        repeatCount = 0;
        result = false;
    }
    if (!parser.ReadIntegerAttribute(attributes, "start", repeatStart))
    {
        repeatStart = 0;
        result = false;
    }
    const char* indexList = attributes.GetAttribute("index_list");
    repeatIndexList.SetString(indexList);
    if (indexList != nullptr && attributes.GetAttribute("count") != nullptr)
        parser.AddMessage(1, "REPEAT: index_list attribute overrides count attribute");
    repeatRecording = true;
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", "RepeatTemplate");
    repeatRecorder.StartDefinition(definition);
    const char* indexName = attributes.GetAttribute("index_name");
    repeatIndexName.SetString(indexName != nullptr ? indexName : "index");
    return result;
}

bool CSkinParserTemplates::OnRepeatEnd()
{
    repeatRecorder.EndDefinition();
    std::unique_ptr<CReplay> repeat;
    if (IParsedTemplate* body = repeatRecorder.GetTemplatesMap().RemoveTemplate("RepeatTemplate"))
    {
        repeat = std::make_unique<CReplay>();
        repeat->kind = CReplay::EKind::Repeat;
        repeat->body = body;
        repeat->indexName = repeatIndexName;
        repeat->depth = parser.elementDepth;
        if (repeatIndexList.GetLength() > 0)
        {
            repeat->fromList = true;
            Core::CCharStringTokenizer fields(repeatIndexList, ';');
            for (fields.First(); !fields.IsAtEnd(); fields.Next())
                repeat->indices.push_back(fields.GetToken());
        }
        else
        {
            repeat->count = repeatCount;
            repeat->start = repeatStart;
        }
    }
    // The recorder is idle again before the replay, so that a REPEAT inside the body can use it.
    ClearRepeat();
    if (repeat == nullptr)
        return true;

    repeat->cost = GetReplayCost(repeat->body);
    if (!CheckReplayLevels("REPEAT", repeat->cost))
        return false;
    // The passes replay from the loop of whoever handed this end over, one level inside the
    // REPEAT element; whether they could all run counts when they are done.
    Queue(std::move(repeat));
    return true;
}

// ---- Template instances

bool CSkinParserTemplates::StartInstance(const char* name, IParsedTemplate* parsedTemplate,
                                         Containers::CNamedAttributes& attributes)
{
    const int cost = GetReplayCost(parsedTemplate);
    if (parsedTemplate->GetActiveInstancesCount() > 255)
    {
        Core::CCharString text("Recursion detected: '");
        text.Append(name);
        text.Append(" has been recursively instantiated more than 256 times.");
        parser.AddMessage(1, text.GetString());
    }
    else if (parser.loadBudget.CheckExpansionLimit(name) && CheckReplayLevels(name, cost))
    {
        // The instance joins the instance stack when its replay stops (FinishReplay).
        ++parser.elementDepth;
        auto replay = std::make_unique<CReplay>();
        replay->kind = CReplay::EKind::Start;
        replay->instance = parsedTemplate->StartInstance(attributes, &replayHandler);
        replay->cost = cost;
        Queue(std::move(replay));
        return true;
    }
    instances.push_back(nullptr);
    return false;
}

void CSkinParserTemplates::EndInstance(IParsedTemplate* parsedTemplate)
{
    if (instances.empty())
        return;
    IParsedTemplateInstance* instance = instances.back();
    instances.pop_back();
    if (instance == nullptr)
        return;
    // The rest replays at the nesting where the first part did, which fitted the bound.
    auto replay = std::make_unique<CReplay>();
    replay->kind = CReplay::EKind::Resume;
    replay->instance = instance;
    replay->cost = GetReplayCost(parsedTemplate);
    Queue(std::move(replay));
}

// ---- The replay loop

void CSkinParserTemplates::Queue(std::unique_ptr<CReplay> replay)
{
    replayLevels += replay->cost;
    replays.push_back(std::move(replay));
}

void CSkinParserTemplates::RunReplays(std::size_t base)
{
    // A failure thrown from inside a replay (memory running out) leaves no replay of this loop
    // behind for the loop that catches it.
    struct CDropOnUnwind
    {
        CSkinParserTemplates& templates;
        std::size_t base;
        ~CDropOnUnwind() { templates.DropReplays(base); }
    } dropOnUnwind{*this, base};
    while (replays.size() > base)
    {
        CReplay& replay = *replays.back();
        if (replay.kind == CReplay::EKind::Repeat)
        {
            if (!StartRepeatPass(replay))
                FinishReplay(false);
            continue;
        }
        // A step that replayed an element may have queued replays on top of this one; one that
        // did not left this one on top.
        const EReplayStep step = replay.instance->Step();
        if (step != EReplayStep::Replayed)
            FinishReplay(step == EReplayStep::Paused);
    }
}

void CSkinParserTemplates::FinishReplay(bool paused)
{
    const std::unique_ptr<CReplay> replay = std::move(replays.back());
    replays.pop_back();
    replayLevels -= replay->cost;
    int& elementDepth = parser.elementDepth;
    switch (replay->kind)
    {
    case CReplay::EKind::Start:
        --elementDepth;
        parser.variables.PopLocals(elementDepth);
        // Paused at its placeholder, it goes on at the end of the instance element.
        instances.push_back(paused ? replay->instance : nullptr);
        if (paused)
            replay->instance = nullptr;
        break;
    case CReplay::EKind::Resume:
        break;
    case CReplay::EKind::Repeat:
        parser.success = parser.success && replay->result;
        break;
    case CReplay::EKind::Pass:
        // A REPEAT body has no placeholder: a pass is never resumed.
        elementDepth = replay->depth;
        parser.variables.PopLocals(elementDepth);
        elementDepth = replay->keptDepth;
        break;
    }
}

bool CSkinParserTemplates::StartRepeatPass(CReplay& repeat)
{
    if (!repeat.result)
        return false;
    Core::CCharString index;
    if (repeat.fromList)
    {
        if (repeat.next >= static_cast<int>(repeat.indices.size()))
            return false;
        index = repeat.indices[static_cast<std::size_t>(repeat.next)];
    }
    else
    {
        if (repeat.next >= repeat.count)
            return false;
        const long long number = static_cast<long long>(repeat.start) + repeat.next;
        index.Format("%lld", number);
    }
    ++repeat.next;
    parser.loadBudget.CountElement();
    if (!parser.loadBudget.CheckExpansionLimit("REPEAT"))
    {
        repeat.result = false;
        return false;
    }
    repeat.arguments.SetAttribute(repeat.indexName.GetString(), index.GetString());
    auto pass = std::make_unique<CReplay>();
    pass->kind = CReplay::EKind::Pass;
    pass->instance = repeat.body->StartInstance(repeat.arguments, &replayHandler);
    pass->depth = repeat.depth;
    pass->keptDepth = parser.elementDepth;
    // The body replays one level inside the REPEAT element, whether its end has been dispatched
    // yet or not.
    parser.elementDepth = repeat.depth + 1;
    Queue(std::move(pass));
    return true;
}

void CSkinParserTemplates::DropReplays(std::size_t base)
{
    // From the top: a pass refers to the body its Repeat below it owns.
    while (replays.size() > base)
    {
        replayLevels -= replays.back()->cost;
        replays.pop_back();
    }
}

int CSkinParserTemplates::GetReplayCost(IParsedTemplate* parsedTemplate)
{
    const auto* node = dynamic_cast<const CTemplateNode*>(parsedTemplate);
    return node != nullptr ? node->GetTreeDepth() + 1 : 1;
}

bool CSkinParserTemplates::CheckReplayLevels(const char* name, int cost)
{
    if (replayLevels + cost <= MaxReplayLevels)
        return true;
    Core::CCharString text("Recursion detected: '");
    text.Append(name);
    text.Append("' nests templates and repeats too deeply.");
    parser.AddMessage(1, text.GetString());
    return false;
}

// ---- Content recording

void CSkinParserTemplates::StartRecording(Containers::CNamedAttributes* attributes)
{
    if (contentRecorder != nullptr)
        return;
    recordedAttributes.reset(attributes);
    contentRecorder = std::make_unique<CTemplateParser>(nullptr, nullptr, nullptr);
    Containers::CNamedAttributes definition;
    definition.SetAttribute("id", "RecordedContent");
    contentRecorder->StartDefinition(definition);
    recordingDepth = 0;
}

IParsedTemplate* CSkinParserTemplates::StopRecording(Containers::CNamedAttributes** attributes)
{
    if (attributes != nullptr)
        *attributes = nullptr;
    if (contentRecorder == nullptr)
        return nullptr;
    contentRecorder->EndDefinition();
    IParsedTemplate* content = contentRecorder->GetTemplatesMap().RemoveTemplate("RecordedContent");
    contentRecorder.reset();
    recordingDepth = 0;
    if (attributes != nullptr)
        *attributes = recordedAttributes.release();
    else
        recordedAttributes.reset();
    return content;
}

bool CSkinParserTemplates::RecordContentStart(const char* name,
                                              const Containers::IConstNamedAttributes& attributes)
{
    if (contentRecorder == nullptr)
        return false;
    ++recordingDepth;
    contentRecorder->RecordElementStart(name, attributes);
    return true;
}

bool CSkinParserTemplates::RecordContentEnd(const char* name)
{
    if (contentRecorder == nullptr || recordingDepth <= 0)
        return false;
    --recordingDepth;
    contentRecorder->RecordElementEnd(name);
    return true;
}

} // namespace SkinEngine
} // namespace Orvex
