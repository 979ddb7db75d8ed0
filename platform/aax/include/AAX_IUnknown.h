#pragma once

// The reference-counted object model of the interface. The host hands plug-ins a host object
// that answers queries for the host's services; plug-in objects created by the description's
// procedures are released by the host when it is done with them.

#include "AAX.h"

// Interface identifiers answered by QueryInterface.
constexpr AAX_CTypeID kAAX_IID_HostController = AAX_FourCC('h', 'c', 't', 'l');
constexpr AAX_CTypeID kAAX_IID_HostAutomationDelegate = AAX_FourCC('h', 'a', 'u', 't');
constexpr AAX_CTypeID kAAX_IID_EffectParameters = AAX_FourCC('e', 'p', 'a', 'r');
constexpr AAX_CTypeID kAAX_IID_EffectGUI = AAX_FourCC('e', 'g', 'u', 'i');

class AAX_IUnknown
{
public:
    virtual uint32_t AddRef() = 0;
    // Destroys the object when the last reference goes.
    virtual uint32_t Release() = 0;
    // On success *out holds a reference the caller releases; else *out is null and the answer
    // AAX_ERROR_UNIMPLEMENTED.
    virtual AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** out) = 0;

protected:
    virtual ~AAX_IUnknown() = default;
};
