#pragma once

// The host parameters of one effect-parameters object, in the order they were added, with the
// automation delegate each new parameter is given. Owns its parameters. Filled at initialisation
// and emptied at uninitialisation, on the main thread.

#include "AAX.h"

#include <vector>

class AAX_IParameter;
class AAX_IAutomationDelegate;

class AAXExtParameterList
{
public:
    AAXExtParameterList();
    ~AAXExtParameterList();
    AAXExtParameterList(const AAXExtParameterList&) = delete;
    AAXExtParameterList& operator=(const AAXExtParameterList&) = delete;

    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate);
    // Takes the parameter and answers true; a null parameter or one whose identifier is already
    // listed is not added (false) and stays the caller's.
    bool AddParameter(AAX_IParameter* parameter);
    void RemoveAll();
    int32_t GetCount() const;
    // Null outside 0 .. count - 1.
    AAX_IParameter* GetParameter(int32_t index) const;
    // Null for a null or unknown identifier; exact byte comparison.
    AAX_IParameter* GetParameter(AAX_CParamID id) const;
    // -1 when not found or null.
    int32_t GetParameterIndex(AAX_CParamID id) const;

private:
    AAX_IAutomationDelegate* automationDelegate;
    std::vector<AAX_IParameter*> parameters;
};
