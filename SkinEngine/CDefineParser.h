#pragma once

#include "core/Core/CCharString.h"
#include "core/CoreUtilities/CCharStringHash.h"
#include "core/Serialization/ISerializable.h"

#include <unordered_map>

namespace Orvex
{
namespace Containers
{
class CNamedAttributes;
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Containers
namespace CoreUtilities
{
class CMemMessageLog;
}

namespace SkinEngine
{

// The element definitions of a skin (DEFINE): a defined element name stands for the element
// named by its "base_type", with every attribute of the definition as a preset. The skin parser
// owns one, fills it while it reads DEFINE and UNDEFINE elements and clears it when a parse
// ends. Serialized as "itemsCount" then "item0", "item1", ... each holding "name" and "value"
// (the presets). Used on the thread that parses the skin.
class CDefineParser : public virtual Serialization::ISerializable
{
public:
    // log may be null: then nothing is reported.
    explicit CDefineParser(CoreUtilities::CMemMessageLog* log);
    ~CDefineParser() override;
    CDefineParser(const CDefineParser&) = delete;
    CDefineParser& operator=(const CDefineParser&) = delete;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Defines name, or replaces the presets of a defined name (with a warning, and no check).
    virtual void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    // Adds definitions read from stream; a name already defined keeps its definition.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Defines a name not yet defined, after checking its "base_type".
    virtual void AddDefinition(const char* name,
                               const Containers::IConstNamedAttributes& attributes);

    void Undefine(const char* name);
    // The definition's "base_type"; null when name is not defined or has none.
    const char* GetBaseType(const char* name) const;
    // Null when name is not defined; otherwise sets on attributes every preset they lack and
    // answers the definition's "base_type" (possibly null).
    const char* Expand(const char* name, Containers::INamedAttributes& attributes) const;
    bool IsDefined(const char* name) const;
    int GetCount() const { return static_cast<int>(definitions.size()); }
    void Clear();

private:
    using TDefinitions =
        std::unordered_map<Core::CCharString, Containers::CNamedAttributes*,
                           CoreUtilities::CCharStringHash, CoreUtilities::CCharStringEquals>;

    void AddMessage(int type, const char* text) const;

    CoreUtilities::CMemMessageLog* log;
    TDefinitions definitions;
};

} // namespace SkinEngine
} // namespace Orvex
