#pragma once

// The six entry points a bundle exports, as C functions. The host resolves them by name after
// loading the bundle: ACFStartup first, ACFRegisterPlugin to read the effect descriptions,
// ACFCanUnloadNow before unloading and ACFShutdown last.

#include "AAX.h"

class AAX_IUnknown;
class AAX_ICollection;

extern "C"
{
    typedef AAX_Result (*ACFStartupProc)(AAX_IUnknown* hostObject);
    typedef AAX_Result (*ACFShutdownProc)(AAX_IUnknown* hostObject);
    // 0 when no object of the bundle is alive, else AAX_RESULT_BUSY.
    typedef AAX_Result (*ACFCanUnloadNowProc)(AAX_IUnknown* hostObject);
    typedef AAX_Result (*ACFGetClassFactoryProc)(AAX_IUnknown* hostObject, AAX_CTypeID classID,
                                                 AAX_CTypeID interfaceID, void** factory);
    typedef AAX_Result (*ACFRegisterComponentProc)(AAX_IUnknown* hostObject,
                                                   AAX_CTypeID componentID, void** component);
    // Fills the host's collection with the bundle's effects.
    typedef AAX_Result (*ACFRegisterPluginProc)(AAX_IUnknown* hostObject,
                                                AAX_ICollection* collection);
}
