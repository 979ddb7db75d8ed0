// Template instances and their replay, and the recording of an element's content.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"

#include <cstring>
#include <memory>
#include <utility>

namespace Orvex
{
namespace SkinEngine
{

bool CSkinParser::StartTemplateInstance(const char* name, IParsedTemplate* parsedTemplate,
                                        Containers::CNamedAttributes& attributes)
{
    const int cost = GetReplayCost(parsedTemplate);
    if (parsedTemplate->GetActiveInstancesCount() > 255)
    {
        Core::CCharString text("Recursion detected: '");
        text.Append(name);
        text.Append(" has been recursively instantiated more than 256 times.");
        AddMessage(1, text.GetString());
    }
    else if (loadBudget.CheckExpansionLimit(name) && CheckReplayLevels(name, cost))
    {
        // The instance joins the instance stack when its replay stops (FinishReplay).
        replayLevels += cost;
        ++elementDepth;
        auto replay = std::make_unique<CReplay>();
        replay->kind = CReplay::EKind::Start;
        replay->instance = parsedTemplate->StartInstance(attributes, &replayHandler);
        replay->cost = cost;
        replays.push_back(std::move(replay));
        return true;
    }
    templateInstances.push_back(nullptr);
    return false;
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
    auto replay = std::make_unique<CReplay>();
    replay->kind = CReplay::EKind::Resume;
    replay->instance = instance;
    replay->cost = cost;
    replays.push_back(std::move(replay));
}

CSkinParser::CReplay::~CReplay()
{
    // A pass's instance refers to its body: the instance goes first.
    delete instance;
    delete body;
}

void CSkinParser::RunReplays(std::size_t base)
{
    // A failure thrown from inside a replay (memory running out) leaves no replay of this loop
    // behind for the loop that catches it.
    struct CDropOnUnwind
    {
        CSkinParser& parser;
        std::size_t base;
        ~CDropOnUnwind() { parser.DropReplays(base); }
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

void CSkinParser::FinishReplay(bool paused)
{
    const std::unique_ptr<CReplay> replay = std::move(replays.back());
    replays.pop_back();
    switch (replay->kind)
    {
    case CReplay::EKind::Start:
        --elementDepth;
        replayLevels -= replay->cost;
        variables.PopLocals(elementDepth);
        // Paused at its placeholder, it goes on at the end of the instance element.
        templateInstances.push_back(paused ? replay->instance : nullptr);
        if (paused)
            replay->instance = nullptr;
        break;
    case CReplay::EKind::Resume:
        replayLevels -= replay->cost;
        break;
    case CReplay::EKind::Repeat:
        replayLevels -= replay->cost;
        success = success && replay->result;
        break;
    case CReplay::EKind::Pass:
        // A REPEAT body has no placeholder: a pass is never resumed.
        elementDepth = replay->depth;
        variables.PopLocals(elementDepth);
        elementDepth = replay->keptDepth;
        break;
    }
}

bool CSkinParser::StartRepeatPass(CReplay& repeat)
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
    loadBudget.CountElement();
    if (!loadBudget.CheckExpansionLimit("REPEAT"))
    {
        repeat.result = false;
        return false;
    }
    repeat.arguments.SetAttribute(repeat.indexName.GetString(), index.GetString());
    auto pass = std::make_unique<CReplay>();
    pass->kind = CReplay::EKind::Pass;
    pass->instance = repeat.body->StartInstance(repeat.arguments, &replayHandler);
    pass->depth = repeat.depth;
    pass->keptDepth = elementDepth;
    // The body replays one level inside the REPEAT element, whether its end has been dispatched
    // yet or not.
    elementDepth = repeat.depth + 1;
    replays.push_back(std::move(pass));
    return true;
}

void CSkinParser::DropReplays(std::size_t base)
{
    // From the top: a pass refers to the body its Repeat below it owns.
    while (replays.size() > base)
    {
        replayLevels -= replays.back()->cost;
        replays.pop_back();
    }
}

bool CSkinParser::IsRecordedEnd(const CTemplateParser& recorder, const char* name,
                                const char* definitionName) const
{
    if (recorder.GetStackSize() == 1)
        return false;
    return !(std::strcmp(name, definitionName) == 0 && recorder.GetNestingDepth() <= 0);
}

int CSkinParser::GetReplayCost(IParsedTemplate* parsedTemplate)
{
    const auto* node = dynamic_cast<const CTemplateNode*>(parsedTemplate);
    return node != nullptr ? node->GetTreeDepth() + 1 : 1;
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

} // namespace SkinEngine
} // namespace Orvex
