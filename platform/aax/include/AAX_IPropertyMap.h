#pragma once

// Numeric properties of an algorithm component (ids, stem formats, capabilities). Created by a
// component descriptor, which owns it.

#include "AAX.h"

class AAX_IPropertyMap
{
public:
    virtual ~AAX_IPropertyMap() = default;

    // Adds the property or replaces its value.
    virtual AAX_Result AddProperty(AAX_EProperty id, int32_t value) = 0;
    // True and the value when the property is set.
    virtual bool GetProperty(AAX_EProperty id, int32_t* value) const = 0;
};
