#pragma once

// An effect-parameters object for the adapter's unit tests: its parameters are float host
// parameters added by the test before Initialize, handed to the list by EffectInit.

#include "AAX_CLinearTaperDelegate.h"
#include "aax/AAXExtEffectParameters.h"
#include "aax/AAXExtParameter.h"
#include "aax/AAXPlugin/CAAXPluginDisplayDelegate.h"

#include <vector>

class CTestEffectParameters : public AAXExtEffectParameters
{
public:
    // A parameter over [min, max] starting at value.
    static AAXExtParameter<float>* MakeParameter(const char* id, const char* name, float min,
                                                 float max, float value)
    {
        return new AAXExtParameter<float>(
            id, AAXExtString(name), value, AAX_CLinearTaperDelegate<float, -1>(min, max),
            OrvexExt::AAXPlugin::CAAXPluginDisplayDelegate(nullptr), true);
    }

    void Add(AAXExtParameter<float>* parameter) { pending.push_back(parameter); }

    AAX_Result EffectInit() override
    {
        for (AAXExtParameter<float>* parameter : pending)
        {
            Parameters().AddParameter(parameter);
        }
        pending.clear();
        return AAX_SUCCESS;
    }

private:
    std::vector<AAXExtParameter<float>*> pending;
};
