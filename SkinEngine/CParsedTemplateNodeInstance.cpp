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

CParsedTemplateNodeInstance::CParsedTemplateNodeInstance(IParserElementHandler* handler,
                                                         CTemplateNode* node)
    : handler(handler), node(node), nextChild(0), pausedChild(nullptr), started(false)
{
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance()
{
    delete pausedChild;
}

bool CParsedTemplateNodeInstance::ReplayChildren(const Containers::IConstNamedAttributes& arguments)
{
    if (pausedChild != nullptr)
    {
        if (!pausedChild->Resume(arguments))
            return false;
        delete pausedChild;
        pausedChild = nullptr;
    }
    while (nextChild < static_cast<std::size_t>(node->GetChildrenCount()))
    {
        CTemplateNode* child = node->GetChild(static_cast<int>(nextChild));
        ++nextChild;
        pausedChild = child->CreateInstance(arguments, handler);
        if (pausedChild != nullptr)
            return false;
    }
    return true;
}

void CParsedTemplateNodeInstance::ReplayStart(const Containers::IConstNamedAttributes& arguments)
{
    Containers::CNamedAttributes replayed;
    const Containers::CNamedAttributes& recorded = node->GetAttributes();
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
        recorded.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        recorded.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next())
    {
        Core::CCharString value(values->GetCurrent());
        bool tooLong = false;
        Containers::SubstituteNames(arguments, value, '$', CSkinLoadBudget::MaxTextValue, tooLong);
        // Arguments can multiply a text: one that would pass the bound is handed over as a
        // text just past it, which the handler refuses as it refuses any value over the bound.
        if (tooLong)
            value.SetString(std::string(CSkinLoadBudget::MaxTextValue + 1, ' ').c_str());
        replayed.SetAttribute(names->GetCurrent(), value.GetString());
    }
    handler->StartElement(node->GetName(), replayed);
}

bool CParsedTemplateNodeInstance::Resume(const Containers::IConstNamedAttributes& arguments)
{
    if (!started)
    {
        started = true;
        ReplayStart(arguments);
    }
    if (!ReplayChildren(arguments))
        return false;
    handler->EndElement(node->GetName());
    return true;
}

CParsedTemplateContentNodeInstance::CParsedTemplateContentNodeInstance(
    IParserElementHandler* handler, CTemplateNode* node)
    : CParsedTemplateNodeInstance(handler, node)
{
}

bool CParsedTemplateContentNodeInstance::Resume(const Containers::IConstNamedAttributes&)
{
    return true;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(
    IParserElementHandler* handler, CTemplateRootNode* root,
    const Containers::IConstNamedAttributes& arguments)
    : CParsedTemplateNodeInstance(handler, root), root(root), mergedArguments(root->GetAttributes())
{
    mergedArguments.CopyFrom(arguments);
}

bool CParsedTemplateRootNodeInstance::Resume()
{
    // Counted for every replay, the one after the placeholder too, so that a template that uses
    // itself anywhere meets the recursion limit.
    root->EnterReplay();
    const bool finished = ReplayChildren(mergedArguments);
    root->LeaveReplay();
    return finished;
}

bool CParsedTemplateRootNodeInstance::Resume(const Containers::IConstNamedAttributes&)
{
    return Resume();
}

} // namespace SkinEngine
} // namespace Orvex
