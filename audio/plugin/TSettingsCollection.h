#pragma once

#include "core/Containers/IVector.h"
#include "core/CoreUtilities/TDynamicCollection.h"

namespace Orvex
{
namespace Audio
{
namespace Plugin
{

// Settings held by value (Setting), one per parameter, presented as a vector of their interface
// (ISetting). The owner sizes the collection; the list serializers work on GetVector. The
// collection itself has no lock.
template <class Setting, class ISetting>
class TSettingsCollection : public Orvex::CoreUtilities::TDynamicCollection<Setting, ISetting>
{
public:
    typedef Core::TDynamicVector<Setting, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>
        TVector;

    // count default-constructed settings (none for count <= 0).
    explicit TSettingsCollection(int count)
    {
        if (count > 0)
        {
            this->items.SetSize(count, true);
        }
    }

    TVector& GetVector() { return this->items; }
    const TVector& GetVector() const { return this->items; }
};

} // namespace Plugin
} // namespace Audio
} // namespace Orvex
