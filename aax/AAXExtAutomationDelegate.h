#pragma once

// The automation delegate the adapter's parameters use: forwards every request unchanged to the
// host's automation service, queried from the host object at construction and released at
// destruction. Without a host service every call answers AAX_ERROR_NULL_OBJECT. Called from the
// main and the audio threads; the host's service must accept both.

#include "AAX_IAutomationDelegate.h"

class AAX_IUnknown;
class AAX_IHostAutomationDelegate;

class AAXExtAutomationDelegate : public AAX_IAutomationDelegate
{
public:
    explicit AAXExtAutomationDelegate(AAX_IUnknown* hostObject);
    ~AAXExtAutomationDelegate() override;
    AAXExtAutomationDelegate(const AAXExtAutomationDelegate&) = delete;
    AAXExtAutomationDelegate& operator=(const AAXExtAutomationDelegate&) = delete;

    AAX_Result RegisterParameter(AAX_CParamID id) override;
    AAX_Result UnregisterParameter(AAX_CParamID id) override;
    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) const override;
    AAX_Result PostCurrentValue(AAX_CParamID id, double normalizedValue) const override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;
    AAX_Result GetTouchState(AAX_CParamID id, AAX_CBoolean* touched) override;

private:
    AAX_IHostAutomationDelegate* host;
};
