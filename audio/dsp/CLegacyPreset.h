#pragma once

#include "audio/dsp/CParamsValues.h"
#include "audio/dsp/ILegacyPreset.h"

namespace Orvex::Audio::DSP
{

// A preset holding copies of its texts (a null text stays null) and of its values.
class CLegacyPreset : public ILegacyPreset
{
public:
    CLegacyPreset(int type, const Containers::IConstValueVector<float>& values, const char* name,
                  const char* comment);
    CLegacyPreset(const CLegacyPreset& other);
    ~CLegacyPreset() override;

    CLegacyPreset& operator=(const CLegacyPreset&) = delete;

    int GetType() const override;
    const char* GetName() const override;
    const char* GetComment() const override;
    const Containers::IConstValueVector<float>& GetValues() const override;

private:
    int type;
    char* name;
    char* comment;
    CParamsValues values;
};

} // namespace Orvex::Audio::DSP
