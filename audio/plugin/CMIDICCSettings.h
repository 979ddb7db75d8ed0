#pragma once

#include "audio/plugin/CMIDICCSetting.h"
#include "core/Containers/IVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// A collection of MIDI CC mappings held by value, one per parameter, presented as a vector of
// IMIDICCSetting. Its owner sizes it from the parameter count; the list serializers of the
// stored forms work on its vector (GetVector). The collection itself has no lock.
class CMIDICCSettings
    : public Orvex::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>
{
public:
    typedef Core::TDynamicVector<CMIDICCSetting, Core::CStepGrowthStrategy,
                                 Core::TEqualOperatorCopier>
        TVector;

    // count default settings (none for count <= 0).
    explicit CMIDICCSettings(int count = 0)
    {
        if (count > 0)
        {
            items.SetSize(count, true);
        }
    }

    TVector& GetVector() { return items; }
    const TVector& GetVector() const { return items; }
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
