#pragma once

#include "SkinEngine/CParsedTemplateNodeInstance.h"
#include "SkinEngine/IParsedTemplate.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/CCharString.h"
#include "core/Serialization/ISerializable.h"

#include <vector>

namespace Orvex
{
namespace SkinEngine
{

// One recorded element: its name, its attributes exactly as given to the recorder, and its
// children in document order (owned). Serialized as "name", "attributes", "childrenCount" and
// "child0", "child1", ...
class CTemplateNode : public virtual Serialization::ISerializable
{
public:
    // Reading a stored tree follows it recursively, so recorded and stored trees are kept this
    // shallow (the root is level 0). Replaying, measuring and deleting a tree take no stack per
    // level.
    static constexpr int MaxTreeDepth = 256;

    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes);
    CTemplateNode();
    ~CTemplateNode() override;
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // The inner-content placeholder: a replay pauses there and replays nothing of it.
    virtual bool IsInnerContent() const { return false; }
    // Replaces name and attributes and appends the children read; false when an item is missing,
    // a child cannot be read (reading stops there) or the stored tree is deeper than
    // MaxTreeDepth.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const char* GetName() const { return name.GetString(); }
    const Containers::CNamedAttributes& GetAttributes() const { return attributes; }
    Containers::CNamedAttributes& GetAttributes() { return attributes; }
    int GetChildrenCount() const { return static_cast<int>(children.size()); }
    const CTemplateNode* GetChild(int index) const;
    CTemplateNode* GetChild(int index);
    // Appends child (owned from then on).
    void AddChild(CTemplateNode* child);
    // Levels of elements below this node (0 without children).
    int GetTreeDepth() const;

protected:
    // Level of this node in the tree being read (a stored tree is outside input).
    int readLevel = 0;

private:
    Core::CCharString name;
    Containers::CNamedAttributes attributes;
    std::vector<CTemplateNode*> children;
};

// The root of one template: its name is the template's id and its attributes are the template's
// default arguments.
class CTemplateRootNode : public CTemplateNode, public IParsedTemplate
{
public:
    CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& defaults);
    CTemplateRootNode();

    // Replays the whole template with the defaults overridden and extended by arguments; answers
    // the instance paused at the placeholder or null.
    CParsedTemplateRootNodeInstance*
    CreateInstance(const Containers::IConstNamedAttributes& arguments,
                   IParserElementHandler* handler) override;
    CParsedTemplateRootNodeInstance*
    StartInstance(const Containers::IConstNamedAttributes& arguments,
                  IParserElementHandler* handler) override;
    int GetActiveInstancesCount() const override { return activeInstances; }

    // Counted by the root instance around each of its replays.
    void EnterReplay() { ++activeInstances; }
    void LeaveReplay() { --activeInstances; }

private:
    int activeInstances = 0;
};

// The inner-content placeholder of a template: recorded like any element, never replayed.
class CTemplateContentNode : public CTemplateNode
{
public:
    CTemplateContentNode(const char* name, const Containers::IConstNamedAttributes& attributes);

    bool IsInnerContent() const override { return true; }
};

} // namespace SkinEngine
} // namespace Orvex
