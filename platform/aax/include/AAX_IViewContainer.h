#pragma once

// The host's container for an editor view: the native view to open the editor in, and where
// the editor tells its size. Implemented by the host; used on the main thread.

#include "AAX.h"

class AAX_IViewContainer
{
public:
    virtual ~AAX_IViewContainer() = default;

    virtual AAX_EViewContainer_Type GetType() = 0;
    // The native view (an NSView for AAX_eViewContainer_Type_NSView).
    virtual void* GetPtr() = 0;
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
};
