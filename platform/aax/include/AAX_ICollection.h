#pragma once

// The host's collection of the effects a bundle offers, filled by the plug-in when the host
// registers the bundle. Implemented by the host; used on the registering thread.

#include "AAX.h"

class AAX_IEffectDescriptor;

class AAX_ICollection
{
public:
    virtual ~AAX_ICollection() = default;

    // A new effect descriptor owned by the collection; null when none can be made.
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    // Adds a descriptor made by NewDescriptor under the effect's identifier.
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    // Names of the bundle in decreasing length.
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
};
