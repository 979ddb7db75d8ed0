// The six entry points the bundle exports; everything else in the bundle is hidden. Each turns
// an exception that would escape into AAX_ERROR_UNEXPECTED, so none crosses into the host.

#include "AAX_ACF.h"
#include "AAX_Errors.h"
#include "AAX_IUnknown.h"
#include "AAX_LiveObjects.h"
#include "aax/AAXPlugin/AAXPluginDescribeEffects.h"

#include <atomic>

#define ACF_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
// The host object given at start-up, kept until shut-down.
std::atomic<AAX_IUnknown*> startupHost(nullptr);
} // namespace

ACF_EXPORT AAX_Result ACFStartup(AAX_IUnknown* hostObject)
{
    try
    {
        if (hostObject != nullptr)
        {
            hostObject->AddRef();
        }
        AAX_IUnknown* previous = startupHost.exchange(hostObject);
        if (previous != nullptr)
        {
            previous->Release();
        }
        return AAX_SUCCESS;
    }
    catch (...)
    {
        return AAX_ERROR_UNEXPECTED;
    }
}

ACF_EXPORT AAX_Result ACFShutdown(AAX_IUnknown*)
{
    try
    {
        AAX_IUnknown* previous = startupHost.exchange(nullptr);
        if (previous != nullptr)
        {
            previous->Release();
        }
        return AAX_SUCCESS;
    }
    catch (...)
    {
        return AAX_ERROR_UNEXPECTED;
    }
}

ACF_EXPORT AAX_Result ACFCanUnloadNow(AAX_IUnknown*)
{
    return AAX_GetLiveObjectCount() == 0 ? AAX_SUCCESS : AAX_RESULT_BUSY;
}

// Objects are created only through the creation procedures of the effect description.
ACF_EXPORT AAX_Result ACFGetClassFactory(AAX_IUnknown*, AAX_CTypeID, AAX_CTypeID, void** factory)
{
    if (factory != nullptr)
    {
        *factory = nullptr;
    }
    return AAX_ERROR_UNIMPLEMENTED;
}

ACF_EXPORT AAX_Result ACFRegisterComponent(AAX_IUnknown*, AAX_CTypeID, void** component)
{
    if (component != nullptr)
    {
        *component = nullptr;
    }
    return AAX_SUCCESS;
}

ACF_EXPORT AAX_Result ACFRegisterPlugin(AAX_IUnknown*, AAX_ICollection* collection)
{
    try
    {
        return AAXPluginDescribeEffects(collection);
    }
    catch (...)
    {
        return AAX_ERROR_UNEXPECTED;
    }
}
