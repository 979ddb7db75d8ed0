#pragma once

#include "SkinEngine/IParsedTemplatesMap.h"
#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharEquals.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Orvex
{
namespace Containers
{
class IConstNamedAttributes;
}
namespace CoreUtilities
{
class CMemMessageLog;
}

namespace SkinEngine
{

class CTemplateNode;
class CTemplateRootNode;

// Records element starts and ends into trees of nodes, one tree per definition, and keeps the
// finished trees by id. The skin parser has one for TEMPLATE (with the placeholder
// TEMPLATE_INNER_CONTENT), one for REPEAT bodies, and makes one for each recorded COLLECTION or
// FOREACH content. Owns the recorded trees until they are removed from its map. Used on the
// thread that parses the skin.
class CTemplateParser
{
public:
    // The map of recorded trees: ids (owned heap copies) to roots (owned by the recorder).
    class CTemplatesMap : public IParsedTemplatesMap
    {
    public:
        IParsedTemplate* FindTemplate(const char* id) const override;
        IParsedTemplate* RemoveTemplate(const char* id) override;
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // Adds the templates read; an id already present keeps its template. Reading stops with
        // false at the first item that cannot be read.
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        friend class CTemplateParser;

        struct CTextHash
        {
            std::size_t operator()(const char* text) const;
        };
        using TMap = std::unordered_map<const char*, CTemplateRootNode*, CTextHash,
                                        CoreUtilities::CCharEquals>;

        CTemplateRootNode* FindRoot(const char* id) const;
        // Inserts under a copy of id; false (and nothing kept) when id is already present.
        bool Insert(const char* id, CTemplateRootNode* root);
        void DeleteAll();

        TMap templates;
    };

    // innerContentName null or empty: no placeholder element. log may be null (silent).
    CTemplateParser(const char* definitionName, const char* innerContentName,
                    CoreUtilities::CMemMessageLog* log);
    virtual ~CTemplateParser();
    CTemplateParser(const CTemplateParser&) = delete;
    CTemplateParser& operator=(const CTemplateParser&) = delete;

    // Begins recording a definition whose id is the attribute "id"; false (nothing recorded
    // until its end) when the id is missing or already defined.
    virtual bool StartDefinition(const Containers::IConstNamedAttributes& attributes);
    // Closes the open root, if any; always true.
    virtual bool EndDefinition();
    virtual void RecordElementStart(const char* name,
                                    const Containers::IConstNamedAttributes& attributes);
    // Closes the innermost open node; true when there was one.
    virtual bool RecordElementEnd(const char* name);
    // Starts a definition named id whose defaults are attributes without "id".
    virtual void AddDefinition(const char* id, const Containers::IConstNamedAttributes& attributes);

    IParsedTemplatesMap& GetTemplatesMap() { return map; }
    const IParsedTemplatesMap& GetTemplatesMap() const { return map; }
    // Deletes every recorded tree and forgets any open definition.
    void Clear();

    // Open nodes, the root of the current definition included.
    int GetStackSize() const { return static_cast<int>(stack.size()); }
    // Open elements named like the definition element inside the current definition.
    int GetNestingDepth() const { return nestingDepth; }

private:
    void AddMessage(int type, const char* text) const;

    CTemplatesMap map;
    CoreUtilities::CMemMessageLog* log;
    std::vector<CTemplateNode*> stack;
    Core::CCharString definitionName;
    Core::CCharString innerContentName;
    bool innerContentSeen;
    int nestingDepth;
    // Open elements below the deepest level a tree may have; they are not recorded.
    int skippedDepth;
};

} // namespace SkinEngine
} // namespace Orvex
