#pragma once

#include "SkinEngine/IParsedTemplateInstance.h"
#include "core/Containers/CNamedAttributes.h"

#include <cstddef>

namespace Orvex
{
namespace SkinEngine
{

class CTemplateNode;
class CTemplateRootNode;
class IParserElementHandler;

// The replay state of one recorded element: its start has been handed to the handler, its
// children are replayed in order, and the replay pauses wherever a child pauses (at the
// template's inner-content placeholder). The node and the handler are borrowed; a paused child
// instance is owned.
class CParsedTemplateNodeInstance
{
public:
    CParsedTemplateNodeInstance(IParserElementHandler* handler, CTemplateNode* node);
    virtual ~CParsedTemplateNodeInstance();
    CParsedTemplateNodeInstance(const CParsedTemplateNodeInstance&) = delete;
    CParsedTemplateNodeInstance& operator=(const CParsedTemplateNodeInstance&) = delete;

    // The first call replays the element's start (its attribute values with $name$ replaced from
    // arguments) and its children; a later call goes on after the paused child. The element's
    // end is replayed once every child is finished. True when finished.
    virtual bool Resume(const Containers::IConstNamedAttributes& arguments);

protected:
    // Resumes the paused child, then replays the remaining children; false when one pauses.
    bool ReplayChildren(const Containers::IConstNamedAttributes& arguments);
    // Hands the element's start to the handler. Kept out of the recursion through the children
    // so that each replayed level costs the stack little.
    [[gnu::noinline]] void ReplayStart(const Containers::IConstNamedAttributes& arguments);

    IParserElementHandler* handler;
    CTemplateNode* node;
    std::size_t nextChild;
    CParsedTemplateNodeInstance* pausedChild;
    bool started;
};

// The inner-content placeholder: it replays nothing and is finished as soon as it is resumed, so
// every replay that reaches it pauses until the instance element's own children have been read.
class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance
{
public:
    CParsedTemplateContentNodeInstance(IParserElementHandler* handler, CTemplateNode* node);

    bool Resume(const Containers::IConstNamedAttributes& arguments) override;
};

// The replay of a whole template: the root produces no element of its own; its children are
// replayed with the merged arguments (the template's defaults, overridden and extended by the
// instance element's attributes). While it replays, the root counts it as active, so that a
// template that uses itself, before or after its placeholder, meets the recursion limit.
class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance,
                                        public IParsedTemplateInstance
{
public:
    CParsedTemplateRootNodeInstance(IParserElementHandler* handler, CTemplateRootNode* root,
                                    const Containers::IConstNamedAttributes& arguments);

    bool Resume() override;
    // The root replays with its own merged arguments; the ones given are not used.
    bool Resume(const Containers::IConstNamedAttributes& arguments) override;

private:
    CTemplateRootNode* root;
    Containers::CNamedAttributes mergedArguments;
};

} // namespace SkinEngine
} // namespace Orvex
