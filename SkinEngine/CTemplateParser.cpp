/*
 * Turns a stream of element starts and ends into trees and files each tree under its id.
 * StartDefinition puts a new root into the map and onto the stack; each recorded start then adds a
 * node to the top of the stack and becomes the new top, and each end pops one. The stack only
 * borrows its nodes: the root belongs to the map and every other node to its parent. Two counters
 * run beside it, one for nested elements named like the definition and one for elements too deep
 * to record. Starts and ends must come in pairs, or the stack and both counters drift apart.
 */
#include "SkinEngine/CTemplateParser.h"

#include "SkinEngine/CTemplateNode.h"
#include "core/Containers/CNamedAttributes.h"
#include "core/Core/IntToString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TSerializableNamedPointer.h"

#include <cstring>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

Core::CCharString ItemName(int index)
{
    Core::CCharString number;
    Core::IntToString(index, number, false);
    Core::CCharString name("item");
    name.AppendString(number);
    return name;
}

char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

// ---- CTemplatesMap

std::size_t CTemplateParser::CTemplatesMap::CTextHash::operator()(const char* text) const
{
    // Works like a base 5 number, so the order of characters matters: "ab" gives 5 * 97 + 98 =
    // 583. The cast to signed char gives bytes above 127 the same value whether or not plain char
    // is signed; overflow simply wraps.
    std::size_t h = 0;
    for (const char* c = text; *c != 0; ++c)
        h = 5 * h + static_cast<std::size_t>(static_cast<long>(static_cast<signed char>(*c)));
    return h;
}

CTemplateRootNode* CTemplateParser::CTemplatesMap::FindRoot(const char* id) const
{
    if (id == nullptr)
        return nullptr;
    auto found = templates.find(id);
    return found == templates.end() ? nullptr : found->second;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::FindTemplate(const char* id) const
{
    return FindRoot(id);
}

IParsedTemplate* CTemplateParser::CTemplatesMap::RemoveTemplate(const char* id)
{
    if (id == nullptr)
        return nullptr;
    auto found = templates.find(id);
    if (found == templates.end())
        return nullptr;
    // The key text is freed only after the erase, because the container may still need to hash the
    // key while it unlinks the entry. The root is not deleted: it passes to the caller.
    const char* key = found->first;
    CTemplateRootNode* root = found->second;
    templates.erase(found);
    delete[] key;
    return root;
}

bool CTemplateParser::CTemplatesMap::Insert(const char* id, CTemplateRootNode* root)
{
    // The test for a duplicate comes before the copy, so a refused id allocates nothing. The
    // caller keeps root when the answer is false and must delete it.
    if (id == nullptr || templates.count(id) != 0)
        return false;
    templates.emplace(CopyText(id), root);
    return true;
}

void CTemplateParser::CTemplatesMap::DeleteAll()
{
    // The map holds plain pointers, so clearing it would free neither the roots nor the copied
    // ids.
    for (auto& entry : templates)
    {
        delete entry.second;
        delete[] entry.first;
    }
    templates.clear();
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("itemsCount", static_cast<int>(templates.size()));
    int index = 0;
    // Items are numbered in the order the hash map yields them, which is not the order of
    // definition, so an item number says nothing about a particular template.
    for (const auto& entry : templates)
    {
        const Serialization::TSerializableNamedPointer<CTemplateRootNode> item(entry.first,
                                                                               entry.second);
        if (!stream.WriteObject(ItemName(index).GetString(), item))
            return false;
        ++index;
    }
    return result;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    // The count comes from outside: reading stops at the first item that is not there.
    for (int i = 0; i < count; ++i)
    {
        auto* root = new CTemplateRootNode();
        Serialization::TSerializableNamedPointer<CTemplateRootNode> item(nullptr, root);
        if (!stream.ReadObject(ItemName(i).GetString(), item))
        {
            delete root;
            return false;
        }
        // Insert refuses a missing name as well as one already present. Either way the root just
        // read is dropped and reading goes on with the next item.
        if (!Insert(item.GetName(), root))
            delete root;
    }
    return true;
}

// ---- CTemplateParser

CTemplateParser::CTemplateParser(const char* definitionName, const char* innerContentName,
                                 CoreUtilities::CMemMessageLog* log)
    : log(log), definitionName(definitionName), innerContentName(innerContentName),
      innerContentSeen(false), nestingDepth(0), skippedDepth(0)
{
}

CTemplateParser::~CTemplateParser()
{
    Clear();
}

void CTemplateParser::AddMessage(int type, const char* text) const
{
    if (log != nullptr)
        log->AddMessage(type, text, 0);
}

bool CTemplateParser::StartDefinition(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetAttribute("id");
    if (id == nullptr)
    {
        AddMessage(0, "id attribute missing in template definition.");
        return false;
    }
    // Checked here although Insert refuses duplicates too, because only this place logs a message
    // and answers false to the caller.
    if (map.FindRoot(id) != nullptr)
    {
        Core::CCharString text("'");
        text.Append(id);
        text.Append("': template already defined.");
        AddMessage(0, text.GetString());
        return false;
    }
    AddDefinition(id, attributes);
    return true;
}

void CTemplateParser::AddDefinition(const char* id,
                                    const Containers::IConstNamedAttributes& attributes)
{
    auto* root = new CTemplateRootNode(id, attributes);
    // The id names the template and must not turn up among its default arguments.
    root->GetAttributes().RemoveAttribute("id");
    if (!map.Insert(id, root))
    {
        delete root;
        return;
    }
    stack.push_back(root);
}

bool CTemplateParser::EndDefinition()
{
    // Pops a single entry, so every element recorded inside the definition must have been ended
    // before; only then is that entry the root.
    if (!stack.empty())
        stack.pop_back();
    innerContentSeen = false;
    return true;
}

void CTemplateParser::RecordElementStart(const char* name,
                                         const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    // Counted before the test for an open definition, because RecordElementEnd also counts down
    // without one; a refused definition thus keeps the count balanced.
    if (definitionName.IsEqualTo(name))
        ++nestingDepth;
    if (stack.empty())
        return;
    // Replaying follows the tree recursively: content nested deeper than a tree may be is
    // dropped, once, with a message.
    if (skippedDepth > 0 || static_cast<int>(stack.size()) > CTemplateNode::MaxTreeDepth)
    {
        if (skippedDepth == 0)
        {
            Core::CCharString text(name);
            text.Append(": elements nested too deeply inside recorded content are ignored");
            AddMessage(0, text.GetString());
        }
        // Counts every start inside the skipped part, so three nested starts need three ends
        // before nodes are popped again. The message comes only with the outermost one.
        ++skippedDepth;
        return;
    }
    CTemplateNode* node = nullptr;
    // Inside a nested element named like the definition the placeholder belongs to that inner one,
    // so it is recorded as an ordinary node.
    if (innerContentName.GetLength() > 0 && innerContentName.IsEqualTo(name) && nestingDepth == 0)
    {
        if (innerContentSeen)
        {
            Core::CCharString text(innerContentName);
            text.Append(": cannot be used multiple times within a TEMPLATE");
            AddMessage(1, text.GetString());
            // A repeated placeholder becomes an ordinary node, so a replay does not pause there a
            // second time.
            node = new CTemplateNode(name, attributes);
        }
        else
        {
            node = new CTemplateContentNode(name, attributes);
            innerContentSeen = true;
        }
    }
    else
    {
        node = new CTemplateNode(name, attributes);
    }
    stack.back()->AddChild(node);
    stack.push_back(node);
}

bool CTemplateParser::RecordElementEnd(const char* name)
{
    if (name != nullptr && definitionName.IsEqualTo(name))
        --nestingDepth;
    if (skippedDepth > 0)
    {
        // A skipped element never reached the stack; popping here would close a recorded ancestor
        // too early.
        --skippedDepth;
        return true;
    }
    if (stack.empty())
        return false;
    stack.pop_back();
    return true;
}

void CTemplateParser::Clear()
{
    map.DeleteAll();
    nestingDepth = 0;
    skippedDepth = 0;
    // The entries point into the trees just deleted, so they must not outlive them.
    stack.clear();
    innerContentSeen = false;
}

} // namespace SkinEngine
} // namespace Orvex
