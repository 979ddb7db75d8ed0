/*
 * Records what a plug-in declares about itself while it registers, and answers lookups on that
 * record afterwards. The plug-in asks the collection for an effect descriptor, that for component
 * descriptors, and those for property maps; the object asked creates and owns the new one and
 * hands out a raw interface pointer. To take a filled object back, the owner compares its address
 * with those it made, which refuses foreign pointers and yields the concrete type without a cast.
 */
#include "platform/aax/host/CHostCollection.h"

#include "AAX_Errors.h"

namespace AAXHost
{

AAX_Result CHostPropertyMap::AddProperty(AAX_EProperty id, int32_t value)
{
    // A second value for the same id replaces the first.
    properties[id] = value;
    return AAX_SUCCESS;
}

bool CHostPropertyMap::GetProperty(AAX_EProperty id, int32_t* value) const
{
    auto found = properties.find(id);
    if (found == properties.end())
    {
        // *value stays untouched on a miss; CHostComponentDescriptor::GetProperty relies on this
        // for its fallback.
        return false;
    }
    // With a null value the call only tests whether the property is set.
    if (value != nullptr)
    {
        *value = found->second;
    }
    return true;
}

AAX_Result CHostComponentDescriptor::AddField(const CFieldDescription& field)
{
    // An index belongs to one field whatever its kind: after an audio input at 2, a MIDI node at 2
    // is refused and the input stays.
    if (field.index < 0 || FindField(field.index) != nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    fields.push_back(field);
    return AAX_SUCCESS;
}

AAX_Result CHostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size,
                                                    uint32_t options)
{
    if (size <= 0)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    return AddField({field, EFieldKind::PrivateData, size, options, 0, "", 0});
}

AAX_Result CHostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field)
{
    // The zeros and the empty name fill members that only private data or MIDI nodes use.
    return AddField({field, EFieldKind::AudioIn, 0, 0, 0, "", 0});
}

AAX_Result CHostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field)
{
    return AddField({field, EFieldKind::AudioOut, 0, 0, 0, "", 0});
}

AAX_Result CHostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return AddField({field, EFieldKind::AudioBufferLength, 0, 0, 0, "", 0});
}

AAX_Result CHostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type,
                                                 const char* name, uint32_t channelMask)
{
    // A std::string must not be built from a null pointer, so a missing name becomes an empty one.
    return AddField(
        {field, EFieldKind::MIDINode, 0, 0, type, name != nullptr ? name : "", channelMask});
}

AAX_IPropertyMap* CHostComponentDescriptor::NewPropertyMap()
{
    // Growing the vector moves the unique_ptrs, not the maps, so pointers handed out earlier stay
    // valid.
    propertyMaps.push_back(std::make_unique<CHostPropertyMap>());
    return propertyMaps.back().get();
}

AAX_Result CHostComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc proc,
                                                           AAX_IPropertyMap* properties,
                                                           AAX_CInstanceInitProc,
                                                           AAX_CBackgroundProc,
                                                           AAX_CSelector* outProcID)
{
    if (proc == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // Stays null when no properties are given, which is accepted: GetProperty then answers with
    // its fallback.
    const CHostPropertyMap* owned = nullptr;
    for (const auto& map : propertyMaps)
    {
        if (map.get() == properties)
        {
            owned = map.get();
        }
    }
    if (properties != nullptr && owned == nullptr)
    {
        // Only maps made by this descriptor are kept: the host never holds the plug-in's memory.
        return AAX_ERROR_NULL_OBJECT;
    }
    // Reached only after the checks, so a refused call leaves the earlier procedure and properties
    // in place; an accepted one replaces both.
    processProc = proc;
    processProperties = owned;
    if (outProcID != nullptr)
    {
        *outProcID = 1;
    }
    return AAX_SUCCESS;
}

// The pointer leads into the vector, so declaring another field may invalidate it.
const CFieldDescription* CHostComponentDescriptor::FindField(AAX_CFieldIndex index) const
{
    for (const auto& field : fields)
    {
        if (field.index == index)
        {
            return &field;
        }
    }
    return nullptr;
}

// Gaps count too: fields 0, 1 and 4 give 5, and no fields give 0.
int CHostComponentDescriptor::GetFieldBlockSize() const
{
    int size = 0;
    for (const auto& field : fields)
    {
        if (field.index + 1 > size)
        {
            size = field.index + 1;
        }
    }
    return size;
}

int32_t CHostComponentDescriptor::GetProperty(AAX_EProperty id, int32_t fallback) const
{
    int32_t value = fallback;
    if (processProperties != nullptr)
    {
        processProperties->GetProperty(id, &value);
    }
    return value;
}

AAX_Result CHostEffectDescriptor::AddName(const char* name)
{
    if (name == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    names.emplace_back(name);
    return AAX_SUCCESS;
}

AAX_Result CHostEffectDescriptor::AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id)
{
    if (proc == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    // A later procedure with the same id replaces the earlier one.
    procs[id] = proc;
    return AAX_SUCCESS;
}

AAX_IComponentDescriptor* CHostEffectDescriptor::NewComponentDescriptor()
{
    created.push_back(std::make_unique<CHostComponentDescriptor>());
    return created.back().get();
}

AAX_Result CHostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
    for (const auto& mine : created)
    {
        if (mine.get() == component)
        {
            // Creating a component does not list it; GetComponents shows it only from here on. The
            // pointer is kept, not a copy, so later additions to the component still show.
            added.push_back(mine.get());
            return AAX_SUCCESS;
        }
    }
    // A null component also ends here, since it matches no created object.
    return AAX_ERROR_NULL_OBJECT;
}

AAX_CProcPtr CHostEffectDescriptor::GetProcPtr(AAX_CProcPtrID id) const
{
    auto found = procs.find(id);
    return found != procs.end() ? found->second : nullptr;
}

AAX_IEffectDescriptor* CHostCollection::NewDescriptor()
{
    created.push_back(std::make_unique<CHostEffectDescriptor>());
    return created.back().get();
}

AAX_Result CHostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
    if (effectID == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    for (const auto& mine : created)
    {
        if (mine.get() == descriptor)
        {
            // The id is copied into a string, so the caller's text need not outlive the call.
            effects.push_back({effectID, mine.get()});
            return AAX_SUCCESS;
        }
    }
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result CHostCollection::SetManufacturerName(const char* name)
{
    // Null clears the name here, whereas AddPackageName refuses it.
    manufacturer = name != nullptr ? name : "";
    return AAX_SUCCESS;
}

AAX_Result CHostCollection::AddPackageName(const char* name)
{
    if (name == nullptr)
    {
        return AAX_ERROR_NULL_OBJECT;
    }
    packageNames.emplace_back(name);
    return AAX_SUCCESS;
}

AAX_Result CHostCollection::SetPackageVersion(uint32_t version)
{
    packageVersion = version;
    return AAX_SUCCESS;
}

} // namespace AAXHost
