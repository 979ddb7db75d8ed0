/*
 * Builds, writes and reads back trees of recorded elements, and starts replays from their roots. A
 * node deletes its children, so a child passed to AddChild must belong to no other node. Deleting
 * and measuring a tree work through an explicit list of pending nodes, whereas reading goes one
 * call deeper for each level. For that reason a read hands its level down from parent to child and
 * refuses children below the limit.
 */
#include "SkinEngine/CTemplateNode.h"

#include "core/Core/IntToString.h"
#include "core/Serialization/CNamedAttributesSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

// Serialize and DeSerialize must build the same names, or stored children are not found again:
// index 0 gives child0, index 12 gives child12.
Core::CCharString ChildName(int index)
{
    Core::CCharString number;
    Core::IntToString(index, number, false);
    Core::CCharString name("child");
    name.AppendString(number);
    return name;
}

} // namespace

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
    : name(name), attributes(attributes)
{
}

CTemplateNode::CTemplateNode() {}

CTemplateNode::~CTemplateNode()
{
    // The descendants are taken over level by level and deleted childless: a deep tree does not
    // nest one destructor inside another.
    std::vector<CTemplateNode*> pending;
    pending.swap(children);
    while (!pending.empty())
    {
        CTemplateNode* node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->children.begin(), node->children.end());
        // The children are already in pending. Emptying the node's own list first leaves its
        // destructor nothing to delete, so no child is deleted twice.
        node->children.clear();
        delete node;
    }
}

const CTemplateNode* CTemplateNode::GetChild(int index) const
{
    return index >= 0 && index < GetChildrenCount() ? children[index] : nullptr;
}

CTemplateNode* CTemplateNode::GetChild(int index)
{
    return index >= 0 && index < GetChildrenCount() ? children[index] : nullptr;
}

void CTemplateNode::AddChild(CTemplateNode* child)
{
    if (child != nullptr)
        children.push_back(child);
}

int CTemplateNode::GetTreeDepth() const
{
    // Each pending node carries its level: a root whose only child has one child of its own yields
    // levels 0, 1 and 2, so the answer is 2.
    int depth = 0;
    std::vector<std::pair<const CTemplateNode*, int>> pending{{this, 0}};
    while (!pending.empty())
    {
        const auto [node, level] = pending.back();
        pending.pop_back();
        depth = std::max(depth, level);
        for (const CTemplateNode* child : node->children)
            pending.emplace_back(child, level + 1);
    }
    return depth;
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteString("name", name.GetString());
    const Serialization::CNamedAttributesSerializer attributesSerializer(&attributes);
    // The write stands left of && so that the remaining items are still written after a failure;
    // result only remembers that one failed.
    result = stream.WriteObject("attributes", attributesSerializer) && result;
    result = stream.WriteInt("childrenCount", GetChildrenCount()) && result;
    for (int i = 0; i < GetChildrenCount(); ++i)
        result = stream.WriteObject(ChildName(i).GetString(), *children[i]) && result;
    return result;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (!stream.ReadString("name", text))
    {
        delete[] text;
        return false;
    }
    name.Attach(text);
    Serialization::CNamedAttributesDeSerializer attributesDeSerializer(&attributes);
    int count = 0;
    if (!stream.ReadObject("attributes", attributesDeSerializer) ||
        !stream.ReadInt("childrenCount", count))
        return false;
    // The root reads at level 0, so a node at level 255 may still have children, while one at
    // level 256 with a count above 0 makes the whole read fail. A negative count reads as no
    // children.
    if (count > 0 && readLevel >= MaxTreeDepth)
        return false;
    // The stored count is outside input: reading stops at the first child that cannot be read.
    for (int i = 0; i < count; ++i)
    {
        auto* child = new CTemplateNode();
        child->readLevel = readLevel + 1;
        if (!stream.ReadObject(ChildName(i).GetString(), *child))
        {
            // Only the child that failed is dropped. The new name, the attributes and the children
            // read before it stay, so after false the node is partly filled.
            delete child;
            return false;
        }
        // The level counts only during this read; back at 0, the child can be the starting point
        // of a read of its own.
        child->readLevel = 0;
        children.push_back(child);
    }
    return true;
}

CTemplateRootNode::CTemplateRootNode(const char* id,
                                     const Containers::IConstNamedAttributes& defaults)
    : CTemplateNode(id, defaults)
{
}

CTemplateRootNode::CTemplateRootNode() {}

CParsedTemplateRootNodeInstance*
CTemplateRootNode::StartInstance(const Containers::IConstNamedAttributes& arguments,
                                 IParserElementHandler* handler)
{
    return new CParsedTemplateRootNodeInstance(handler, this, arguments);
}

CParsedTemplateRootNodeInstance*
CTemplateRootNode::CreateInstance(const Containers::IConstNamedAttributes& arguments,
                                  IParserElementHandler* handler)
{
    CParsedTemplateRootNodeInstance* instance = StartInstance(arguments, handler);
    // True means there is no pause to continue from, so the instance is deleted here and the
    // caller gets null.
    if (instance->Resume())
    {
        delete instance;
        return nullptr;
    }
    return instance;
}

CTemplateContentNode::CTemplateContentNode(const char* name,
                                           const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(name, attributes)
{
}

} // namespace SkinEngine
} // namespace Orvex
