/*
 * Maps each defined element name to a heap-allocated set of preset attributes that the table owns
 * through raw pointers, so each path that drops an entry also deletes its set. Define and
 * DeSerialize fill the table, and Expand merges a definition's presets into the attributes of an
 * element being read. Refused or overriding definitions are reported to the optional log.
 * Serialize and DeSerialize share the numbered item names, which is how one reads what the other
 * wrote.
 */
#include "SkinEngine/CDefineParser.h"

#include "core/Containers/CNamedAttributes.h"
#include "core/Core/IntToString.h"
#include "core/CoreUtilities/CMemMessageLog.h"
#include "core/Serialization/CSerializableNamedAttributes.h"
#include "core/Serialization/IReadDataStream.h"
#include "core/Serialization/IWriteDataStream.h"
#include "core/Serialization/TSerializableNamedPointer.h"

#include <cstring>
#include <memory>

namespace Orvex
{
namespace SkinEngine
{

namespace
{

using TNamedAttributes =
    Serialization::TSerializableNamedPointer<Serialization::CSerializableNamedAttributes>;

// Every attribute of source set on target (names and values walked side by side).
void CopyAttributes(const Containers::IConstNamedAttributes& source,
                    Containers::INamedAttributes& target)
{
    // The source allocates both iterators and leaves them to the caller, hence the owning
    // pointers. The walk pairs names with values by position and stops as soon as either runs out.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
        source.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        source.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next())
        target.SetAttribute(names->GetCurrent(), values->GetCurrent());
}

// Writing and reading both build their keys here, so a change of format must suit both: index 0
// gives "item0", index 12 gives "item12".
Core::CCharString ItemName(int index)
{
    Core::CCharString number;
    Core::IntToString(index, number, false);
    Core::CCharString name("item");
    name.AppendString(number);
    return name;
}

} // namespace

CDefineParser::CDefineParser(CoreUtilities::CMemMessageLog* log) : log(log)
{
    // Makes room for 100 names before the table has to rehash; it still grows beyond that.
    definitions.reserve(100);
}

CDefineParser::~CDefineParser()
{
    Clear();
}

void CDefineParser::AddMessage(int type, const char* text) const
{
    if (log != nullptr)
        log->AddMessage(type, text, 0);
}

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    auto found = definitions.find(Core::CCharString(name));
    if (found == definitions.end())
    {
        AddDefinition(name, attributes);
        return;
    }
    // A redefinition replaces the presets as they are, without the checks of a first one.
    found->second->RemoveAllAttributes();
    // The old presets were emptied first, so an attribute that only the previous definition had
    // does not survive. The set object itself stays the same, so the table needs no update.
    CopyAttributes(attributes, *found->second);
    Core::CCharString text(name);
    text.Append(": this element has already been defined. The new definition overrides the "
                "previous one.");
    AddMessage(1, text.GetString());
}

// The name must be new, "base_type" must be present, and it must differ from the name itself. Only
// then is the preset set allocated, so a refusal leaves nothing to free. A name already defined
// returns silently; Define handles that case before it gets here.
void CDefineParser::AddDefinition(const char* name,
                                  const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr || IsDefined(name))
        return;
    const char* base = attributes.GetAttribute("base_type");
    if (base == nullptr)
    {
        Core::CCharString text(name);
        text.Append(": invalid definition, the mandatory 'base_type' attribute is not defined");
        AddMessage(0, text.GetString());
        return;
    }
    if (std::strcmp(base, name) == 0)
    {
        Core::CCharString text(name);
        text.Append(": base_type cannot be the same as the defined element name.");
        AddMessage(0, text.GetString());
        return;
    }
    auto* presets = new Containers::CNamedAttributes();
    CopyAttributes(attributes, *presets);
    // The table now owns the set. IsDefined was checked above, so the insertion cannot meet an
    // existing key and drop the pointer.
    definitions.emplace(Core::CCharString(name), presets);
}

void CDefineParser::Undefine(const char* name)
{
    if (name == nullptr)
        return;
    auto found = definitions.find(Core::CCharString(name));
    if (found == definitions.end())
        return;
    // Erasing the entry would free only the pointer, not the set it points to, so the set is
    // deleted first.
    delete found->second;
    definitions.erase(found);
}

bool CDefineParser::IsDefined(const char* name) const
{
    return name != nullptr && definitions.count(Core::CCharString(name)) != 0;
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = definitions.find(Core::CCharString(name));
    return found == definitions.end() ? nullptr : found->second->GetAttribute("base_type");
}

// Attributes already on the element win over presets. With presets base_type="Button", width="5",
// height="7", an element that has width="10" keeps 10, gains height 7 and base_type, and the
// answer is "Button". Only one level is resolved: when the answer is itself a defined name, the
// caller must expand again.
const char* CDefineParser::Expand(const char* name, Containers::INamedAttributes& attributes) const
{
    if (name == nullptr)
        return nullptr;
    auto found = definitions.find(Core::CCharString(name));
    if (found == definitions.end())
        return nullptr;
    const Containers::CNamedAttributes& presets = *found->second;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(
        presets.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(
        presets.CreateValuesIterator());
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone();
         names->Next(), values->Next())
    {
        if (attributes.GetAttribute(names->GetCurrent()) == nullptr)
            attributes.SetAttribute(names->GetCurrent(), values->GetCurrent());
    }
    return presets.GetAttribute("base_type");
}

void CDefineParser::Clear()
{
    // The entries hold dangling pointers between this loop and the clear, so nothing may look into
    // the table in between.
    for (auto& definition : definitions)
        delete definition.second;
    definitions.clear();
}

// The items come out in the hash table's order, so the index only numbers them and says nothing
// about the order of definition. A failed item ends the writing at once, while a failed count is
// remembered and answered after the items.
bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt("itemsCount", static_cast<int>(definitions.size()));
    int index = 0;
    for (const auto& definition : definitions)
    {
        Serialization::CSerializableNamedAttributes wrapper(definition.second);
        const TNamedAttributes item(definition.first.GetString(), &wrapper);
        if (!stream.WriteObject(ItemName(index).GetString(), item))
            return false;
        ++index;
    }
    return result;
}

// Definitions are added to those already present, and the ones read before a failure stay in the
// table. A count of zero or less reads nothing and succeeds.
bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int count = 0;
    if (!stream.ReadInt("itemsCount", count))
        return false;
    // The count comes from outside: reading stops at the first item that is not there.
    for (int i = 0; i < count; ++i)
    {
        auto* presets = new Containers::CNamedAttributes();
        Serialization::CSerializableNamedAttributes wrapper(presets);
        // The name starts as null because it is part of what the stream supplies; it becomes the
        // table key below.
        TNamedAttributes item(nullptr, &wrapper);
        if (!stream.ReadObject(ItemName(i).GetString(), item))
        {
            delete presets;
            return false;
        }
        // The insertion is refused when the name is taken, and the set just read is then deleted.
        // If item0 and item1 carry the same name, item0's presets stay.
        if (!definitions.emplace(Core::CCharString(item.GetName()), presets).second)
            delete presets;
    }
    return true;
}

} // namespace SkinEngine
} // namespace Orvex
