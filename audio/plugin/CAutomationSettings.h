#pragma once

#include "audio/plugin/CAutomationSetting.h"
#include "core/Containers/IVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// A collection of automation switches held by value, one per output parameter, presented as a
// vector of IAutomationSetting. Its owner sizes it; the list serializers work on GetVector. The
// collection itself has no lock.
class CAutomationSettings
    : public Orvex::CoreUtilities::TDynamicCollection<CAutomationSetting, IAutomationSetting>
{
public:
    typedef Core::TDynamicVector<CAutomationSetting, Core::CStepGrowthStrategy,
                                 Core::TEqualOperatorCopier>
        TVector;

    // count enabled settings (none for count <= 0).
    explicit CAutomationSettings(int count = 0)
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
