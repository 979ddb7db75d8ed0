#pragma once

#include "SkinEngine/IParsedTemplateInstance.h"
#include "core/Containers/CNamedAttributes.h"

#include <cstddef>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

class CTemplateNode;
class CTemplateRootNode;
class IParserElementHandler;

// The replay state of one recorded element whose start has been handed to the handler: the node
// (borrowed) and the position of its next child to replay.
struct CParsedTemplateNodeInstance
{
    const CTemplateNode* node;
    std::size_t nextChild;
};

// The replay of a whole template: the root produces no element of its own; its children are
// replayed in document order with the merged arguments (the template's defaults, overridden and
// extended by the instance element's attributes), each element's start with its attribute values'
// $name$ references replaced, its children, then its end. The replay pauses at the inner-content
// placeholder, which replays nothing; the next step goes on after it. The elements open at a time
// are held on a stack of their own, not on the thread's: a recorded tree of any depth replays in
// a loop. While it replays, the root counts it as active, so that a template that uses itself,
// before or after its placeholder, meets the recursion limit. The handler and the root are
// borrowed.
class CParsedTemplateRootNodeInstance : public IParsedTemplateInstance
{
public:
    CParsedTemplateRootNodeInstance(IParserElementHandler* handler, CTemplateRootNode* root,
                                    const Containers::IConstNamedAttributes& arguments);
    ~CParsedTemplateRootNodeInstance() override;
    CParsedTemplateRootNodeInstance(const CParsedTemplateRootNodeInstance&) = delete;
    CParsedTemplateRootNodeInstance& operator=(const CParsedTemplateRootNodeInstance&) = delete;

    // Steps until the replay pauses or finishes; true when it finished.
    bool Resume() override;
    EReplayStep Step() override;

private:
    // Hands a replayed element's start to the handler.
    void ReplayStart(const CTemplateNode& node);
    void SetActive(bool active);

    IParserElementHandler* handler;
    CTemplateRootNode* root;
    Containers::CNamedAttributes mergedArguments;
    // The root at the bottom, then each element started and not yet ended.
    std::vector<CParsedTemplateNodeInstance> open;
    bool active = false;
};

} // namespace SkinEngine
} // namespace Orvex
