#pragma once

#include "core/Containers/IConstValueVector.h"

namespace Orvex::Audio::DSP
{

// One built-in preset of a filter: a name and one value per input parameter.
class ILegacyPreset
{
public:
    enum
    {
        // Apply the values.
        TypeFixed = 0,
        // Randomise every parameter whose value is not 0, uniformly between its min and max.
        TypeRandom = 1
    };

    virtual int GetType() const = 0;
    // May be null.
    virtual const char* GetName() const = 0;
    // May be null.
    virtual const char* GetComment() const = 0;
    virtual const Containers::IConstValueVector<float>& GetValues() const = 0;
    virtual ~ILegacyPreset() = default;
};

} // namespace Orvex::Audio::DSP
