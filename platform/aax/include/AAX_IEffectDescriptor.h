#pragma once

// One effect of a collection: its names, creation procedures and algorithm components. Created
// and owned by the collection.

#include "AAX_Callbacks.h"

class AAX_IComponentDescriptor;

class AAX_IEffectDescriptor
{
public:
    virtual ~AAX_IEffectDescriptor() = default;

    // Names in decreasing length; the host picks the longest that fits.
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddProcPtr(AAX_CProcPtr proc, AAX_CProcPtrID id) = 0;
    // A new component descriptor owned by this descriptor; null when none can be made.
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    // Adds a component made by NewComponentDescriptor.
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};
