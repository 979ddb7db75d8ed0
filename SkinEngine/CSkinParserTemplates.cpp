// Template instances and their replay, and the recording of an element's content.

#include "SkinEngine/CSkinParser.h"

#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/IParsedTemplate.h"
#include "SkinEngine/IParsedTemplateInstance.h"

#include <cstring>

namespace Orvex
{
namespace SkinEngine
{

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
