#include "SkinEngine/CTemplateNode.h"

#include "core/Core/IntToString.h"
#include "core/Serialization/CNamedAttributesSerializer.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"

namespace Orvex
{
namespace SkinEngine
{

namespace
{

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
    for (CTemplateNode* child : children)
        delete child;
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
    int depth = 0;
    for (const CTemplateNode* child : children)
    {
        const int childDepth = child->GetTreeDepth() + 1;
        if (childDepth > depth)
            depth = childDepth;
    }
    return depth;
}

CParsedTemplateNodeInstance*
CTemplateNode::CreateInstance(const Containers::IConstNamedAttributes& arguments,
                              IParserElementHandler* handler)
{
    auto* instance = new CParsedTemplateNodeInstance(handler, this);
    if (instance->Resume(arguments))
    {
        delete instance;
        return nullptr;
    }
    return instance;
}

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteString("name", name.GetString());
    const Serialization::CNamedAttributesSerializer attributesSerializer(&attributes);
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
    if (count > 0 && readLevel >= MaxTreeDepth)
        return false;
    // The stored count is outside input: reading stops at the first child that cannot be read.
    for (int i = 0; i < count; ++i)
    {
        auto* child = new CTemplateNode();
        child->readLevel = readLevel + 1;
        if (!stream.ReadObject(ChildName(i).GetString(), *child))
        {
            delete child;
            return false;
        }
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
CTemplateRootNode::CreateInstance(const Containers::IConstNamedAttributes& arguments,
                                  IParserElementHandler* handler)
{
    auto* instance = new CParsedTemplateRootNodeInstance(handler, this, arguments);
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

CParsedTemplateNodeInstance*
CTemplateContentNode::CreateInstance(const Containers::IConstNamedAttributes&,
                                     IParserElementHandler* handler)
{
    return new CParsedTemplateContentNodeInstance(handler, this);
}

} // namespace SkinEngine
} // namespace Orvex
