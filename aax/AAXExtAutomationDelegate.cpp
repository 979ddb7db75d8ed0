/*
 * Adapts the host's automation service to the delegate interface that the parameters talk to. The
 * pointer fetched in the constructor is the only state and stays the same until destruction, so
 * the forwarding methods need neither a lock nor a new query.
 */
#include "aax/AAXExtAutomationDelegate.h"

#include "AAX_Errors.h"
#include "AAX_IHostAutomationDelegate.h"

AAXExtAutomationDelegate::AAXExtAutomationDelegate(AAX_IUnknown* hostObject) : host(nullptr)
{
    // A successful query hands over a counted reference, so the pointer is kept without a further
    // AddRef and the destructor's Release balances it.
    void* queried = nullptr;
    if (hostObject != nullptr &&
        hostObject->QueryInterface(kAAX_IID_HostAutomationDelegate, &queried) == AAX_SUCCESS)
    {
        host = static_cast<AAX_IHostAutomationDelegate*>(queried);
    }
}

AAXExtAutomationDelegate::~AAXExtAutomationDelegate()
{
    // Null when there was no host object or the query failed; there is then no reference to give
    // back.
    if (host != nullptr)
    {
        host->Release();
    }
}

AAX_Result AAXExtAutomationDelegate::RegisterParameter(AAX_CParamID id)
{
    return host != nullptr ? host->RegisterParameter(id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::UnregisterParameter(AAX_CParamID id)
{
    return host != nullptr ? host->UnregisterParameter(id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::PostSetValueRequest(AAX_CParamID id, double value) const
{
    return host != nullptr ? host->PostSetValueRequest(id, value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::PostCurrentValue(AAX_CParamID id, double value) const
{
    return host != nullptr ? host->PostCurrentValue(id, value) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::PostTouchRequest(AAX_CParamID id)
{
    return host != nullptr ? host->PostTouchRequest(id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::PostReleaseRequest(AAX_CParamID id)
{
    return host != nullptr ? host->PostReleaseRequest(id) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAXExtAutomationDelegate::GetTouchState(AAX_CParamID id, AAX_CBoolean* touched)
{
    return host != nullptr ? host->GetTouchState(id, touched) : AAX_ERROR_NULL_OBJECT;
}
