#pragma once

// The host's side of an effect description: the collection a bundle fills when it is
// registered, with its effect descriptors, component descriptors and property maps. Everything
// a plug-in asks for is created and owned here; the collection keeps the description for as long
// as the bundle stays loaded.

#include "AAX_Callbacks.h"
#include "AAX_ICollection.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace AAXHost
{

class CHostPropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(AAX_EProperty id, int32_t value) override;
    bool GetProperty(AAX_EProperty id, int32_t* value) const override;

    const std::map<AAX_EProperty, int32_t>& GetAll() const { return properties; }

private:
    std::map<AAX_EProperty, int32_t> properties;
};

enum class EFieldKind
{
    PrivateData,
    AudioIn,
    AudioOut,
    AudioBufferLength,
    MIDINode
};

struct CFieldDescription
{
    AAX_CFieldIndex index;
    EFieldKind kind;
    int32_t size;               // private data
    uint32_t options;           // private data
    AAX_EMIDINodeType midiType; // MIDI node
    std::string name;           // MIDI node
    uint32_t channelMask;       // MIDI node
};

class CHostComponentDescriptor : public AAX_IComponentDescriptor
{
public:
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           uint32_t channelMask) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                     AAX_CInstanceInitProc instanceInitProc,
                                     AAX_CBackgroundProc backgroundProc,
                                     AAX_CSelector* outProcID) override;

    // In the order declared.
    const std::vector<CFieldDescription>& GetFields() const { return fields; }
    const CFieldDescription* FindField(AAX_CFieldIndex index) const;
    // One past the highest field index declared.
    int GetFieldBlockSize() const;
    AAX_CProcessProc GetProcessProc() const { return processProc; }
    // The properties given with the render procedure; null before.
    const CHostPropertyMap* GetProcessProperties() const { return processProperties; }
    // A property of the render procedure, or fallback when it is not set.
    int32_t GetProperty(AAX_EProperty id, int32_t fallback) const;

private:
    AAX_Result AddField(const CFieldDescription& field);

    std::vector<CFieldDescription> fields;
    std::vector<std::unique_ptr<CHostPropertyMap>> propertyMaps;
    AAX_CProcessProc processProc = nullptr;
    const CHostPropertyMap* processProperties = nullptr;
};

class CHostEffectDescriptor : public AAX_IEffectDescriptor
{
public:
    AAX_Result AddName(const char* name) override;
    AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id) override;
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;

    const std::vector<std::string>& GetNames() const { return names; }
    // Null when the effect gave no procedure of that id.
    AAX_CProcPtr GetProcPtr(AAX_CProcPtrID id) const;
    // The components added, in order.
    const std::vector<const CHostComponentDescriptor*>& GetComponents() const { return added; }

private:
    std::vector<std::string> names;
    std::map<AAX_CProcPtrID, AAX_CProcPtr> procs;
    std::vector<std::unique_ptr<CHostComponentDescriptor>> created;
    std::vector<const CHostComponentDescriptor*> added;
};

class CHostCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    struct CEffect
    {
        std::string id;
        const CHostEffectDescriptor* descriptor;
    };
    const std::vector<CEffect>& GetEffects() const { return effects; }
    const std::string& GetManufacturerName() const { return manufacturer; }
    const std::vector<std::string>& GetPackageNames() const { return packageNames; }
    uint32_t GetPackageVersion() const { return packageVersion; }

private:
    std::vector<std::unique_ptr<CHostEffectDescriptor>> created;
    std::vector<CEffect> effects;
    std::string manufacturer;
    std::vector<std::string> packageNames;
    uint32_t packageVersion = 0;
};

} // namespace AAXHost
