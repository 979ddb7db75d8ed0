#include "SkinEngine/CParsedTemplateNodeInstance.h"

#include "SkinEngine/CSkinLoadBudget.h"
#include "SkinEngine/CTemplateNode.h"
#include "SkinEngine/IParserElementHandler.h"

#include <memory>
#include <string>

namespace Orvex
{
namespace SkinEngine
{

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(
    IParserElementHandler* handler, CTemplateRootNode* root,
    const Containers::IConstNamedAttributes& arguments)
    : handler(handler), root(root), mergedArguments(root->GetAttributes())
{
    mergedArguments.CopyFrom(arguments);
    open.push_back({root, 0});
    SetActive(true);
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance()
{
    SetActive(false);
}

void CParsedTemplateRootNodeInstance::SetActive(bool now)
{
    if (now == active)
        return;
    active = now;
    if (active)
        root->EnterReplay();
    else
        root->LeaveReplay();
}

void CParsedTemplateRootNodeInstance::ReplayStart(const CTemplateNode& node)
{
    Containers::CNamedAttributes replayed;
    const Containers::CNamedAttributes& recorded = node.GetAttributes();
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
        recorded.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        recorded.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next())
    {
        Core::CCharString value(values->GetCurrent());
        bool tooLong = false;
        Containers::SubstituteNames(mergedArguments, value, '$', CSkinLoadBudget::MaxTextValue,
                                    tooLong);
        // Arguments can multiply a text: one that would pass the bound is handed over as a
        // text just past it, which the handler refuses as it refuses any value over the bound.
        if (tooLong)
            value.SetString(std::string(CSkinLoadBudget::MaxTextValue + 1, ' ').c_str());
        replayed.SetAttribute(names->GetCurrent(), value.GetString());
    }
    handler->StartElement(node.GetName(), replayed);
}

EReplayStep CParsedTemplateRootNodeInstance::Step()
{
    if (open.empty())
        return EReplayStep::Finished;
    // Counted for every replay, the one after the placeholder too, so that a template that uses
    // itself anywhere meets the recursion limit.
    SetActive(true);
    CParsedTemplateNodeInstance& top = open.back();
    if (top.nextChild < static_cast<std::size_t>(top.node->GetChildrenCount()))
    {
        const CTemplateNode* child = top.node->GetChild(static_cast<int>(top.nextChild));
        ++top.nextChild;
        if (child->IsInnerContent())
        {
            SetActive(false);
            return EReplayStep::Paused;
        }
        // Open before the handler sees it: whatever the handler does, the replay resumes after
        // this element's start.
        open.push_back({child, 0});
        ReplayStart(*child);
        return EReplayStep::Replayed;
    }
    const CTemplateNode* ended = top.node;
    open.pop_back();
    // The root itself produces no element: a template id never reaches the handler.
    if (open.empty())
    {
        SetActive(false);
        return EReplayStep::Finished;
    }
    handler->EndElement(ended->GetName());
    return EReplayStep::Replayed;
}

bool CParsedTemplateRootNodeInstance::Resume()
{
    EReplayStep step = EReplayStep::Replayed;
    while (step == EReplayStep::Replayed)
        step = Step();
    return step == EReplayStep::Finished;
}

} // namespace SkinEngine
} // namespace Orvex
